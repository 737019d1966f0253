// The settings navigation: the user's own settings, then the active organization's, each entry
// shown by the rule of settingsNavigation.ts as it stands for the signed-in user.
import {
  Bell,
  Building2,
  ChartColumn,
  Cpu,
  History,
  KeyRound,
  MessageSquareText,
  Palette,
  Plug,
  ShieldCheck,
  Sparkles,
  UserRound,
  Users,
  UsersRound,
  WandSparkles,
} from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { useTexts, type Texts } from '../../platform';
import { useActiveOrganization } from '../auth/authStores';
import { useCustomRolesEnabled } from '../auth/useCustomRolesEnabled';
import { useIsOrganizationAdmin } from '../auth/useIsOrganizationAdmin';
import { SettingsNavItem } from './SettingsNavItem';
import { settingsNavGroups, type SettingsNavEntry, type SettingsNavId } from './settingsNavigation';
import { SETTINGS_NAV_FIXED_LABELS } from './settingsNavigationTexts';

type Translate = Texts['t'];

const ENTRY_LOOKS: Readonly<Record<SettingsNavId, { icon: ReactNode; label: (t: Translate) => string }>> = {
  personal: { icon: <UserRound aria-hidden="true" />, label: (t) => t('settingsNav.general') },
  appearance: { icon: <Palette aria-hidden="true" />, label: (t) => t('settingsNav.appearance') },
  notifications: { icon: <Bell aria-hidden="true" />, label: (t) => t('settingsNav.notifications') },
  personalization: { icon: <Sparkles aria-hidden="true" />, label: (t) => t('settingsNav.personalization') },
  prompts: { icon: <MessageSquareText aria-hidden="true" />, label: () => SETTINGS_NAV_FIXED_LABELS.prompts },
  skills: { icon: <WandSparkles aria-hidden="true" />, label: () => SETTINGS_NAV_FIXED_LABELS.skills },
  security: { icon: <ShieldCheck aria-hidden="true" />, label: (t) => t('settingsNav.security') },
  organization: { icon: <Building2 aria-hidden="true" />, label: (t) => t('settingsNav.general') },
  members: { icon: <Users aria-hidden="true" />, label: (t) => t('settingsNav.members') },
  teams: { icon: <UsersRound aria-hidden="true" />, label: (t) => t('settingsNav.teams') },
  roles: { icon: <KeyRound aria-hidden="true" />, label: (t) => t('settingsNav.roles') },
  models: { icon: <Cpu aria-hidden="true" />, label: (t) => t('settingsNav.models') },
  mcp: { icon: <Plug aria-hidden="true" />, label: (t) => t('settingsNav.mcp') },
  usage: { icon: <ChartColumn aria-hidden="true" />, label: (t) => t('settingsNav.usage') },
  activity: { icon: <History aria-hidden="true" />, label: (t) => t('settingsNav.activity') },
};

export interface SettingsNavigationProps {
  current: SettingsNavId;
}

export function SettingsNavigation({ current }: SettingsNavigationProps) {
  const { t } = useTexts('common');
  const { data: organization } = useActiveOrganization();
  const isAdmin = useIsOrganizationAdmin();
  const customRolesEnabled = useCustomRolesEnabled();
  const groups = settingsNavGroups({ isAdmin, customRolesEnabled });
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
  entries: readonly SettingsNavEntry[];
  current: SettingsNavId;
  t: Translate;
}

function SettingsNavGroup({ heading, entries, current, t }: SettingsNavGroupProps) {
  const headingId = useId();
  return (
    <section className="flex min-w-0 flex-col gap-1">
      <h2 id={headingId} title={heading} className="truncate px-2 text-xs font-medium text-muted-foreground">
        {heading}
      </h2>
      <ul aria-labelledby={headingId} className="flex flex-col gap-0.5">
        {entries.map((entry) => (
          <li key={entry.id}>
            <SettingsNavItem icon={ENTRY_LOOKS[entry.id].icon} label={ENTRY_LOOKS[entry.id].label(t)} to={entry.path} isCurrent={entry.id === current} />
          </li>
        ))}
      </ul>
    </section>
  );
}
