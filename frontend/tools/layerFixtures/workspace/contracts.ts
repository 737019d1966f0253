// Deliberate fault: a contracts.ts that reaches an index.ts through one of its files.
export { PROJECT_NAME_MAX_LENGTH } from './projects/projectRecords';
