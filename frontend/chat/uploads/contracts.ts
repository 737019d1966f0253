// The uploads' types, constants and pure helpers, free of side effects.
export {
  DEFAULT_CONTENT_TYPE,
  UPLOAD_FAILURE_CODES,
  documentUploadChanged,
  isDocumentUpload,
  isUploadReady,
  uploadScopeKey,
  type CompletedPart,
  type Upload,
  type UploadEntry,
  type UploadFailure,
  type UploadFailureCode,
  type UploadJournalRow,
  type UploadPartTarget,
  type UploadPhase,
  type UploadRefusalCode,
  type UploadScope,
  type UploadStatus,
} from './uploadRecords';
export { UploadApiError, isUploadApiError } from './UploadApiError';
export { formatByteSize, formatBytes, maxBytesForFileName, parseUploadLimits, uploadLimitsSummary } from './uploadLimits';
export {
  CONNECTION_DROPPED_TEXT,
  FILE_REMOVED_TEXT,
  MISSING_PART_TARGET_TEXT,
  PART_FAILED_TEXT,
  SELECT_FILE_AGAIN_TEXT,
  UNEXPECTED_ANSWER_TEXT,
  UPLOAD_FAILED_TEXT,
} from './uploadTexts';
export { UPLOAD_JOURNAL_PREFIX } from './uploadJournal';
export { DRAFT_UPLOAD_KEY_PREFIX } from './draftUploadKeys';
export type { UploadAddResult, UploadManager, UploadManagerOptions } from './uploadManager';
export type { UploadPartRequest, UploadPartResult, PutUploadPart } from './putUploadPart';
export type { UploadLiveListener, UploadLiveUpdate, UploadLiveUpdates } from './uploadLiveUpdates';
export type {
  UploadCompleteAnswer,
  UploadDestinationBody,
  UploadInitBody,
  UploadInitFile,
  UploadInitItem,
  UploadSessionItem,
  UploadSessionsApi,
} from './uploadSessionsApi';
