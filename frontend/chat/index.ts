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
export { AnnotationSessionProvider, type AnnotationSessionProviderProps } from './chrome';
export { AgentNotifier } from './notifications/AgentNotifier';
export { AgentNotifierEngine, isOfferEligible, type OfferState } from './notifications/AgentNotifierEngine';
export { deliverAgentNotifications, fetchAttentionItems } from './notifications/deliverAgentNotifications';
export {
  CHAT_RUN_STATUS_OUTSIDE_PROVIDER_TEXT,
  ChatRunStatusProvider,
  type ChatRunStatusProviderProps,
  useChatRunStatus,
  useChatRunStatusContext,
  useRunResultAcknowledger,
} from './runStatus/ChatRunStatusProvider';
export {
  type AcknowledgeResult,
  CHAT_RUN_STATUS_KINDS,
  type ChatRunStatusesValue,
  useChatRunStatuses,
} from './runStatus/useChatRunStatuses';
export { fetchChatRunStatuses, markRunResultSeen } from './runStatus/chatRunStatuses';
export { UnseenResultsTitleSync, type UnseenResultsTitleSyncProps } from './runStatus/UnseenResultsTitleSync';
export { CHAT_ROUTES } from './routes';
export { ChatHistoryLoading } from './thread/ChatHistoryLoading';
export { ChatThreadRoot, useThreadProject, type ChatThreadRootProps } from './thread/ChatThreadRoot';
export { ChatThreadView, type ChatThreadViewProps } from './thread/ChatThreadView';
export { ChatRuntimeProvider, useChatRuntime, useComposerState, useThreadState } from './runtime/ChatRuntimeProvider';
export { THREAD_SLOTS_REQUIRED_TEXT, ThreadSlotsProvider, useThreadSlot, useThreadSlots } from './runtime/threadSlots';
export { useAgentChatRuntime, type AgentChatRuntimeOptions } from './runtime/useAgentChatRuntime';
export { NewChatPage } from './conversation/NewChatPage';
export { AnimatedChatTitle, type AnimatedChatTitleProps } from './sessions/AnimatedChatTitle';
export { SessionWorkspaceLoadingShell } from './sessions/SessionWorkspaceLoadingShell';
export { StandaloneChatView, type StandaloneChatViewProps } from './conversation/StandaloneChatView';
export { ChatSession, type ChatSessionProps } from './conversation/ChatSession';
export {
  ChatWorkspaceHostsContext,
  type ChatWorkspaceHosts,
  type NewChatBandHostProps,
  type ProjectChatHostProps,
  type ProjectPickerHostProps,
  type StandaloneChatHostProps,
} from './sessions/chatWorkspaceHosts';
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
export {
  type AgentRunOptions,
  type AgentRunState,
  attachRetryDelay,
  type InitialAutonomy,
  isRetryableResultError,
  type RunActivity,
  type RunSettledOutcome,
  type SendOptions,
} from './controller/AgentRunController';
export { type AgentRunResult, useAgentRun } from './controller/useAgentRun';
export {
  refreshRunResult,
  type RefreshRunResultOptions,
  RESULT_REFRESH_NOTICE,
  resultRetryDelay,
  useResultRefreshRecovery,
  type ResultRefreshRecoveryValue,
} from './controller/resultRefreshRecovery';
export { applyStreamPartEffects, type StreamPartEffectOptions } from './controller/streamPartEffects';
export { collectMessageMentions, type MentionEntity, mergeMentionsIntoContext } from './controller/messageMentions';
export { REVEAL_CHARACTERS_PER_SECOND, revealDrainDelayMs, revealDrainSeconds } from './controller/revealPacing';
export { useAnnotationSession, type AnnotationSession } from './annotations/annotationSession';
export { notifyArtifactSaved, notifySessionSourcesChanged } from './sources/sessionSourcesEvents';
export { notifyMessageQueueChanged } from './controller/messageQueueEvents';
export { resultKey, type UnseenResultLoaderOptions, useUnseenResultLoader } from './controller/useUnseenResultLoader';
export { composeModePrefill, knownSkillMentions, registerSkillMention } from './composer/knownSkillMentions';
export { parseComposerMessage, type ParsedComposerMessage } from './composer/parseComposerMessage';
export { requestResourceMentionRemoval } from './composer/resourceMentionEvents';
export { ResourceMentionChip, type ResourceMentionChipProps } from './composer/ResourceMentionChip';
export { ChatComposer, DEFAULT_COMPOSER_SUBMIT_ID, type ChatComposerProps } from './composer/ChatComposer';
export {
  applyComposerPrefill,
  composerDraftSlot,
  composerDraftStorageKey,
  DEFAULT_COMPOSER_INPUT_ID,
  focusComposerInput,
  lockComposerDraft,
  NEW_CHAT_COMPOSER_INPUT_ID,
  NEW_CHAT_DRAFT_SLOT,
  readComposerDraft,
  storeComposerDraft,
  unlockComposerDraft,
} from './composer/composerDrafts';
export { ComposerDraftSync, type ComposerDraftSyncProps } from './composer/ComposerDraftSync';
export { composerLengthState, MAX_MESSAGE_CONTENT_LENGTH, type ComposerLengthState } from './composer/composerLength';
export { composerSendGuard, firstTurnRefusal, type FirstTurnRefusal } from './composer/composerSendRules';
export { LONG_PASTE_LENGTH, pastedTextAsFile, useComposerPaste, type ComposerPaste } from './composer/useComposerPaste';
export { tooManyFilesText } from './composer/attachFiles';
// Plan documents: the provider that each chat workspace mounts, the panel's tab and tab panel.
export { PlanDocumentsProvider, type PlanDocumentsProviderProps } from './decisions/PlanDocumentsProvider';
export { usePlanDocuments, type PlanDocumentsValue } from './thread/planDocumentsContext';
export { PlanDocumentTab, PlanDocumentTabPanel, type PlanDocumentTabProps } from './decisions/PlanDocumentTab';
export {
  SessionInfoPanel,
  type SessionInfoPanelProps,
  type SessionInfoSchedule,
  SessionSourceResolver,
  SessionSourcesInventory,
} from './sources/sessionSourceStandIns';
export { AnnotatableResourcePanel } from './annotations/AnnotatableResourcePanel';
