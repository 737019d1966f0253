// Deliberate fault: the chat comes before the workspace, yet imports the workspace's index.ts.
export type { A } from '../workspace';
