// Identity, organization and settings: sign-in, the gates, the session and organization stores
// and the identity pages. Types, constants and pure helpers are offered by contracts.ts.
export { IDENTITY_ROUTES } from './routes';
export { SessionGate, type SessionGateProps } from './gates/SessionGate';
export { continuePageLoadingScreen } from './gates/bootLoading';
export { ReplacesPageLoadingScreen } from './gates/ReplacesPageLoadingScreen';
export { AuthLayout, type AuthLayoutProps } from './signIn/AuthLayout';
export { signOutAndLeave } from './gates/signOutAndLeave';
export {
  authClient,
  currentAuthSession,
  refetchSession,
  useActiveOrganization,
  useAuthSession,
  useListOrganizations,
  type AuthStoreState,
} from './auth/authClient';
export { fetchMyOrganizations, fetchOrganizationForProject, useMyOrganizations } from './auth/myOrganizations';
export {
  dispatchOrganizationChanged,
  readActiveOrganization,
  refetchActiveOrganization,
  refetchOrganizationList,
  setActiveOrganization,
} from './auth/organizationChanged';
export { useIsOrganizationAdmin } from './auth/useIsOrganizationAdmin';
export { UI_LANGUAGE_SOURCE } from './auth/uiLanguageSource';
export { loadNotificationPreferences, saveNotificationPreferences } from './settings/notificationPreferences';
export { SettingsShell, type SettingsShellProps } from './settings/SettingsShell';
