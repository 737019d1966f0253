// The automation studio's pages.
import { ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';

export const AUTOMATIONS_ROUTES: readonly RouteRow[] = [
  { path: ROUTE_PATHS.automationSdk, access: 'open', element: onDemand(() => import('./sdk/AutomationSdkPage'), (m) => m.AutomationSdkPage) },
];
