// The entries of the settings navigation: two groups, the user's own settings and the active
// organization's, with the rule that decides which organization entries a user sees. The server
// checks every permission; this only decides what the navigation offers.
import { ROUTE_PATHS } from '../../platform';

/** Each settings page's navigation identifier; the page hands it to the frame, which marks it current. */
export const SETTINGS_NAV_IDS = [
  'personal',
  'appearance',
  'notifications',
  'personalization',
  'prompts',
  'skills',
  'security',
  'organization',
  'members',
  'teams',
  'roles',
  'models',
  'mcp',
  'usage',
  'activity',
] as const;
export type SettingsNavId = (typeof SETTINGS_NAV_IDS)[number];

export interface SettingsNavEntry {
  id: SettingsNavId;
  /** Where the entry leads; null for an entry without a page of its own, shown as inert text. */
  path: string | null;
}

export interface SettingsNavGroups {
  personal: readonly SettingsNavEntry[];
  organization: readonly SettingsNavEntry[];
}

export interface SettingsNavAccess {
  /** The user's role in the active organization makes an administrator (an owner counts). */
  isAdmin: boolean;
  /** The active organization has custom project roles switched on. */
  customRolesEnabled: boolean;
}

const PERSONAL_ENTRIES: readonly SettingsNavEntry[] = [
  { id: 'personal', path: ROUTE_PATHS.settings },
  { id: 'appearance', path: ROUTE_PATHS.appearanceSettings },
  { id: 'notifications', path: ROUTE_PATHS.notificationSettings },
  { id: 'personalization', path: ROUTE_PATHS.personalizationSettings },
  { id: 'prompts', path: ROUTE_PATHS.promptSettings },
  { id: 'skills', path: ROUTE_PATHS.skillSettings },
  { id: 'security', path: ROUTE_PATHS.securitySettings },
];

/** The entries a user sees, in order: project roles only for admins with custom roles, usage and activity only for admins. */
export function settingsNavGroups({ isAdmin, customRolesEnabled }: SettingsNavAccess): SettingsNavGroups {
  const organization: SettingsNavEntry[] = [
    { id: 'organization', path: ROUTE_PATHS.organizationSettings },
    { id: 'members', path: ROUTE_PATHS.organizationMembers },
    { id: 'teams', path: ROUTE_PATHS.organizationTeams },
  ];
  if (isAdmin && customRolesEnabled) organization.push({ id: 'roles', path: ROUTE_PATHS.organizationRoles });
  organization.push({ id: 'models', path: ROUTE_PATHS.modelSettings }, { id: 'mcp', path: null });
  if (isAdmin) organization.push({ id: 'usage', path: ROUTE_PATHS.usage }, { id: 'activity', path: ROUTE_PATHS.activityLog });
  return { personal: PERSONAL_ENTRIES, organization };
}
