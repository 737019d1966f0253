// Chat and agent runs: the run protocol, chat pages, thread, composer, uploads and dictation.
// What this subsystem offers the others is exported from here.
export * from './runs';
export * from './turns';
export * from './messages';
export { NewChatPage } from './newChat/NewChatPage';
export {
  UploadApiError,
  clearDraftUploadKey,
  currentUploadLimits,
  draftUploadKey,
  formatByteSize,
  formatBytes,
  isUploadReady,
  loadUploadLimits,
  maxBytesForFileName,
  projectIdForChat,
  rememberChatProject,
  uploadLimitsSummary,
  uploadLiveUpdates,
  uploadManager,
  uploadScopeKey,
  uploadSessionsApi,
  useScopeUploadsReady,
  useUploadEntry,
  useUploadLimits,
  useUploadManagerSnapshot,
  useUploadScope,
  useUploadsReady,
  type Upload,
  type UploadEntry,
  type UploadFailure,
  type UploadManager,
  type UploadScope,
} from './uploads';
