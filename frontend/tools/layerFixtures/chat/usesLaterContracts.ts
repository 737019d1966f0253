// Allowed: a later subsystem's contracts.ts.
export { PROJECT_NAME_MAX_LENGTH } from '../workspace/contracts';
