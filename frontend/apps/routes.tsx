// The pages of Apps and parameter tables.
import { ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';

export const APPS_ROUTES: readonly RouteRow[] = [
  { path: ROUTE_PATHS.sharedApp, access: 'open', element: onDemand(() => import('./sharing/SharedAppPage'), (m) => m.SharedAppPage) },
  {
    path: ROUTE_PATHS.parameterTable,
    access: 'signed-in',
    element: onDemand(() => import('./parameterTables/ParameterTableEditorPage'), (m) => m.ParameterTableEditorPage),
  },
  {
    path: ROUTE_PATHS.newParameterTable,
    access: 'signed-in',
    element: onDemand(() => import('./parameterTables/NewParameterTablePage'), (m) => m.NewParameterTablePage),
  },
  { path: ROUTE_PATHS.apps, access: 'signed-in', element: onDemand(() => import('./catalog/AppsListPage'), (m) => m.AppsListPage) },
  { path: ROUTE_PATHS.app, access: 'signed-in', element: onDemand(() => import('./catalog/AppPage'), (m) => m.AppPage) },
];
