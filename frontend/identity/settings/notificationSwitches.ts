// What turning a notification switch does to the preferences: turning off stores the flag false;
// turning on needs the notification permission (asked for unless already granted), and without it
// stores the flag false with `permissionDenied`, so a switch is only ever on while alerts can show.
import type { NotificationPermissionState } from '../../platform/desktop';
import type { NotificationPreferences } from './notificationPreferences';

export type NotificationFlag = 'completions' | 'decisions' | 'scheduled';

export const NOTIFICATION_FLAGS: readonly NotificationFlag[] = ['completions', 'decisions', 'scheduled'];

export interface NotificationSwitchOutcome {
  preferences: NotificationPreferences;
  permission: NotificationPermissionState;
}

export async function switchNotificationFlag(
  preferences: NotificationPreferences,
  permission: NotificationPermissionState,
  flag: NotificationFlag,
  on: boolean,
  requestPermission: () => Promise<NotificationPermissionState>,
): Promise<NotificationSwitchOutcome> {
  if (!on) return { preferences: { ...preferences, [flag]: false }, permission };
  const answer = permission === 'granted' ? permission : await requestPermission();
  const granted = answer === 'granted';
  return { preferences: { ...preferences, [flag]: granted, permissionDenied: !granted }, permission: answer };
}

/** The denied notice shows while the last attempt met a refusal or the permission is denied. */
export function showsDeniedNotice(preferences: NotificationPreferences, permission: NotificationPermissionState): boolean {
  return preferences.permissionDenied || permission === 'denied';
}
