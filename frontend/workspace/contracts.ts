// The workspace's types, constants and pure helpers for the other subsystems: the surface
// references, the scopes and their stored tabs, what the chat may ask of that storage, and the
// definition of a kind of surface that another subsystem writes. Nothing here runs when it is
// imported, and nothing it reaches imports an index.ts.
export { notifyProjectsChanged } from './projects/projectsChanged';
export {
  agentActionSurfaceId,
  automationSurfaceId,
  documentSurfaceId,
  isUuid,
  parameterTableSurfaceId,
  parseAppSurface,
  parseAutomationSurface,
  parseParameterTableSurface,
  parsePlanSurface,
  parseReconciliationSurface,
  planSurfaceId,
  reconciliationSurfaceRef,
  type SurfaceRef,
} from './surfaces/surfaceRefs';
export {
  chatWorkspaceScope,
  CONTEXTUAL_VISIBLE_STORAGE_KEY,
  NEW_CHAT_KEY,
  scopedStorageKey,
} from './surfaces/workspaceScopes';
export { MIN_CHAT_COLUMN_WIDTH } from './surfaces/workspaceLayout';
export { storedSidebarWidth } from './surfaces/workspaceLayoutStorage';
export { surfaceInstanceKey } from './surfaces/workspaceLocation';
export { EMPTY_WORKSPACE_TABS, readWorkspaceTabs, saveWorkspaceTabs } from './surfaces/workspaceTabs';
export { planDocumentStore, type PlanDocumentStore, type PlanDocumentsSnapshot } from './surfaces/planDocumentStore';
export { carryNewChatWorkspace, carryThreadWorkspace, chatHasStoredSurface } from './surfaces/chatWorkspaceStorage';
export { isInProject, projectIdFromPath, workspaceScopeFor } from './sidebar/signedInPaths';
// The registry of surface kinds: what a kind's owner defines.
export {
  PROJECT_RESOURCES_RETRY_GROUP,
  identifierOf,
  type SurfaceKindDefinition,
  type SurfaceHubListProps,
  type SurfaceKindProviderProps,
  type SurfacePanelProps,
  type SurfaceSidebarRowProps,
} from './surfaces/surfaceKinds';
// The memory list's props, for the pages of earlier subsystems that are lent the list.
export type { MemoryManagerListProps } from './memory/memoryManagerListProps';
// Dropped files and folders with their paths, and the entries an operating system leaves behind.
export { filesFromDataTransfer, type FileWithPath } from './documents/droppedFiles';
export { isSystemJunkPath } from './documents/documentPaths';
// What the chat's promotion of a file into the project's Documents needs of the documents client.
export { DocumentFolderSelect } from './documents/DocumentFolderSelect';
export { preferredDocumentFolder, rememberDocumentFolder } from './documents/folderMemory';
export { ROOT_FOLDER_SELECTION, folderSelection, resolveFolderSelection, type DocumentFolderSelection } from './documents/folderSelection';
export { DOCUMENT_FOLDERS_RESOURCE } from './documents/documentFoldersResource';
export { fetchProjectDocuments, promoteToDocuments } from './documents/documentsClient';
export { ProjectDocumentError } from './documents/ProjectDocumentError';
export { splitDocumentPath } from './documents/documentPaths';
export type { DocumentFolder } from './documents/documentRecords';
