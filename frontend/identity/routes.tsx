// The identity pages: sign-in and its neighbours, the organization choice and the settings pages
// (their navigation entries are in settingsEntries.ts). Every page loads on demand: a signed-in
// start lands on the chat and never needs the sign-in page. A settings page shows the settings
// frame's skeleton until its code is in.
import { LegacyRedirect, ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';
import { onDemandSettingsPage } from './settings/onDemandSettingsPage';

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
