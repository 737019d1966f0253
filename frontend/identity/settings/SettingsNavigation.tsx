// The settings navigation: the user's own settings, then the active organization's, each entry of
// the list the app composes shown by its own rule as it stands for the signed-in user.
import { useId } from 'react';
import { useTexts, type Texts } from '../../platform/i18n';
import { useActiveOrganization } from '../auth/authStores';
import { useCustomRolesEnabled } from '../auth/useCustomRolesEnabled';
import { useIsOrganizationAdmin } from '../auth/useIsOrganizationAdmin';
import { SettingsNavItem } from './SettingsNavItem';
import { settingsNavGroups, type SettingsEntry, type SettingsNavId } from './settingsNavigation';

export interface SettingsNavigationProps {
  current: SettingsNavId;
  /** Every subsystem's entries, as the app composes them. */
  entries: readonly SettingsEntry[];
}

export function SettingsNavigation({ current, entries }: SettingsNavigationProps) {
  const { t } = useTexts('common');
  const { data: organization } = useActiveOrganization();
  const isAdmin = useIsOrganizationAdmin();
  const customRolesEnabled = useCustomRolesEnabled();
  const groups = settingsNavGroups(entries, { isAdmin, customRolesEnabled });
  return (
    <nav data-slot="settings-navigation" aria-label={t('settingsNav.label')} className="flex flex-col gap-5">
      <SettingsNavGroup heading={t('settingsNav.personal')} entries={groups.personal} current={current} t={t} />
      <SettingsNavGroup
        heading={t('settingsNav.organization', { name: organization?.name ?? t('noOrganization') })}
        entries={groups.organization}
        current={current}
        t={t}
      />
    </nav>
  );
}

interface SettingsNavGroupProps {
  heading: string;
  entries: readonly SettingsEntry[];
  current: SettingsNavId;
  t: Texts<'common'>['t'];
}

function SettingsNavGroup({ heading, entries, current, t }: SettingsNavGroupProps) {
  const headingId = useId();
  return (
    <section className="flex min-w-0 flex-col gap-1">
      <h2 id={headingId} title={heading} className="truncate px-2 text-xs font-medium text-muted-foreground">
        {heading}
      </h2>
      <ul aria-labelledby={headingId} className="flex flex-col gap-0.5">
        {entries.map(({ id, icon: Icon, label, path }) => (
          <li key={id}>
            <SettingsNavItem icon={<Icon aria-hidden="true" />} label={label(t)} to={path} isCurrent={id === current} />
          </li>
        ))}
      </ul>
    </section>
  );
}
