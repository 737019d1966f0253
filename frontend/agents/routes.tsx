// The pages of agents, schedules, integrations, skills and prompts (the navigation entries of the
// settings pages are in settingsEntries.ts).
import { onDemandSettingsPage } from '../identity';
import { ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';

export const AGENTS_ROUTES: readonly RouteRow[] = [
  { path: ROUTE_PATHS.promptSettings, access: 'session', element: onDemandSettingsPage(() => import('./prompts/PromptSettingsPage'), (m) => m.PromptSettingsPage) },
  { path: ROUTE_PATHS.skillSettings, access: 'session', element: onDemandSettingsPage(() => import('./skills/SkillSettingsPage'), (m) => m.SkillSettingsPage) },
  { path: ROUTE_PATHS.scheduled, access: 'signed-in', element: onDemand(() => import('./schedules/ScheduledPage'), (m) => m.ScheduledPage) },
  {
    path: ROUTE_PATHS.scheduledItem,
    access: 'signed-in',
    element: onDemand(() => import('./schedules/ScheduledItemPage'), (m) => m.ScheduledItemPage),
  },
  { path: ROUTE_PATHS.marketplaces, access: 'signed-in', element: onDemand(() => import('./marketplace/MarketplacePage'), (m) => m.MarketplacePage) },
  { path: ROUTE_PATHS.connections, access: 'signed-in', element: onDemand(() => import('./connections/ConnectionsPage'), (m) => m.ConnectionsPage) },
  {
    path: ROUTE_PATHS.myConnections,
    access: 'signed-in',
    element: onDemand(() => import('./connections/MyConnectionsPage'), (m) => m.MyConnectionsPage),
  },
  {
    path: ROUTE_PATHS.integrations,
    access: 'signed-in',
    element: onDemand(() => import('./marketplace/IntegrationsPage'), (m) => m.IntegrationsPage),
  },
  {
    path: ROUTE_PATHS.myIntegrations,
    access: 'signed-in',
    element: onDemand(() => import('./marketplace/MyIntegrationsPage'), (m) => m.MyIntegrationsPage),
  },
];
