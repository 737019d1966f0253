// The workspace's types, constants and pure helpers for the other subsystems: the surface
// vocabulary (references, scopes, open tabs with their storage, links, locations, the turn
// context), the split's geometry, the pinned-items store factory, and the project record with its
// labels and permission checks. Nothing here runs when it is imported, and nothing here imports
// another subsystem, so the chat can build on it while the sidebar builds on the chat's entry
// point. The access vocabulary of projects and the project icon's vocabulary are built in the
// platform (the error texts and the project icon need them) and offered here too.
export {
  ACCESS_LEVELS,
  ACCESS_LEVEL_LABELS,
  DEFAULT_ACCESS_LEVEL,
  ORGANIZATION_ACCESS_LEVELS,
  PERMISSION_LABEL_KEYS,
  PERMISSION_MIN_LEVEL,
  PROJECT_PERMISSIONS,
  PROJECT_READ_PERMISSION,
  accessLevelRank,
  isAccessLevel,
  isProjectPermission,
  levelIncludes,
  permissionLabel,
  rolePermissionsSummary,
  type AccessLevel,
  type NamespaceTranslate,
  type OrganizationAccessLevel,
  type PermissionLabelKey,
  type ProjectPermission,
  DEFAULT_PROJECT_APPEARANCE,
  PROJECT_COLORS,
  PROJECT_ICON_NAMES,
  type ProjectAppearance,
  type ProjectColor,
  type ProjectIconName,
} from '../platform';
export {
  PROJECT_DESCRIPTION_MAX_LENGTH,
  PROJECT_NAME_MAX_LENGTH,
  readProject,
  readProjectAppearance,
  type NewProject,
  type Project,
  type ProjectAccessSource,
  type ProjectChanges,
  type ProjectCloneSummary,
  type ProjectVisibility,
} from './projects/projectRecords';
export {
  collapseLineBreaks,
  ownAccessSourcesLabel,
  projectCreatorLabel,
  projectMatchesQuery,
  projectMemberCount,
} from './projects/projectLabels';
export {
  lockedCloneChecker,
  permissionDeniedProps,
  projectPermissionChecker,
  type PermissionDeniedProps,
  type ProjectPermissionChecker,
} from './projects/projectPermissions';
export { notifyProjectsChanged, onProjectsChanged } from './projects/projectsChanged';
export {
  agentActionSurfaceId,
  automationSurfaceId,
  documentSurfaceId,
  isArtifactOrAnnotationId,
  isAutomationSurface,
  isNodeId,
  isPlanSurface,
  isResourcePanelKey,
  isTurnContextSurface,
  isUuid,
  isWorkspaceSurfaceId,
  normalizeAutomationId,
  parameterTableSurfaceId,
  parseAgentSurface,
  parseAppSurface,
  parseAutomationSurface,
  parseDocumentSurface,
  parseParameterTableSurface,
  parsePlanSurface,
  parseReconciliationSurface,
  parseScheduledSurface,
  planSurfaceId,
  reconciliationSurfaceRef,
  type ReconciliationSurface,
  type SurfaceRef,
} from './surfaces/surfaceRefs';
export {
  CHAT_POSITION_STORAGE_KEY,
  CHAT_RATIO_STORAGE_KEY,
  chatWorkspaceScope,
  CONTEXTUAL_VISIBLE_STORAGE_KEY,
  GLOBAL_WORKSPACE_SCOPE,
  NEW_CHAT_KEY,
  NEW_CHAT_WORKSPACE_SCOPE,
  projectScopeKey,
  scopedStorageKey,
  SIDEBAR_COLLAPSED_STORAGE_KEY,
  SIDEBAR_WIDTH_STORAGE_KEY,
  WORKSPACE_TABS_STORAGE_KEY,
} from './surfaces/workspaceScopes';
export {
  findAutomation,
  pruneAutomations,
  uniqueAutomationIds,
  withAutomation,
  withoutAutomation,
  type AutomationPruning,
  type AutomationRemoval,
} from './surfaces/automationTabs';
export {
  appendSurface,
  mergeSurfaceOrder,
  nextActiveSurface,
  uniqueConcat,
  type ClosingSurface,
  type NextActiveSurfaceInput,
} from './surfaces/surfaceOrder';
export {
  CONTEXTUAL_HIDE_MARGIN,
  chatRatioForDrag,
  clampChatRatio,
  clampSidebarWidth,
  DEFAULT_CHAT_RATIO,
  DEFAULT_SIDEBAR_WIDTH,
  DIVIDER_KEY_STEP,
  MAX_CHAT_RATIO,
  MAX_SIDEBAR_WIDTH,
  MIN_CHAT_COLUMN_WIDTH,
  MIN_CHAT_RATIO,
  MIN_CONTEXTUAL_PANEL_WIDTH,
  MIN_SIDEBAR_WIDTH,
  SIDEBAR_COLLAPSE_MARGIN,
  sidebarDecisionForWidth,
  WIDE_CHAT_RATIO,
  type ChatPosition,
  type SidebarDecision,
  type SplitDecision,
} from './surfaces/workspaceLayout';
export {
  parseWorkspaceLocation,
  resourceFromLocation,
  resourceKindLabel,
  resourcePanelKey,
  resourceSurfaceId,
  surfaceInstanceKey,
  type NavigationTarget,
  type WorkspaceList,
  type WorkspaceLocation,
  type WorkspaceResource,
  type WorkspaceResourceKind,
} from './surfaces/workspaceLocation';
export {
  chatAppSurfaceHref,
  chatFromResourceHref,
  cleanWorkspaceParams,
  projectAppSurfacePath,
  projectSurfaceHref,
  withResourcePanel,
} from './surfaces/workspaceLinks';
export {
  removeResourceTrailEntry,
  upsertResourceTrailEntry,
  workspaceTabsFromResources,
  type ResourceTrailEntry,
  type ResourceTrailRemoval,
} from './surfaces/resourceTrail';
export { buildWorkspaceContext, type WorkspaceContext, type WorkspaceContextInput } from './surfaces/workspaceContext';
export { workspaceSplitStyles, type WorkspaceSplitStyleInput, type WorkspaceSplitStyles } from './surfaces/workspaceSplitStyles';
export {
  copyScopedStorageValue,
  copyWorkspaceTabs,
  EMPTY_WORKSPACE_TABS,
  normalizeWorkspaceTabs,
  readWorkspaceTabs,
  saveWorkspaceTabs,
  workspaceTabsStorageKey,
  type PlanDocumentEntry,
  type WorkspaceTabs,
} from './surfaces/workspaceTabs';
export { contextualVisibleStorageKey, storedSidebarWidth } from './surfaces/workspaceLayoutStorage';
export {
  createPinnedItemsStore,
  type PinnedItemsSnapshot,
  type PinnedItemsStore,
  type PinnedItemsStoreOptions,
} from './sidebar/createPinnedItemsStore';
export {
  readDocument,
  readDocumentFolder,
  type Document,
  type DocumentFolder,
  type DocumentPage,
} from './documents/documentRecords';
export {
  PROJECT_DOCUMENT_ERROR_REASONS,
  ProjectDocumentError,
  isProjectDocumentError,
  type ProjectDocumentErrorReason,
} from './documents/ProjectDocumentError';
export {
  DOCUMENT_UPLOAD_EXTENSIONS,
  childFolders,
  documentExtension,
  isDocumentUploadName,
  isSystemJunkPath,
  splitDocumentPath,
  type ChildFolder,
} from './documents/documentPaths';
export {
  droppedFiles,
  filesFromDataTransfer,
  filesWithRelativePaths,
  type FileSelection,
  type FileWithPath,
} from './documents/droppedFiles';
export {
  ROOT_FOLDER_SELECTION,
  folderSelection,
  resolveFolderSelection,
  type DocumentFolderSelection,
} from './documents/folderSelection';
export {
  resolveUploadConflicts,
  type ResolvedUploadItem,
  type UploadConflictMode,
  type UploadConflictResolution,
  type UploadItem,
} from './documents/resolveUploadConflicts';
export { MAX_RUNNING_DOCUMENT_UPLOADS, type DocumentUpload, type DocumentUploadStatus } from './documents/uploadQueue';
export { chatIdFromPath, isInProject, mainAreaKind, projectIdFromPath, workspaceScopeFor, type MainAreaKind } from './sidebar/signedInPaths';
export {
  isActiveSidebarResource,
  isActiveSidebarSession,
  projectResourceSurface,
  type CurrentNavigationTarget,
  type SessionCollectionChoice,
  type SidebarCollection,
  type SidebarResourcePlace,
} from './sidebar/currentNavigation';
export { NAVIGATION_PINS_STORAGE_KEY, PINNABLE_NAV_ITEMS, type PinnableNavId, type PinnableNavItem } from './sidebar/navigationPins';
// The layout's context reader, for views that also render outside the workspace (the chat thread):
// reading it here keeps the chat off the workspace's entry point, which builds on the chat's.
export { useOptionalWorkspaceLayout, type WorkspaceLayout } from './surfaces/workspaceLayoutContext';
// The context a standalone chat's turns carry, provided by the standalone chat band.
export { TurnWorkspaceContext, useTurnWorkspaceContext } from './surfaces/turnWorkspaceContext';
// Agents are not offered in the workspace's pickers and menus yet.
export { AGENTS_UI_ENABLED } from './surfaces/agentsUi';
// Whether a kept-alive surface is the active one, for the surfaces of the other subsystems.
export { SurfaceActiveContext, useSurfaceActive } from './surfaces/surfaceActiveContext';
