// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here; types, constants and pure helpers
// from contracts.ts.
export { ResourceSwitch } from './chrome';
export { SidebarLayout, type SidebarLayoutProps } from './sidebar/SidebarLayout';
export { SessionLink, type SessionLinkProps } from './sidebar/SessionLink';
export { sessionCollectionMemory, useCurrentNavigationTarget } from './sidebar/currentNavigation';
export { SIGNED_IN_RESETS, useSignedInResets, type SignedInReset } from './sidebar/signedInResets';
export { SidebarOverflowText, type SidebarOverflowTextProps } from './sidebar/SidebarOverflowText';
export { SidebarCollectionsScroll, type SidebarCollectionsScrollProps } from './sidebar/SidebarCollectionsScroll';
export { ChatRunIndicator, ScheduledTasksIndicator, type ChatRunIndicatorProps, type ScheduledTasksIndicatorProps } from './sidebar/RowMarks';
export { SidebarMoreNavigation, SidebarNavItem, type SidebarMode, type SidebarNavItemProps } from './sidebar/SidebarNavigation';
export { TitlebarNavigation, type TitlebarNavigationProps } from './surfaces/TitlebarNavigation';
export { AccountMenu, AccountMenuThemeControl, type AccountMenuProps } from './shell/AccountMenu';
export { GlobalSearchDialog, type GlobalSearchDialogProps } from './shell/globalSearchStandIn';
export {
  FeedbackButton,
  FeedbackDialog,
  useFeedbackCapture,
  useFeedbackShortcut,
  type FeedbackButtonProps,
  type FeedbackCapture,
  type FeedbackDialogProps,
} from './shell/feedback';
export { WorkspaceLayoutProvider, type WorkspaceLayoutProviderProps } from './surfaces/WorkspaceLayoutProvider';
export { WORKSPACE_ROUTES } from './routes';
export {
  hasStoredChatRatio,
  readStoredBoolean,
  readStoredNumber,
  storedChatPosition,
  storedChatRatio,
  storedContextualVisible,
  storedSidebarCollapsed,
  storedSidebarWidth,
} from './surfaces/workspaceLayoutStorage';
export {
  useOptionalWorkspaceLayout,
  useWorkspaceLayout,
  WORKSPACE_LAYOUT_MISSING,
  type WorkspaceLayout,
} from './surfaces/workspaceLayoutContext';
export {
  WorkspaceSplit,
  WorkspaceSplitChat,
  WorkspaceSplitPanel,
  type WorkspaceSplitChatProps,
  type WorkspaceSplitPanelProps,
  type WorkspaceSplitProps,
} from './surfaces/WorkspaceSplit';
export { ContextualHideButton, ContextualMaximizeToggle } from './surfaces/ContextualPanelActions';
export { useChatActiveApp, type ChatActiveApp } from './surfaces/useChatActiveApp';
// The registry of surface kinds, the workspace's own kinds, and the parts the app lends its surfaces.
export { SurfaceKindsProvider, type OnDemandSurfaceKinds, type SurfaceKindsProviderProps } from './surfaces/SurfaceKindsProvider';
export type { SurfaceKindDefinition } from './surfaces/surfaceKinds';
export {
  documentSurfaceKind,
  documentsSurfaceKind,
  planSurfaceKind,
  scheduledSurfaceKind,
  sourceSurfaceKind,
  sourcesSurfaceKind,
} from './surfaces/workspaceSurfaceKinds';
export { WorkspacePartsContext, type WorkspaceParts } from './surfaces/workspaceParts';
export { SurfaceLoading, type SurfaceLoadingProps } from './surfaces/SurfaceLoading';
export { SurfaceHeader } from './surfaces/SurfaceHeader';
export { StandaloneChatBand, type StandaloneChatBandProps } from './surfaces/StandaloneChatBand';
export type { StandaloneChatWorkspaceProps } from './surfaces/StandaloneChatWorkspace';
export {
  StandaloneChatWorkspaceOnDemand as StandaloneChatWorkspace,
  preloadStandaloneChatWorkspace,
  usePreloadStandaloneChatWorkspace,
} from './surfaces/standaloneChatWorkspaceOnDemand';
export type { ProjectChatWorkspaceProps } from './surfaces/ProjectChatWorkspace';
export { ProjectChatWorkspaceOnDemand as ProjectChatWorkspace } from './surfaces/projectChatWorkspaceOnDemand';
export { ChatBandHeader, type ChatBandHeaderProps, type ChatBandProject } from './surfaces/ChatBandHeader';
export { ProjectMemoryPanel, type ProjectMemoryPanelProps } from './documents/ProjectMemoryPanel';
export { useSendRestoresChat, type SendRestoresChatHandlers } from './surfaces/useSendRestoresChat';
export {
  useResourceEntryAnimation,
  type ResourceEntryAnimation,
  type ResourceEntryState,
} from './surfaces/useResourceEntryAnimation';
export { ProjectsContext, ProjectsProvider, useProjects, type ProjectsContextValue, type ProjectsProviderProps } from './projects/ProjectsContext';
export { useProjectPermissions } from './projects/useProjectPermissions';
export {
  archiveProject,
  createProject,
  fetchArchivedProjects,
  fetchProject,
  fetchProjectOptions,
  fetchProjects,
  restoreProject,
  setProjectPinned,
  updateProject,
  type ProjectOption,
} from './projects/projectsClient';
export { CreateProjectDialog, type CreateProjectDialogProps } from './projects/CreateProjectDialog';
export { ProjectPickerChip, type ProjectPickerChipProps } from './projects/ProjectPickerChip';
export { EditProjectDialog, type EditProjectDialogProps } from './projects/EditProjectDialog';
export { ArchiveProjectDialog, type ArchiveProjectDialogProps } from './projects/ArchiveProjectDialog';
export { ProjectNameInlineEditor, type ProjectNameInlineEditorProps } from './projects/ProjectNameInlineEditor';
// The emoji grid loads with the picker's Emojis tab, so its table stays out of the pages that do not open it.
export { ProjectAppearancePicker, type ProjectAppearancePickerProps } from './projects/ProjectAppearancePicker';
// Project documents: the documents and folders client, the page's upload queue, the remembered
// folder, the folder picker and the upload dialog.
export {
  createDocumentFolder,
  deleteDocumentFolder,
  deleteProjectDocument,
  documentContentUrl,
  fetchAllDocumentMentions,
  fetchAllProjectDocuments,
  fetchDocumentFolders,
  fetchProjectDocument,
  fetchProjectDocuments,
  moveDocumentFolder,
  moveProjectDocument,
  promoteToDocuments,
  uploadProjectDocument,
  type DocumentListOptions,
  type DocumentMention,
  type DocumentPromotion,
  type DocumentReplacement,
} from './documents/documentsClient';
export {
  discardDocumentUpload,
  documentUploadsSnapshot,
  enqueueDocumentUpload,
  pruneListedDocumentUploads,
  resetDocumentUploads,
  retryDocumentUpload,
  subscribeDocumentUploads,
  useDocumentUploads,
} from './documents/documentUploads';
export { setDocumentUploadLimitsSource, type DocumentUploadLimitsSource } from './documents/documentUploadLimits';
export { preferredDocumentFolder, rememberDocumentFolder, useRememberedDocumentFolder } from './documents/folderMemory';
export { DocumentFolderSelect, type DocumentFolderSelectProps } from './documents/DocumentFolderSelect';
export { UploadDocumentsDialog, type UploadDocumentsDialogProps } from './documents/UploadDocumentsDialog';
