// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here.
export {
  ResourceSwitch,
  SignedInLayout,
  WorkspaceLayoutProvider,
  type SignedInLayoutProps,
  type WorkspaceLayoutProviderProps,
} from './chrome';
export { WORKSPACE_ROUTES } from './routes';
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
  contextualVisibleStorageKey,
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
export {
  useOptionalWorkspaceLayout,
  useWorkspaceLayout,
  WORKSPACE_LAYOUT_MISSING,
  type WorkspaceLayout,
} from './surfaces/workspaceLayoutContext';
export { workspaceSplitStyles, type WorkspaceSplitStyleInput, type WorkspaceSplitStyles } from './surfaces/workspaceSplitStyles';
export {
  WorkspaceSplit,
  WorkspaceSplitChat,
  WorkspaceSplitPanel,
  type WorkspaceSplitChatProps,
  type WorkspaceSplitPanelProps,
  type WorkspaceSplitProps,
} from './surfaces/WorkspaceSplit';
export { ContextualHideButton, ContextualMaximizeToggle } from './surfaces/ContextualPanelActions';
export { useSendRestoresChat, type SendRestoresChatHandlers } from './surfaces/useSendRestoresChat';
export {
  useResourceEntryAnimation,
  type ResourceEntryAnimation,
  type ResourceEntryState,
} from './surfaces/useResourceEntryAnimation';
