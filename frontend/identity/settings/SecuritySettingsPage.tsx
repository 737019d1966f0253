// The Security settings page, "/settings/security": how the signed-in user can sign in (Google and
// a password), what each change needs, and how this session signed in. The methods load for the
// user they belong to; only what was loaded for the current user shows.
import { KeyRound, ShieldCheck } from 'lucide-react';
import { useCallback } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, Badge, Button } from '../../platform/ui';
import { useAuthSession } from '../auth/authStores';
import { GoogleLogo } from '../signIn/GoogleLogo';
import { SettingsCard } from './SettingsCard';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';
import { SignInMethodActions } from './SignInMethodActions';
import { currentSessionMethod } from './signInMethodActionsState';
import { useSignInMethods, type SignInMethods } from './signInMethods';

function CurrentSessionBadge({ methods }: { methods: SignInMethods }) {
  const { t } = useTexts('settings');
  switch (currentSessionMethod(methods)) {
    case 'google':
      return (
        <Badge className="gap-1.5">
          <GoogleLogo className="size-3.5" />
          {t('security.google.name')}
        </Badge>
      );
    case 'password':
      return (
        <Badge className="gap-1.5">
          <KeyRound aria-hidden="true" className="size-3.5" />
          {t('security.password.name')}
        </Badge>
      );
    case null:
      return <Badge>{t('security.currentSession.notAvailable')}</Badge>;
  }
}

export function SecuritySettingsPage() {
  const { t } = useTexts('settings');
  const user = useAuthSession().data?.user ?? null;
  const { state, reload } = useSignInMethods(user?.id ?? null);
  const reloadMethods = useCallback(() => void reload(), [reload]);
  const loaded = user !== null && state.status === 'ready' ? state.data : null;
  return (
    <SettingsShell current="security">
      <SettingsPageHeading
        icon={ShieldCheck}
        title={t('security.title')}
        description={t('security.description')}
      />
      <SettingsCard title={t('security.methods.title')} description={t('security.methods.description')}>
        {state.status === 'error' ? (
          <Alert variant="destructive" className="flex flex-wrap items-center justify-between gap-2">
            <span>{t('security.methods.loadFailed')}</span>
            <Button variant="outline" size="sm" onClick={reloadMethods}>
              {t('security.methods.retry')}
            </Button>
          </Alert>
        ) : loaded === null ? (
          <p role="status" className="text-sm text-muted-foreground">
            {t('security.methods.loading')}
          </p>
        ) : (
          <SignInMethodActions key={user?.id} methods={loaded} email={user?.email ?? ''} reloadMethods={reloadMethods} />
        )}
      </SettingsCard>
      {loaded === null ? null : (
        <SettingsCard title={t('security.currentSession.title')} description={t('security.currentSession.description')}>
          <CurrentSessionBadge methods={loaded} />
        </SettingsCard>
      )}
      <p className="text-sm text-muted-foreground">{t('security.footer')}</p>
    </SettingsShell>
  );
}
