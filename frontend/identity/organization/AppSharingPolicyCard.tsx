// The organization's policy for public App links: a switch for those who may change it, the
// consequence of turning it off, and what went wrong with a load or a save.
import { useId, useMemo } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, Label, Switch } from '../../platform/ui';
import { SettingsCard } from '../settings/SettingsCard';
import { useAppSharingPolicy } from './useAppSharingPolicy';

export function AppSharingPolicyCard({ organizationId }: { organizationId: string | null }) {
  const { t } = useTexts('settings');
  const switchId = useId();
  const texts = useMemo(
    () => ({
      enabled: t('appSharing.enabled'),
      disabled: t('appSharing.disabled'),
      couldNotSave: t('appSharing.couldNotSave'),
      notUpdated: t('appSharing.notUpdated'),
    }),
    [t],
  );
  const { policy, saving, loadFailed, saveError, setAllowPublicLinks } = useAppSharingPolicy(organizationId, texts);
  const alert = saveError ?? (loadFailed ? t('appSharing.loadFailed') : null);
  return (
    <SettingsCard title={t('appSharing.title')} description={t('appSharing.description')} contentClassName="flex flex-col gap-3">
      <div className="flex items-center justify-between gap-4">
        <Label htmlFor={switchId}>{t('appSharing.toggleLabel')}</Label>
        <Switch
          id={switchId}
          checked={policy?.allowPublicLinks ?? false}
          disabled={policy?.canManage !== true || saving}
          onCheckedChange={setAllowPublicLinks}
        />
      </div>
      {policy !== null && !policy.canManage ? <p className="text-sm text-muted-foreground">{t('appSharing.adminOnly')}</p> : null}
      <p className="text-sm text-muted-foreground">{t('appSharing.warning')}</p>
      {alert === null ? null : (
        <Alert variant="destructive">
          {alert}
        </Alert>
      )}
    </SettingsCard>
  );
}
