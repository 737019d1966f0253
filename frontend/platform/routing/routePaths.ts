// The client paths of the route table by name, and the typed builder of an address from a path
// and its parameters. Route rows take their path from here and links are built with `routePath`,
// so a renamed path or a missing parameter fails to compile.
import { generatePath, type PathParam } from 'react-router';

export const ROUTE_PATHS = {
  surfaceSnapshot: '/__surface_snapshot',
  desktopLogin: '/desktop-login',
  login: '/login',
  signUp: '/sign-up',
  verifyEmail: '/verify-email',
  acceptInvitation: '/accept-invitation/:invitationId',
  automationSdk: '/docs/automation-sdk',
  organizationSelect: '/organizations/select',
  settings: '/settings',
  appearanceSettings: '/settings/appearance',
  notificationSettings: '/settings/notifications',
  personalizationSettings: '/settings/personalization',
  promptSettings: '/settings/prompts',
  skillSettings: '/settings/skills',
  securitySettings: '/settings/security',
  modelSettings: '/settings/models',
  organizationMembers: '/settings/organization/members',
  organizationRoles: '/settings/organization/roles',
  organizationTeams: '/settings/organization/teams',
  organizationSettings: '/settings/organization',
  usage: '/settings/usage',
  activityLog: '/settings/activity',
  sharedApp: '/s/:shareRef',
  sharedArtifact: '/d/:shareRef',
  newChat: '/chat/new',
  chat: '/chats/:chatId',
  sessions: '/sessions',
  scheduled: '/scheduled',
  scheduledItem: '/scheduled/:scheduledId',
  projects: '/projects',
  project: '/projects/:id',
  projectAutomation: '/projects/:id/automations/:automationId',
  parameterTable: '/projects/:id/parameter-tables/:tableId',
  newParameterTable: '/projects/:id/parameter-tables/new',
  marketplaces: '/marketplaces',
  connections: '/connections',
  myConnections: '/connections/mine',
  integrations: '/marketplaces/integrations',
  myIntegrations: '/marketplaces/integrations/mine',
  apps: '/apps',
  app: '/apps/:appId',
  legacySignUp: '/crear-cuenta',
  legacyNewChat: '/chat/nuevo',
  legacyProjects: '/proyectos',
  legacyProject: '/proyectos/:id',
} as const;

export type RouteName = keyof typeof ROUTE_PATHS;

type RouteParams<Name extends RouteName> = { [Key in PathParam<(typeof ROUTE_PATHS)[Name]>]: string };

/**
 * The address of a route: its path with each parameter percent-encoded in its place. A path
 * without parameters takes none; an empty parameter is refused, since it would name another page.
 */
export function routePath<Name extends RouteName>(
  name: Name,
  ...[params]: [keyof RouteParams<Name>] extends [never] ? [] : [params: RouteParams<Name>]
): string {
  const values: Record<string, string> = params ?? {};
  for (const [key, value] of Object.entries(values)) {
    if (value === '') throw new Error(`the route "${name}" needs a value for ":${key}"`);
  }
  return generatePath(ROUTE_PATHS[name], values as never);
}
