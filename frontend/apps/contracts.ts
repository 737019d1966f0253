// What the Apps offer the other subsystems without importing any of them: types, constants, pure
// helpers and the signal that an App's declaration changed.
export { notifyAppDeclarationChanged } from './catalog/appDeclarationEvents';
export { APP_RESOURCE } from './catalog/appResource';
export type { AppBinding } from './catalog/appsClient';
export {
  parseReconciliationFilterContext,
  withReconciliationFilterContext,
  type ReconciliationFilterContext,
} from './links/reconciliationFilterContext';
export { isValidAppDesignBrief, type AppDesignBrief } from './design/appDesignBrief';
export { AppsRequestError, fetchAppsJson } from './catalog/appsRequest';
export type { AppSummary } from './catalog/appsClient';
export { fetchProjectApps } from './catalog/appsClient';
export { ParameterTablesLoadError, type ParameterTableListItem } from './parameterTables/parameterTablesClient';
export {
  parseAppShare,
  parseShareCandidates,
  type AppShare,
  type AppShareClient,
  type AppShareDialogProps,
  type ShareAccess,
} from './sharing/appShareRecords';
