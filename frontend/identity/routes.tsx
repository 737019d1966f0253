// The identity pages: sign-in and its neighbours, the organization choice and the settings pages,
// with the settings navigation's entries of those pages. Every page loads on demand: a signed-in
// start lands on the chat and never needs the sign-in page. A settings page shows the settings
// frame's skeleton until its code is in.
import { Bell, Building2, ChartColumn, Cpu, History, KeyRound, Palette, ShieldCheck, Sparkles, UserRound, Users, UsersRound } from 'lucide-react';
import { LegacyRedirect, ROUTE_PATHS, onDemand, type RouteRow } from '../platform';
import { onDemandSettingsPage } from './settings/onDemandSettingsPage';
import type { SettingsEntry, SettingsNavAccess } from './settings/settingsNavigation';

export const IDENTITY_ROUTES: readonly RouteRow[] = [
  { path: ROUTE_PATHS.desktopLogin, access: 'open', element: onDemand(() => import('./desktopLogin/DesktopLoginPage'), (m) => m.DesktopLoginPage) },
  { path: ROUTE_PATHS.login, access: 'open', element: onDemand(() => import('./signIn/LoginPage'), (m) => m.LoginPage) },
  { path: ROUTE_PATHS.signUp, access: 'open', element: onDemand(() => import('./signUp/SignUpPage'), (m) => m.SignUpPage) },
  {
    path: ROUTE_PATHS.verifyEmail,
    access: 'open',
    element: onDemand(() => import('./emailVerification/EmailVerificationPage'), (m) => m.EmailVerificationPage),
  },
  {
    path: ROUTE_PATHS.acceptInvitation,
    access: 'open',
    element: onDemand(() => import('./invitations/AcceptInvitationPage'), (m) => m.AcceptInvitationPage),
  },
  { path: ROUTE_PATHS.legacySignUp, access: 'open', element: <LegacyRedirect to={ROUTE_PATHS.signUp} /> },
  {
    path: ROUTE_PATHS.organizationSelect,
    access: 'session',
    element: onDemand(() => import('./gates/OrganizationSelectPage'), (m) => m.OrganizationSelectPage),
  },
  {
    path: ROUTE_PATHS.settings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/PersonalSettingsPage'), (m) => m.PersonalSettingsPage),
  },
  {
    path: ROUTE_PATHS.appearanceSettings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/AppearanceSettingsPage'), (m) => m.AppearanceSettingsPage),
  },
  {
    path: ROUTE_PATHS.notificationSettings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/NotificationSettingsPage'), (m) => m.NotificationSettingsPage),
  },
  {
    path: ROUTE_PATHS.personalizationSettings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/PersonalizationSettingsPage'), (m) => m.PersonalizationSettingsPage),
  },
  {
    path: ROUTE_PATHS.securitySettings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/SecuritySettingsPage'), (m) => m.SecuritySettingsPage),
  },
  { path: ROUTE_PATHS.modelSettings, access: 'session', element: onDemandSettingsPage(() => import('./settings/ModelSettingsPage'), (m) => m.ModelSettingsPage) },
  {
    path: ROUTE_PATHS.organizationMembers,
    access: 'session',
    element: onDemandSettingsPage(() => import('./organization/OrganizationMembersPage'), (m) => m.OrganizationMembersPage),
  },
  {
    path: ROUTE_PATHS.organizationRoles,
    access: 'session',
    element: onDemandSettingsPage(() => import('./organization/ProjectRolesPage'), (m) => m.ProjectRolesPage),
  },
  {
    path: ROUTE_PATHS.organizationTeams,
    access: 'session',
    element: onDemandSettingsPage(() => import('./organization/OrganizationTeamsPage'), (m) => m.OrganizationTeamsPage),
  },
  {
    path: ROUTE_PATHS.organizationSettings,
    access: 'session',
    element: onDemandSettingsPage(() => import('./organization/OrganizationSettingsPage'), (m) => m.OrganizationSettingsPage),
  },
  {
    path: ROUTE_PATHS.usage,
    access: 'session',
    element: onDemandSettingsPage(() => import('./settings/usage/UsageSettingsPage'), (m) => m.UsageSettingsPage),
  },
  {
    path: ROUTE_PATHS.activityLog,
    access: 'session',
    element: onDemandSettingsPage(() => import('./activity/ActivitySettingsPage'), (m) => m.ActivitySettingsPage),
  },
];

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
