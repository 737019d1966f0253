// Deliberate fault: a contracts.ts whose file runs code when it is imported.
export { notifyAppChanged } from './catalog/appEvents';
