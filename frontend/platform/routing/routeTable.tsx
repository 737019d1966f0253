// Every client path, its page and its guard. Paths match without regard to letter case, and a
// literal segment wins over a parameter in the same place ("/projects/:id/parameter-tables/new"
// is the new-table page). Pages load on demand, except the two on the start road (sign-in and the
// new chat that "/" leads to), so the first page draws from the start bundle.
import { Suspense, lazy, type ComponentType, type ReactElement } from 'react';
import { Navigate, type RouteObject } from 'react-router';
import { NewChatPage } from '../../chat';
import { SessionGate, SignInPage } from '../../identity';
import { DEFAULT_LANDING_PATH } from './landing';
import { LegacyProjectRedirect, LegacyRedirect } from './LegacyRedirect';
import { NotFoundPage } from './NotFoundPage';
import { SignedInArea } from './SignedInArea';

/** A page loaded on demand; the route shows nothing while its code loads. */
function onDemand<Module>(load: () => Promise<Module>, pick: (module: Module) => ComponentType): ReactElement {
  const Page = lazy(async () => ({ default: pick(await load()) }));
  return (
    <Suspense fallback={null}>
      <Page />
    </Suspense>
  );
}

function gated(page: ReactElement): ReactElement {
  return <SessionGate>{page}</SessionGate>;
}

