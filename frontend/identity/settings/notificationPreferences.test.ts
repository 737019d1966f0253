// Reading and writing the run notification preferences: anything unreadable gives the defaults, a
// stored record is read flag by flag, and a write that the storage refuses throws and tells no one.
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AGENT_NOTIFICATION_PREFERENCES_EVENT, onWindowEvent } from '../../platform/events';
import { DEFAULT_NOTIFICATION_PREFERENCES, loadNotificationPreferences, notificationPreferencesKey, saveNotificationPreferences } from './notificationPreferences';

const KEY = 'quarlent-agent-notifications:ada%2Fa%40example.com';

beforeEach(() => localStorage.clear());
afterEach(() => vi.restoreAllMocks());

describe('reading the preferences', () => {
  it('keys the record by the user id, percent-encoded', () => {
    expect(notificationPreferencesKey('ada/a@example.com')).toBe(KEY);
  });

  it.each([
    { name: 'nothing stored', stored: null },
    { name: 'a value that is not JSON', stored: '{completions: true' },
    { name: 'version 2', stored: JSON.stringify({ version: 2, completions: false, decisions: false, scheduled: true }) },
    { name: 'JSON that is not an object', stored: '"on"' },
  ])('gives the defaults for $name', ({ stored }) => {
    if (stored !== null) localStorage.setItem(KEY, stored);
    expect(loadNotificationPreferences('ada/a@example.com')).toEqual({
      version: 1,
      completions: true,
      decisions: true,
      scheduled: false,
      offerDismissed: false,
      permissionDenied: false,
    });
  });

  it('reads each flag as true only when it is stored as true, so a missing decisions reads false', () => {
    localStorage.setItem(KEY, JSON.stringify({ version: 1, completions: true, scheduled: 'yes', offerDismissed: true, permissionDenied: 1 }));
    expect(loadNotificationPreferences('ada/a@example.com')).toEqual({
      version: 1,
      completions: true,
      decisions: false,
      scheduled: false,
      offerDismissed: true,
      permissionDenied: false,
    });
  });

  it('gives the defaults, a fresh copy each time, when the storage itself fails', () => {
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    const first = loadNotificationPreferences('ada');
    expect(first).toEqual(DEFAULT_NOTIFICATION_PREFERENCES);
    first.completions = false;
    expect(loadNotificationPreferences('ada').completions).toBe(true);
  });
});

describe('writing the preferences', () => {
  it('stores the whole record and then tells the page once', () => {
    const heard: string[] = [];
    const stop = onWindowEvent(AGENT_NOTIFICATION_PREFERENCES_EVENT, () => heard.push(localStorage.getItem(KEY) ?? 'nothing'));
    saveNotificationPreferences('ada/a@example.com', { ...DEFAULT_NOTIFICATION_PREFERENCES, scheduled: true });
    stop();
    const stored = JSON.stringify({ ...DEFAULT_NOTIFICATION_PREFERENCES, scheduled: true });
    expect(heard).toEqual([stored]);
  });

  it('throws when the storage refuses the write, and sends no event', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const heard = vi.fn();
    const stop = onWindowEvent(AGENT_NOTIFICATION_PREFERENCES_EVENT, heard);
    expect(() => saveNotificationPreferences('ada', { ...DEFAULT_NOTIFICATION_PREFERENCES })).toThrow('full');
    stop();
    expect(heard).not.toHaveBeenCalled();
  });
});
