// The settings navigation's entries of identity's settings pages, whose route rows are in
// routes.tsx. The app composes them with the other subsystems' and loads the list with the first
// settings page, so nothing here weighs on the start.
import { Bell, Building2, ChartColumn, Cpu, History, KeyRound, Palette, ShieldCheck, Sparkles, UserRound, Users, UsersRound } from 'lucide-react';
import { ROUTE_PATHS } from '../platform/routing';
import type { SettingsEntry, SettingsNavAccess } from './settings/settingsNavigation';

const forAdmins = ({ isAdmin }: SettingsNavAccess) => isAdmin;
const forAdminsWithCustomRoles = ({ isAdmin, customRolesEnabled }: SettingsNavAccess) => isAdmin && customRolesEnabled;

export const IDENTITY_SETTINGS_ENTRIES: readonly SettingsEntry[] = [
  { id: 'personal', group: 'personal', order: 10, icon: UserRound, label: (t) => t('settingsNav.general'), path: ROUTE_PATHS.settings },
  { id: 'appearance', group: 'personal', order: 20, icon: Palette, label: (t) => t('settingsNav.appearance'), path: ROUTE_PATHS.appearanceSettings },
  { id: 'notifications', group: 'personal', order: 30, icon: Bell, label: (t) => t('settingsNav.notifications'), path: ROUTE_PATHS.notificationSettings },
  { id: 'personalization', group: 'personal', order: 40, icon: Sparkles, label: (t) => t('settingsNav.personalization'), path: ROUTE_PATHS.personalizationSettings },
  { id: 'security', group: 'personal', order: 70, icon: ShieldCheck, label: (t) => t('settingsNav.security'), path: ROUTE_PATHS.securitySettings },
  { id: 'organization', group: 'organization', order: 10, icon: Building2, label: (t) => t('settingsNav.general'), path: ROUTE_PATHS.organizationSettings },
  { id: 'members', group: 'organization', order: 20, icon: Users, label: (t) => t('settingsNav.members'), path: ROUTE_PATHS.organizationMembers },
  { id: 'teams', group: 'organization', order: 30, icon: UsersRound, label: (t) => t('settingsNav.teams'), path: ROUTE_PATHS.organizationTeams },
  { id: 'roles', group: 'organization', order: 40, icon: KeyRound, label: (t) => t('settingsNav.roles'), path: ROUTE_PATHS.organizationRoles, visible: forAdminsWithCustomRoles },
  { id: 'models', group: 'organization', order: 50, icon: Cpu, label: (t) => t('settingsNav.models'), path: ROUTE_PATHS.modelSettings },
  { id: 'usage', group: 'organization', order: 70, icon: ChartColumn, label: (t) => t('settingsNav.usage'), path: ROUTE_PATHS.usage, visible: forAdmins },
  { id: 'activity', group: 'organization', order: 80, icon: History, label: (t) => t('settingsNav.activity'), path: ROUTE_PATHS.activityLog, visible: forAdmins },
];
