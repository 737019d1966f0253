// Identity's records, constants and pure helpers for the other subsystems: the session and
// organization records, reading role texts, and the safe "next" addresses of the sign-in pages.
// Nothing here runs when it is imported.
export type {
  AuthSession,
  Organization,
  OrganizationInvitation,
  OrganizationMember,
  OrganizationMembership,
  OrganizationSummary,
} from './auth/authClient';
export {
  initialsOf,
  isAdminRole,
  organizationRoleMap,
  organizationSubtitle,
  primaryRole,
  roleLabel,
  type RoleLabels,
} from './auth/organizationRoles';
export { authPathWithNext, loginPath, readSafeNextPath, safeNextPath, type AuthPageName } from './signIn/safeNextPath';
export type { SettingsNavId } from './settings/settingsNavigation';
export {
  DEFAULT_NOTIFICATION_PREFERENCES,
  NOTIFICATION_PREFERENCES_PREFIX,
  type NotificationPreferences,
  notificationPreferencesKey,
} from './settings/notificationPreferences';