export const APP_ROUTES: RouteObject[] = [
  { path: '/__surface_snapshot', element: onDemand(() => import('../../workspace/surfaces/SurfaceSnapshotPage'), (m) => m.SurfaceSnapshotPage) },
  { path: '/desktop-login', element: onDemand(() => import('../../identity/desktopLogin/DesktopLoginPage'), (m) => m.DesktopLoginPage) },
  { path: '/login', element: <SignInPage /> },
  { path: '/sign-up', element: onDemand(() => import('../../identity/signUp/SignUpPage'), (m) => m.SignUpPage) },
  { path: '/verify-email', element: onDemand(() => import('../../identity/emailVerification/VerifyEmailPage'), (m) => m.VerifyEmailPage) },
  {
    path: '/accept-invitation/:invitationId',
    element: onDemand(() => import('../../identity/invitations/AcceptInvitationPage'), (m) => m.AcceptInvitationPage),
  },
  { path: '/docs/automation-sdk', element: onDemand(() => import('../../automations/sdk/AutomationSdkPage'), (m) => m.AutomationSdkPage) },
  { path: '/crear-cuenta', element: <LegacyRedirect to="/sign-up" /> },
  { path: '/chat/nuevo', element: <LegacyRedirect to="/chat/new" /> },
  { path: '/proyectos', element: <LegacyRedirect to="/projects" /> },
  { path: '/proyectos/:id', element: <LegacyProjectRedirect /> },
  {
    path: '/organizations/select',
    element: gated(onDemand(() => import('../../identity/gates/OrganizationSelectPage'), (m) => m.OrganizationSelectPage)),
  },
  { path: '/settings', element: gated(onDemand(() => import('../../identity/settings/GeneralSettingsPage'), (m) => m.GeneralSettingsPage)) },
  {
    path: '/settings/appearance',
    element: gated(onDemand(() => import('../../identity/settings/AppearanceSettingsPage'), (m) => m.AppearanceSettingsPage)),
  },
  {
    path: '/settings/notifications',
    element: gated(onDemand(() => import('../../identity/settings/NotificationSettingsPage'), (m) => m.NotificationSettingsPage)),
  },
  {
    path: '/settings/personalization',
    element: gated(onDemand(() => import('../../identity/settings/PersonalizationSettingsPage'), (m) => m.PersonalizationSettingsPage)),
  },
  { path: '/settings/prompts', element: gated(onDemand(() => import('../../agents/prompts/PromptSettingsPage'), (m) => m.PromptSettingsPage)) },
  { path: '/settings/skills', element: gated(onDemand(() => import('../../agents/skills/SkillSettingsPage'), (m) => m.SkillSettingsPage)) },
  {
    path: '/settings/security',
    element: gated(onDemand(() => import('../../identity/settings/SecuritySettingsPage'), (m) => m.SecuritySettingsPage)),
  },
  { path: '/settings/models', element: gated(onDemand(() => import('../../identity/settings/ModelSettingsPage'), (m) => m.ModelSettingsPage)) },
  {
    path: '/settings/organization/members',
    element: gated(onDemand(() => import('../../identity/organization/OrganizationMembersPage'), (m) => m.OrganizationMembersPage)),
  },
  {
    path: '/settings/organization/roles',
    element: gated(onDemand(() => import('../../identity/organization/OrganizationRolesPage'), (m) => m.OrganizationRolesPage)),
  },
  {
    path: '/settings/organization/teams',
    element: gated(onDemand(() => import('../../identity/organization/OrganizationTeamsPage'), (m) => m.OrganizationTeamsPage)),
  },
  {
    path: '/settings/organization',
    element: gated(onDemand(() => import('../../identity/organization/OrganizationSettingsPage'), (m) => m.OrganizationSettingsPage)),
  },
  { path: '/settings/usage', element: gated(onDemand(() => import('../../identity/usage/UsagePage'), (m) => m.UsagePage)) },
  { path: '/settings/activity', element: gated(onDemand(() => import('../../identity/activity/ActivityLogPage'), (m) => m.ActivityLogPage)) },
  { path: '/s/:shareRef', element: onDemand(() => import('../../apps/sharing/SharedAppPage'), (m) => m.SharedAppPage) },
  { path: '/d/:shareRef', element: onDemand(() => import('../../chat/artifacts/SharedArtifactPage'), (m) => m.SharedArtifactPage) },
  {
    element: <SignedInArea />,
    children: [
      { path: '/chat/new', element: <NewChatPage /> },
      { path: '/chats/:chatId', element: onDemand(() => import('../../chat/session/ChatSessionPage'), (m) => m.ChatSessionPage) },
      { path: '/sessions', element: onDemand(() => import('../../chat/sessions/SessionsListPage'), (m) => m.SessionsListPage) },
      { path: '/scheduled', element: onDemand(() => import('../../agents/schedules/ScheduledPage'), (m) => m.ScheduledPage) },
      { path: '/scheduled/:scheduledId', element: onDemand(() => import('../../agents/schedules/ScheduledItemPage'), (m) => m.ScheduledItemPage) },
      { path: '/projects', element: onDemand(() => import('../../workspace/projects/ProjectsPage'), (m) => m.ProjectsPage) },
      { path: '/projects/:id', element: onDemand(() => import('../../workspace/projects/ProjectPage'), (m) => m.ProjectPage) },
      {
        path: '/projects/:id/automations/:automationId',
        element: onDemand(() => import('../../workspace/projects/ProjectPage'), (m) => m.ProjectPage),
      },
      {
        path: '/projects/:id/parameter-tables/:tableId',
        element: onDemand(() => import('../../apps/parameterTables/ParameterTableEditorPage'), (m) => m.ParameterTableEditorPage),
      },
      {
        path: '/projects/:id/parameter-tables/new',
        element: onDemand(() => import('../../apps/parameterTables/NewParameterTablePage'), (m) => m.NewParameterTablePage),
      },
      { path: '/marketplaces', element: onDemand(() => import('../../agents/marketplace/MarketplacePage'), (m) => m.MarketplacePage) },
      { path: '/connections', element: onDemand(() => import('../../agents/connections/ConnectionsPage'), (m) => m.ConnectionsPage) },
      { path: '/connections/mine', element: onDemand(() => import('../../agents/connections/MyConnectionsPage'), (m) => m.MyConnectionsPage) },
      {
        path: '/marketplaces/integrations',
        element: onDemand(() => import('../../agents/marketplace/IntegrationsPage'), (m) => m.IntegrationsPage),
      },
      {
        path: '/marketplaces/integrations/mine',
        element: onDemand(() => import('../../agents/marketplace/MyIntegrationsPage'), (m) => m.MyIntegrationsPage),
      },
      { path: '/apps', element: onDemand(() => import('../../apps/catalog/AppsListPage'), (m) => m.AppsListPage) },
      { path: '/apps/:appId', element: onDemand(() => import('../../apps/catalog/AppPage'), (m) => m.AppPage) },
    ],
  },
  { path: '/', element: <Navigate replace to={DEFAULT_LANDING_PATH} /> },
  { path: '*', element: <NotFoundPage /> },
];
