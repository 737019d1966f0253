// A source's tab: the resolver finds the source and shows it in the source viewer, whose header
// carries an artifact's share button.
export { SessionSourceResolver } from '../sources/sessionSourceStandIns';
