// Identity's records, constants and pure helpers for the other subsystems: the session and
// organization records, reading role texts, and the safe "next" addresses of the sign-in pages.
// Nothing here runs when it is imported.
export type { OrganizationMembership, OrganizationSummary } from './auth/authStores';
export { initialsOf, organizationSubtitle, type RoleLabels } from './auth/organizationRoles';
export type { SettingsNavId } from './settings/settingsNavigation';
export { DEFAULT_NOTIFICATION_PREFERENCES, type NotificationPreferences } from './settings/notificationPreferences';
