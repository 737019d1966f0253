// Chat and agent runs: the chat pages' parts that the workspace hosts (the chat's session, the
// plan documents, the sources), the chat's parts of the page chrome, the slots the app fills, and
// the few stateful modules others drive. Types, constants and pure helpers are offered by
// contracts.ts.
export { getPendingSend, setPendingSend } from './runs/pendingSends';
export { AnnotationSessionProvider } from './chrome';
export { AgentNotifier } from './notifications/agentNotifierOnDemand';
export { ChatRunStatusProvider, useChatRunStatus } from './runStatus/ChatRunStatusProvider';
export { CHAT_ROUTES } from './routes';
export { ChatLayoutContext } from './runtime/chatLayout';
export { AnimatedChatTitle } from './sessions/AnimatedChatTitle';
export {
  ChatChangeProjectItemOnDemand,
  ChatDownloadMenuItemOnDemand,
  ChatRenameDialogOnDemand,
  ChatRenameMenuItem,
  chatOperationViews,
  useRenameDialogState,
} from './sessions/chatOperationsOnDemand';
export { SessionWorkspaceLoadingShell } from './sessions/SessionWorkspaceLoadingShell';
export { StandaloneChatView } from './conversation/StandaloneChatView';
export { TurnWorkspaceContext } from './conversation/turnWorkspaceContext';
export { ChatSession } from './conversation/ChatSession';
export { ChatSlotsContext } from './sessions/chatSlots';
export { UserMessageMarkdown } from './composer/UserMessageMarkdown';
export {
  ChatWorkspaceHostsContext,
  type ChatForkCloning,
  type ChatProjectChoices,
  type ChatProjectOption,
  type ChatWorkspaceHosts,
  type DocumentViewerPartsHost,
  type NewChatBandHostProps,
  type ProjectChatHostProps,
} from './sessions/chatWorkspaceHosts';
export { createChat, deleteChat, moveChatToProject, notifyChatsChanged, renameChat } from './sessions/chatOperations';
export { changeChatProject, removeChatProject } from './sessions/chatProjectChange';
export { SessionDeleteConfirm } from './sessions/SessionDeleteConfirm';
export { useDialogWork } from './sessions/useDialogWork';
export { DeleteSessionDialog } from './sessions/DeleteSessionDialog';
export { RenameSessionDialog } from './sessions/RenameSessionDialog';
export { SessionChangeProjectMenu } from './sessions/SessionChangeProjectMenu';
export { usePinnedChats } from './sessions/pinnedChats';
export { ChatPinMenuItem } from './sessions/ChatPinMenuItem';
export { useSessionsList, type SessionsList } from './sessions/useSessionsList';
export { CHAT_SUMMARY_RESOURCE } from './sessions/chatSummaryResource';
export { useProjectThreads } from './sessions/useProjectThreads';
export { fetchProjectChats } from './sessions/projectChats';
export { ProjectThreadsContext } from './sessions/projectThreadsContext';
export { loadUploadLimits, uploadManager } from './uploads';
// Plan documents: the provider that each chat workspace mounts, the panel's tab and tab panel.
export { PlanDocumentsProvider } from './decisions/PlanDocumentsProvider';
export { usePlanDocuments } from './thread/planDocumentsContext';
export { loadThreadCards } from './thread/threadCardsOnDemand';
// The thread cards of the tools: the provider of the list the app composes, and the chat's own card.
export { ThreadCardsProvider } from './thread/ThreadCards';
export { workStepsThreadCard } from './thread/workStepsThreadCard';
export { PlanDocumentTab, PlanDocumentTabPanel } from './decisions/PlanDocumentTab';
export { SessionInfoPanel } from './sourceViews/SessionInfoPanel';
export { SessionSourcesInventory } from './sourceViews/SessionSourcesInventory';
export { openSessionSource } from './sources/sessionSourcesEvents';
export { useSessionSourceOpener } from './sources/useSessionSources';
export { SessionSourceResolver } from './conversation/SessionSourceView';
export { loadPlanHtmlPreview } from './decisions/planHtmlPreviewOnDemand';
export { AnnotatableResourcePanel } from './annotations/AnnotatableResourcePanel';
export { AnnotateSurfaceToggle } from './annotations/annotationViewsOnDemand';
export { AssistantMarkdown } from './thread/AssistantMarkdown';
export { useCitationTarget } from './thread/documentEvidence';
