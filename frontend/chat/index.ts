// Chat and agent runs: the run protocol's client, the chat operations and lists, the chat pages
// and the chat's parts of the page chrome. Types, constants and pure helpers are offered by contracts.ts.
export {
  ACCEPTANCE_TIMEOUT_MS,
  ACTIVE_RUN_TIMEOUT_MS,
  cancelAgentRun,
  fetchActiveAgentRun,
  IDEMPOTENCY_KEY_HEADER,
  parseQueuedSubmission,
  RECOVER_TIMEOUT_MS,
  recoverAgentRun,
  type RecoverOutcome,
  resumePendingSubmission,
  type ResumeSubmissionOptions,
  startAgentRun,
  type StartAgentRunOptions,
  type StartAgentRunResult,
} from './runs/agentRunApi';
export {
  followAgentRun,
  type FollowAgentRunOptions,
  MAX_STATUS_FAILURES,
  MAX_STREAM_ATTEMPTS,
  PAUSE_BETWEEN_ATTEMPTS_MS,
  pauseBetweenAttempts,
  type RequestFunction,
  RUN_STATUS_TIMEOUT_MS,
  settleRunResult,
  STREAM_ATTEMPT_TIMEOUT_MS,
  type TerminalResult,
} from './runs/followAgentRun';
export {
  addPendingJournalEntry,
  findJournalEntry,
  findJournalEntryByContent,
  pendingJournalEntries,
  readSendJournal,
  sameSubmissionBody,
  SEND_JOURNAL_PREFIX,
  type SendJournalEntry,
  settleJournalEntry,
  writeSendJournal,
} from './runs/sendJournal';
export {
  clearPendingSend,
  getPendingSend,
  type PendingSend,
  pendingSubmissionListeners,
  setPendingSend,
  subscribePendingSends,
} from './runs/pendingSends';
export {
  AgentNotifier,
  AnnotationSessionProvider,
  ChatRunStatusProvider,
  type AnnotationSessionProviderProps,
  type ChatRunStatusProviderProps,
} from './chrome';
export { CHAT_ROUTES } from './routes';
export { NewChatPage } from './sessions/NewChatPage';
export {
  createChat,
  deleteChat,
  deleteChats,
  fetchChat,
  forkChat,
  moveChatToProject,
  notifyChatsChanged,
  removeChatFromProject,
  renameChat,
} from './sessions/chatOperations';
export { fetchLastAssistantMessage } from './sessions/fetchLastAssistantMessage';
export {
  fetchPinnedChats,
  pinnedChatsStore,
  requestChatPin,
  setChatPinned,
  usePinnedChats,
  type PinnedChats,
} from './sessions/pinnedChats';
export { fetchSessions, SESSIONS_CACHE_KEY, useSessionsList, type SessionsList, type SessionsListOptions } from './sessions/useSessionsList';
export { createProjectChat, fetchProjectChats } from './sessions/projectChats';
export { useProjectThreads } from './sessions/useProjectThreads';
export {
  NO_PROJECT_THREADS,
  ProjectThreadsContext,
  useProjectThreadsContext,
  type EnsureThreadOptions,
  type ProjectThreads,
  type ThreadAutonomy,
} from './sessions/projectThreadsContext';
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
