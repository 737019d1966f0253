// Identity, organization and settings: sign-in, the gates, the session and organization stores
// and the identity pages. Types, constants and pure helpers are offered by contracts.ts.
export { IDENTITY_ROUTES } from './routes';
export { IDENTITY_SETTINGS_ENTRIES } from './settingsEntries';
export { SessionGate } from './gates/SessionGate';
export { continuePageLoadingScreen } from './gates/bootLoading';
export { ReplacesPageLoadingScreen } from './gates/ReplacesPageLoadingScreen';
export { signOutAndLeave } from './gates/signOutAndLeave';
export { refetchSession, useActiveOrganization, useAuthSession } from './auth/authStores';
export { useCustomRolesEnabled } from './auth/useCustomRolesEnabled';
export { fetchOrganizationForProject, useMyOrganizations } from './auth/myOrganizations';
export { dispatchOrganizationChanged, refetchActiveOrganizationAfterChange, setActiveOrganization } from './auth/organizationChanged';
export { UI_LANGUAGE_SOURCE } from './auth/uiLanguageSource';
export { loadNotificationPreferences, saveNotificationPreferences } from './settings/notificationPreferences';
export { SettingsShell } from './settings/SettingsShell';
export type { SettingsEntry } from './settings/settingsNavigation';
export { onDemandSettingsPage } from './settings/onDemandSettingsPage';
export { IdentityPartsContext, type IdentityParts } from './settings/identityParts';
