// Apps and parameter tables: the App host and frame, publishing, exports and tables.
// What this subsystem offers the others is exported from here.
export { APPS_ROUTES } from './routes';
export { notifyAppDeclarationChanged } from './catalog/appDeclarationEvents';
export { fetchApp, fetchProjectApps, readAppDetail, readAppSummary, type AppBinding, type AppDetail, type AppSummary } from './catalog/appsClient';
export {
  PARAMETER_TABLE_DRAFTS_PAGE_SIZE,
  ParameterTablesLoadError,
  fetchProjectParameterTables,
  loadProjectParameterTables,
  type ParameterTableListItem,
  type ParameterTablesUnavailable,
} from './parameterTables/parameterTablesClient';
export { PersistentAppSurface, PersistentParameterTableSurface } from './surfaces/appSurfaceStandIns';
export { appSurfaceKind, parameterTableSurfaceKind } from './surfaces/appSurfaceKinds';
