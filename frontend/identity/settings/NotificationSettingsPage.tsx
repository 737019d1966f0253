// The Notifications settings page, "/settings/notifications": which agent events this device
// announces, for the signed-in user in this browser profile. A switch turns on only with the
// notification permission; a choice that cannot be stored on this device is kept as it was and said.
import { Bell } from 'lucide-react';
import { useEffect, useId, useState } from 'react';
import { type NotificationPermissionState } from '../../platform/desktop';
import { useTexts } from '../../platform/i18n';
import { getNotificationPermission, requestNotificationPermission } from '../../platform/notifications';
import { Alert, Label, Switch } from '../../platform/ui';
import { useAuthSession } from '../auth/authStores';
import { DEFAULT_NOTIFICATION_PREFERENCES, loadNotificationPreferences, saveNotificationPreferences, type NotificationPreferences } from './notificationPreferences';
import { showsDeniedNotice, switchNotificationFlag, type NotificationFlag } from './notificationSwitches';
import { SettingsCard } from './SettingsCard';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';

interface NotificationToggleProps {
  label: string;
  description: string;
  checked: boolean;
  disabled: boolean;
  onCheckedChange: (checked: boolean) => void;
}

export function NotificationToggle({ label, description, checked, disabled, onCheckedChange }: NotificationToggleProps) {
  const id = useId();
  return (
    <div data-slot="notification-toggle" className="flex items-start justify-between gap-4 py-2">
      <div className="flex min-w-0 flex-col gap-0.5">
        <Label htmlFor={id}>{label}</Label>
        <p id={`${id}-description`} className="text-sm text-muted-foreground">
          {description}
        </p>
      </div>
      <Switch id={id} aria-describedby={`${id}-description`} checked={checked} disabled={disabled} onCheckedChange={onCheckedChange} />
    </div>
  );
}

interface NotificationSettingsState {
  preferences: NotificationPreferences;
  permission: NotificationPermissionState;
  saveFailed: boolean;
}

/**
 * The user's preferences as stored when the page opened (the defaults while no user is known), the
 * permission once asked, and the choices written through. Keyed by the user id: another user starts
 * afresh with that user's record.
 */
function useNotificationSettings(userId: string | null) {
  const [state, setState] = useState<NotificationSettingsState>(() => ({
    preferences: userId === null ? { ...DEFAULT_NOTIFICATION_PREFERENCES } : loadNotificationPreferences(userId),
    permission: 'default',
    saveFailed: false,
  }));
  useEffect(() => {
    if (userId === null) return;
    let current = true;
    void getNotificationPermission().then((permission) => {
      if (current) setState((previous) => ({ ...previous, permission }));
    });
    return () => {
      current = false;
    };
  }, [userId]);

  const change = async (flag: NotificationFlag, on: boolean) => {
    if (userId === null) return;
    const outcome = await switchNotificationFlag(state.preferences, state.permission, flag, on, requestNotificationPermission);
    try {
      saveNotificationPreferences(userId, outcome.preferences);
      setState({ ...outcome, saveFailed: false });
    } catch {
      // The device did not store the choice: the page keeps what is stored and says so.
      setState((previous) => ({ ...previous, permission: outcome.permission, saveFailed: true }));
    }
  };
  return { ...state, ready: userId !== null, change };
}

function NotificationSettings({ userId }: { userId: string | null }) {
  const { t } = useTexts('settings');
  const { preferences, permission, saveFailed, ready, change } = useNotificationSettings(userId);
  const toggle = (flag: NotificationFlag, label: string, description: string) => (
    <NotificationToggle label={label} description={description} checked={preferences[flag]} disabled={!ready} onCheckedChange={(on) => void change(flag, on)} />
  );
  return (
    <>
      {showsDeniedNotice(preferences, permission) ? <Alert>{t('notifications.denied')}</Alert> : null}
      {saveFailed ? <Alert variant="destructive">{t('notifications.saveFailed')}</Alert> : null}
      <SettingsCard title={t('notifications.agent.title')} description={t('notifications.agent.description')} contentClassName="divide-y divide-border">
        {toggle('completions', t('notifications.completions.label'), t('notifications.completions.description'))}
        {toggle('decisions', t('notifications.decisions.label'), t('notifications.decisions.description'))}
      </SettingsCard>
      <SettingsCard title={t('notifications.scheduled.title')} description={t('notifications.scheduled.description')}>
        {toggle('scheduled', t('notifications.scheduled.label'), t('notifications.scheduled.hint'))}
      </SettingsCard>
    </>
  );
}

export function NotificationSettingsPage() {
  const { t } = useTexts('settings');
  const userId = useAuthSession().data?.user.id ?? null;
  return (
    <SettingsShell current="notifications">
      <SettingsPageHeading
        icon={Bell}
        title={t('notifications.title')}
        description={t('notifications.description')}
      />
      <NotificationSettings key={userId ?? ''} userId={userId} />
    </SettingsShell>
  );
}
