// Apps and parameter tables: the App host and frame, publishing, exports and tables.
// What this subsystem offers the others is exported from here.
export { APPS_ROUTES } from './routes';
export { appSurfaceKind, parameterTableSurfaceKind } from './surfaces/appSurfaceKinds';
export { artifactShareChatSlot } from './sharing/artifactShareChatSlot';
export { reconciliationFilterChatSlot } from './links/reconciliationFilterChatSlot';
export { loadAppSnapshot } from './surfaces/appSnapshotOnDemand';
export { appPinSource } from './pinning/appPinSource';
