// A source's tab: the resolver finds the source and shows it in the source viewer, whose header
// carries an artifact's share button. Both load with the first source tab opened.
import { onDemandModule } from '../../platform/routing';

const resolverModule = onDemandModule(() => import('../sourceViews/SessionSourceResolver'));
export const SessionSourceResolver = resolverModule.view((module) => module.SessionSourceResolver);
