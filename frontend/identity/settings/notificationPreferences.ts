// The user's run notification preferences, per user and browser profile in local storage. Reading
// is lenient (anything unreadable gives the defaults); writing throws on a storage failure and then
// sends no event, so a settings control can show that the change did not stick.
import { AGENT_NOTIFICATION_PREFERENCES_EVENT, dispatchWindowEvent } from '../../platform/events';

export interface NotificationPreferences {
  version: 1;
  completions: boolean;
  decisions: boolean;
  scheduled: boolean;
  offerDismissed: boolean;
  permissionDenied: boolean;
}

export const NOTIFICATION_PREFERENCES_PREFIX = 'quarlent-agent-notifications';

export const DEFAULT_NOTIFICATION_PREFERENCES: Readonly<NotificationPreferences> = Object.freeze({
  version: 1,
  completions: true,
  decisions: true,
  scheduled: false,
  offerDismissed: false,
  permissionDenied: false,
});

export function notificationPreferencesKey(userId: string): string {
  return `${NOTIFICATION_PREFERENCES_PREFIX}:${encodeURIComponent(userId)}`;
}

export function loadNotificationPreferences(userId: string): NotificationPreferences {
  try {
    const text = localStorage.getItem(notificationPreferencesKey(userId));
    if (text === null) return { ...DEFAULT_NOTIFICATION_PREFERENCES };
    const value: unknown = JSON.parse(text);
    if (typeof value !== 'object' || value === null || (value as { version?: unknown }).version !== 1) return { ...DEFAULT_NOTIFICATION_PREFERENCES };
    const fields = value as Record<string, unknown>;
    return {
      version: 1,
      completions: fields.completions === true,
      decisions: fields.decisions === true,
      scheduled: fields.scheduled === true,
      offerDismissed: fields.offerDismissed === true,
      permissionDenied: fields.permissionDenied === true,
    };
  } catch {
    return { ...DEFAULT_NOTIFICATION_PREFERENCES };
  }
}

export function saveNotificationPreferences(userId: string, preferences: NotificationPreferences): void {
  localStorage.setItem(notificationPreferencesKey(userId), JSON.stringify(preferences));
  dispatchWindowEvent(AGENT_NOTIFICATION_PREFERENCES_EVENT);
}
