// The detail of a file sent in a chat, opened from its card; the view loads on demand.
export { SentFileDetailOnDemand as SentFileDetail, type SentFileDetailProps } from '../sources/TurnFilesBlock';
