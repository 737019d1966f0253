// The Notifications page: the switches show the stored preferences of the signed-in user, turning
// one on goes through the notification permission, and a choice the device cannot store is kept as
// it was and said.
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { type NotificationPermissionState } from '../../platform/desktop';
import { AGENT_NOTIFICATION_PREFERENCES_EVENT, onWindowEvent } from '../../platform/events';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { NotificationSettingsPage } from './NotificationSettingsPage';

const world = setUpPageWorld();

/** The browser's notification facility with a permission and the answer its request gives. */
function stubNotifications(permission: NotificationPermissionState, answer: NotificationPermissionState = permission) {
  const requestPermission = vi.fn(() => Promise.resolve(answer));
  vi.stubGlobal('Notification', Object.assign(function Notification() {}, { permission, requestPermission }));
  return requestPermission;
}

beforeEach(() => localStorage.clear());
afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function openNotificationsPage() {
  const { user } = signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
  renderPageAt(
    <SessionGate>
      <NotificationSettingsPage />
    </SessionGate>,
    '/settings/notifications',
  );
  await screen.findByRole('heading', { level: 1, name: 'Notifications' });
  await waitFor(() => expect(completionsSwitch()).toBeEnabled());
  const stored = () => JSON.parse(localStorage.getItem(`quarlent-agent-notifications:${user.id}`) ?? 'null') as Record<string, unknown> | null;
  return { user, stored };
}

const completionsSwitch = () => screen.getByRole('switch', { name: 'When the agent finishes or fails' });
const scheduledSwitch = () => screen.getByRole('switch', { name: 'Scheduled tasks' });
const DENIED = 'This device did not allow notifications. The control stays off until the system permission is allowed.';

describe('the switches', () => {
  it('show the defaults, and turning one off stores that flag alone', async () => {
    stubNotifications('granted');
    const { stored } = await openNotificationsPage();
    expect(completionsSwitch()).toBeChecked();
    expect(screen.getByRole('switch', { name: 'When the agent needs a decision' })).toBeChecked();
    expect(scheduledSwitch()).not.toBeChecked();
    expect(screen.getByText('One alert per turn, with the chat name and the start of the reply.')).toBeInTheDocument();

    fireEvent.click(completionsSwitch());
    await waitFor(() => expect(completionsSwitch()).not.toBeChecked());
    expect(stored()).toEqual({ version: 1, completions: false, decisions: true, scheduled: false, offerDismissed: false, permissionDenied: false });
  });

  it.each([
    { name: 'granted already', permission: 'granted', answer: 'granted', asks: false, on: true },
    { name: '"default", then granted', permission: 'default', answer: 'granted', asks: true, on: true },
    { name: '"default", then refused', permission: 'default', answer: 'denied', asks: true, on: false },
    { name: '"default", then left unanswered', permission: 'default', answer: 'default', asks: true, on: false },
    { name: '"denied"', permission: 'denied', answer: 'denied', asks: true, on: false },
  ] as const)('turning "Scheduled tasks" on with the permission $name', async ({ permission, answer, asks, on }) => {
    const request = stubNotifications(permission, answer);
    const { stored } = await openNotificationsPage();
    // The notice follows the permission, which the page reads after it shows the switches.
    if (permission === 'denied') await screen.findByText(DENIED);
    else expect(screen.queryByText(DENIED)).toBeNull();

    fireEvent.click(scheduledSwitch());
    await waitFor(() => expect(stored()).not.toBeNull());
    expect(request).toHaveBeenCalledTimes(asks ? 1 : 0);
    expect(stored()).toMatchObject({ scheduled: on, permissionDenied: !on, completions: true });
    expect(scheduledSwitch()).toHaveAttribute('aria-checked', String(on));
    expect(screen.queryByText(DENIED) !== null).toBe(!on);
  });

  it('read the stored record of the signed-in user', async () => {
    stubNotifications('granted');
    const { user } = signIn(world, { user: { locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
    localStorage.setItem(`quarlent-agent-notifications:${user.id}`, JSON.stringify({ version: 1, completions: false, decisions: true, scheduled: true, permissionDenied: true }));
    renderPageAt(
      <SessionGate>
        <NotificationSettingsPage />
      </SessionGate>,
      '/settings/notifications',
    );
    await waitFor(() => expect(scheduledSwitch()).toBeChecked());
    expect(completionsSwitch()).not.toBeChecked();
    expect(screen.getByText(DENIED)).toBeInTheDocument();
  });
});

describe('a device that cannot store the choice', () => {
  it('keeps the switches as stored, sends no event and says the choice was not saved', async () => {
    stubNotifications('granted');
    await openNotificationsPage();
    const refusingStorage = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    const heard = vi.fn();
    const stop = onWindowEvent(AGENT_NOTIFICATION_PREFERENCES_EVENT, heard);
    fireEvent.click(completionsSwitch());
    expect(await screen.findByRole('alert')).toHaveTextContent('Your choice could not be saved on this device. The alerts stay as they were.');
    stop();
    expect(completionsSwitch()).toBeChecked();
    expect(heard).not.toHaveBeenCalled();

    // The next choice that sticks clears the line.
    refusingStorage.mockRestore();
    fireEvent.click(completionsSwitch());
    await waitFor(() => expect(completionsSwitch()).not.toBeChecked());
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
