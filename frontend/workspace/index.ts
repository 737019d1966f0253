// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here; types, constants and pure helpers
// from contracts.ts.
export { ResourceWorkspaceSwitch } from './chrome';
export { SidebarLayout } from './sidebar/SidebarLayout';
export { SessionLink } from './sidebar/SessionLink';
export { RowMenu } from './sidebar/RowMenu';
// The kinds the Pinned list lists, and what their owners add to the session rows.
export {
  PinSourcesProvider,
  type PinDialogTarget,
  type PinnedItems,
  type PinnedRowActionsProps,
  type PinProject,
  type PinSource,
  type PinSourceEntry,
  type SessionRowMenuAddition,
  type SessionRowSource,
} from './sidebar/pinSources';
export { sessionCollectionMemory } from './sidebar/currentNavigation';
export { useSignedInResets, type SignedInReset } from './sidebar/signedInResets';
export { WorkspaceLayoutProvider } from './layout/WorkspaceLayoutProvider';
export { WORKSPACE_ROUTES } from './routes';
export { useWorkspaceLayout } from './layout/workspaceLayoutContext';
export { useChatActiveApp } from './surfaces/useChatActiveApp';
// The registry of surface kinds, the workspace's own kinds, and the parts the app lends its surfaces.
export { SurfaceKindsProvider, type OnDemandSurfaceKinds } from './surfaces/SurfaceKindsProvider';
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
// What the kinds' cards on the project overview share.
export { HUB_CARD_CLASSES, HUB_CARD_LINK_CLASSES, HUB_GRID_CLASSES, HubEmptyState } from './projectHub/hubCards';
export { StandaloneChatBand } from './standaloneBand/StandaloneChatBand';
export {
  StandaloneChatWorkspaceOnDemand as StandaloneChatWorkspace,
  preloadStandaloneChatWorkspace,
  usePreloadStandaloneChatWorkspace,
} from './standaloneBand/standaloneChatWorkspaceOnDemand';
export { ProjectChatWorkspaceOnDemand as ProjectChatWorkspace } from './projectWorkspace/projectChatWorkspaceOnDemand';
export { ProjectsProvider, useProjects } from './projects/ProjectsContext';
export { ProjectPickerChip } from './projects/ProjectPickerChip';
export { forgetCloneKey, useCloneProject } from './projects/useCloneProject';
export { setDocumentUploadLimitsSource } from './documents/documentUploadLimits';
export { MemoryManagerList } from './memory/memoryManagerListOnDemand';
// The snapshot page's renderers: the app registers those of the later subsystems when the page loads.
export { registerSnapshotRenderer } from './surfaces/snapshotRenderers';
export { setSnapshotRenderersSource } from './surfaces/snapshotRenderersSource';
export { loadDocumentViewerParts } from './surfaces/documentViewerPartsOnDemand';
