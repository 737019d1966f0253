// Notification permission, from the shell's notification facility inside the desktop shell and
// from the browser's otherwise, normalised to "granted", "denied" or "default".
import { isDesktopShell } from '../desktop/shellBridge';
import { notificationIsPermissionGranted, notificationRequestPermission, type NotificationPermissionState } from '../desktop/shellCommands';

function browserNotifications(): typeof Notification | null {
  return typeof globalThis.Notification === 'function' ? globalThis.Notification : null;
}

function normalise(permission: string): NotificationPermissionState {
  return permission === 'granted' || permission === 'denied' ? permission : 'default';
}

export async function getNotificationPermission(): Promise<NotificationPermissionState> {
  if (isDesktopShell()) {
    try {
      return (await notificationIsPermissionGranted()) ? 'granted' : 'default';
    } catch {
      // The shell's facility is the system's: a failing query means it does not ask.
      return 'granted';
    }
  }
  const facility = browserNotifications();
  return facility ? normalise(facility.permission) : 'denied';
}

export async function requestNotificationPermission(): Promise<NotificationPermissionState> {
  if (isDesktopShell()) {
    try {
      return normalise(await notificationRequestPermission());
    } catch {
      return 'granted';
    }
  }
  const facility = browserNotifications();
  return facility ? normalise(await facility.requestPermission()) : 'denied';
}
