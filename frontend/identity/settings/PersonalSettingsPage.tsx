// The General settings page, "/settings": the user's profile, personal statistics, the interface
// language and how dates, numbers and amounts look in it.
import { useTexts } from '../../platform/i18n';
import { useAuthSession } from '../auth/authStores';
import { PersonalTokenActivity } from './usage/PersonalTokenActivity';
import { FormatPreview } from './FormatPreview';
import { LanguageSelect } from './LanguageSelect';
import { SettingsCard } from './SettingsCard';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';

export function PersonalSettingsPage() {
  const { t } = useTexts('settings');
  const user = useAuthSession().data?.user ?? null;
  return (
    <SettingsShell current="personal">
      <SettingsPageHeading title={t('title')} description={t('subtitle')} />
      <SettingsCard title={t('profile.title')} description={t('profile.description')}>
        <dl className="grid grid-cols-[auto_1fr] gap-x-6 gap-y-2 text-sm">
          <dt className="text-muted-foreground">{t('profile.name')}</dt>
          <dd className="min-w-0 font-medium break-words">{user?.name.trim() ? user.name : t('profile.unnamedUser')}</dd>
          <dt className="text-muted-foreground">{t('profile.email')}</dt>
          <dd className="min-w-0 font-medium break-all">{user?.email}</dd>
        </dl>
      </SettingsCard>
      {user === null ? null : <PersonalTokenActivity userId={user.id} />}
      <SettingsCard title={t('language.title')} description={t('language.description')}>
        <LanguageSelect />
      </SettingsCard>
      <SettingsCard title={t('formats.title')} description={t('formats.description')}>
        <FormatPreview />
      </SettingsCard>
    </SettingsShell>
  );
}
