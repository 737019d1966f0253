// The chat's types, constants and pure helpers for the other subsystems: the run protocol's
// records and stream parts, the turn being assembled, the stored messages with their display form,
// and the chat record with the chat operations' texts and errors. Nothing here runs when it is imported.
export {
  AGENT_STREAM_PROTOCOL,
  type AgentRun,
  type AgentRunEffort,
  type AgentRunIntent,
  type AgentRunMode,
  type AgentRunRequest,
  type AgentRunRequestFields,
  type AgentRunStatus,
  type AttachmentDescriptor,
  type EffectBoundary,
  type InvokedSkill,
  isEffectBoundary,
  isRunStatus,
  isWorkingRunStatus,
  type MessageSkill,
  type PlanReviewRef,
  QUEUED_SUBMISSION_STATUSES,
  type QueuedSubmission,
  type QueuedSubmissionStatus,
  RUN_STATUSES,
  serializeAgentRunRequest,
  type SurfaceMention,
  TERMINAL_RUN_STATUSES,
  type TerminalRunStatus,
  type TurnAnnotations,
  validEffectBoundaries,
  WORKING_RUN_STATUSES,
  type WorkingRunStatus,
  type WorkspaceContext,
} from './runs/agentRunTypes';
export {
  ACTIVE_RUN_FAILED_TEXT,
  ACTIVE_RUN_INVALID_TEXT,
  AGENT_RUN_FAILURE_TEXTS,
  agentRunAcceptanceMessage,
  AgentRunAccessError,
  AgentRunTerminalError,
  type AgentRunTerminalErrorFields,
  AgentTurnUnavailableError,
  ATTEMPT_MISMATCH_TEXT,
  CANCEL_FAILED_TEXT,
  cancelledError,
  QUEUED_RESPONSE_INVALID_TEXT,
  RECOVER_FAILED_TEXT,
  REQUEST_CANCELLED_TEXT,
  REQUEST_TIMED_OUT_TEXT,
  RUN_ACCESS_DENIED_TEXT,
  RUN_CANCELLED_TEXT,
  RUN_NOT_ACCEPTED_TEXT,
  RUN_NOT_COMPLETED_TEXT,
  type RunFailure,
  runFailureFromResult,
  STATUS_INVALID_TEXT,
  STATUS_LOAD_FAILED_TEXT,
  STREAM_LOAD_FAILED_TEXT,
  STREAM_NOT_RESUMED_TEXT,
  timeoutError,
  TURN_UNAVAILABLE_TEXT,
} from './runs/agentRunErrors';
export {
  type ClientAction,
  hasValidDeltaFields,
  hasValidTextDelta,
  isValidClientAction,
  isValidSurfaceRef,
  parseEffectBoundary,
  parseEventStreamBuffer,
  parseStreamPart,
  type StreamEvent,
  type StreamPart,
  type TextDelta,
} from './runs/streamParts';
export { isNetworkError, withTimeout } from './runs/withTimeout';
export { ASK_USER_QUESTION_MARKER, stripAgentControlBlocks } from './turns/agentText';
export {
  applyPartToLiveTurn,
  applyPartToTimeline,
  applyWorkspaceLiveTurnEvent,
  discardOptimisticTurn,
  LIVE_TURN_ID,
  type LiveTurn,
  liveTurnHasReply,
  markLiveTurnStopped,
  RUNNING_TOOL_SUMMARY,
  type TimelineItem,
  type TimelineTextItem,
  type TimelineToolItem,
} from './turns/liveTurn';
export {
  type ActivityGroup,
  type ActivityStatus,
  type ActivityTarget,
  applyNarrativeDelta,
  applyPartToWorkTrace,
  applyReplyBlockDelta,
  type BlockStatus,
  finalReplyText,
  finishWorkTrace,
  latestWorkSteps,
  mergeTextDelta,
  type NarrativeBlock,
  type NarrativeDelta,
  normalizeActivityTarget,
  nowIso,
  parseNarrativeDelta,
  parseReplyBlockDelta,
  parseTextDelta,
  parseWorkSteps,
  type ProgressEntry,
  type ReplyBlock,
  type ReplyBlockDelta,
  type ReplyDisposition,
  settledActivityFields,
  startWorkTrace,
  type SummaryBlock,
  type TextBlock,
  type TextSegment,
  type ToolActivity,
  UNFINISHED_ACTION_SUMMARY,
  WORK_STEPS_TOOL,
  type WorkStep,
  type WorkTrace,
  type WorkTraceEntry,
  workTraceHasContent,
  type WorkTraceStatus,
} from './turns/workTrace';
export {
  attachmentDescriptor,
  attachmentMarker,
  type AttachmentSource,
  messageWithAttachmentMarkers,
  parseAttachmentMarkers,
  type UploadEntryLike,
  type UploadEntryLookup,
} from './messages/attachmentMarkers';
export {
  type ChatMessage,
  type ChatMessageRole,
  isStoredMessageId,
  LIVE_TURN_MESSAGE_ID,
  LIVE_USER_MESSAGE_ID,
  pendingMessageId,
} from './messages/chatMessage';
export {
  APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE,
  DECISION_RECEIPT_MARKER,
  decisionReceiptRequestId,
  hasDecisionReceipt,
  isInternalControlMessage,
  LEGACY_CONTINUE_APPROVED_ACTION_MESSAGE,
  RESUME_APPROVED_ACTION_MESSAGE,
  START_APPROVED_TASK_MESSAGE,
  stripDecisionReceipt,
} from './messages/controlMarkers';
export {
  activitySummaryLabel,
  type DisplayAttachment,
  displayAttachments,
  type DisplayMessage,
  type DisplayPart,
  type DisplayStatus,
  displayUserTurnText,
  messageToDisplay,
  messageToolActivities,
  previousUserUploadIds,
  toolActivityToPart,
  type ToolCallPart,
  type ToolCallResult,
  uploadIdFromAttachmentId,
  workTraceToParts,
} from './messages/displayMessage';
export {
  readChatMessage,
  readChatMessages,
  readToolActivity,
  readWorkTrace,
} from './messages/readChatMessage';
export {
  appendLiveUserMessage,
  isSameUserMessage,
  liveAssistantMessage,
  liveUserMessage,
  mergeTranscriptWithLiveTurn,
} from './messages/transcriptMerge';
export {
  chatSummaryCacheKey,
  MAX_SESSION_TITLE_LENGTH,
  readChat,
  titleFromFirstMessage,
  type Chat,
} from './sessions/chatRecord';
export { ChatRequestError } from './sessions/chatRequest';
export { CHAT_OPERATION_TEXTS, PIN_TOAST_TEXTS } from './sessions/chatOperationTexts';
export type { ChatProjectChange, CreateChatInput, ForkedChat } from './sessions/chatOperations';
export {
  AGENT_CONTEXT_ENDPOINTS,
  AgentContextReadError,
  type AgentContextEndpoint,
} from './sessions/agentContextReadError';
export {
  type ChatRunStatus,
  type ChatRunStatuses,
  countUnseenResults,
  INVALID_CHAT_RUN_STATUSES_TEXT,
  NO_CHAT_RUN_STATUSES,
  parseChatRunStatuses,
  sameChatRunStatuses,
  type SettledChatRunStatus,
  type WorkingChatRunStatus,
} from './runStatus/chatRunStatuses';
export {
  type AttentionItem,
  attentionNotificationKind,
  type NotificationCandidate,
  notificationCandidates,
  type NotificationKind,
  notificationSnippet,
  readAttentionItems,
} from './notifications/notificationCandidates';
export { CLAIM_LIFETIME_MS, NOTIFICATION_CLAIMS_PREFIX, type NotificationClaims } from './notifications/notificationClaims';
export {
  type AgentChatRuntime,
  type EditedMessage,
  type NewMessage,
  type ThreadMessage,
  type ThreadState,
} from './runtime/agentChatRuntime';
export type { ComposerAttachment, ComposerAttachmentAdapter, SentAttachment } from './runtime/composerAttachments';
export type { ComposerRuntime, ComposerState, DeliveryOutcome, MessageHandler, SendGuard } from './runtime/composerRuntime';
export type {
  ContextBudgetSlot,
  MentionEntity,
  PendingDecisionSlot,
  PromptContextSlot,
  SlashCommandsSlot,
  ThreadSlots,
} from './runtime/threadSlots';
export { firstAssistantOfTurn } from './thread/threadView';
export {
  APP_COMMAND,
  AUTOMATION_COMMAND,
  type ComposerSkill,
  INTEGRATION_COMMAND,
  PLAN_COMMAND,
  serializeSkillMention,
  SKILL_CREATOR_SKILL,
} from './composer/composerCommands';
export { escapeComposerText, isAllowedLinkUrl } from './composer/composerMarkdownSyntax';
export { isResourceMentionType, type MentionItem, type MentionPiece, mentionMarkup } from './composer/mentionMarkup';
export { REMOVE_RESOURCE_MENTION_EVENT, type RemoveResourceMentionDetail } from './composer/resourceMentionEvents';
export {
  newAppChatPath,
  newAutomationChatHref,
  newChatWithPromptPath,
  SKILL_CREATOR_CHAT_PATH,
  type NewChatNavigationState,
} from './composer/newChatLinks';
// Plan documents and the agent's plan: records and pure helpers.
export { readPlanDocument, upsertPlanDocument, type PlanDocument, type PlanDocumentType } from './thread/planDocument';
// The decision dock's state and actions, which the App design panel drives with the dock's controller.
export {
  activeQuestion,
  decisionDockReducer,
  type DecisionDockAction,
  type DecisionDockState,
  initialDecisionDockState,
} from './decisions/decisionDockState';
export type { DecisionRequest } from './decisionRequests/decisionRequest';
export { MAX_DECISION_TEXT_LENGTH } from './decisions/decisionAnswer';
export type { DecisionSubmissionStatus } from './decisions/useDecisionDockController';
