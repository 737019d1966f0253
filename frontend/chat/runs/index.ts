// The agent-run protocol client: requests, the resumable event stream and the send journal.
export * from './agentRunTypes';
export * from './agentRunErrors';
export * from './withTimeout';
export * from './streamParts';
export * from './followAgentRun';
export * from './agentRunApi';
export * from './sendJournal';
export * from './pendingSends';
