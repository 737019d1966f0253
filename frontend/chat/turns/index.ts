// The turn in progress: the work trace, the live turn and its merge into the stored transcript.
export * from './agentText';
export * from './workTrace';
export * from './liveTurn';
export * from './transcriptMerge';
