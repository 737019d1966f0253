// What a settings page shows while its code loads: the settings frame with placeholders for the
// navigation and the page, so the window is not blank meanwhile. Nothing in it is read on screen;
// assistive technology hears that the settings are loading.
import { Skeleton, useTexts } from '../../platform';
import { useIdentityParts } from './identityParts';
import { SettingsFrame } from './SettingsFrame';
import { settingsNavGroups } from './settingsNavigation';

const ENTRY_WIDTHS = ['w-24', 'w-28', 'w-20', 'w-32', 'w-16', 'w-24', 'w-20'] as const;

function NavigationPlaceholder() {
  // Placeholder entries per navigation group: as many as every member sees.
  const groups = settingsNavGroups(useIdentityParts().settingsEntries, { isAdmin: false, customRolesEnabled: false });
  const placeholders = [groups.personal.length, groups.organization.length];
  return (
    <div aria-hidden="true" className="flex flex-col gap-4">
      <div className="flex h-8 items-center px-2">
        <Skeleton className="h-4 w-40" />
      </div>
      <div className="flex flex-col gap-5">
        {placeholders.map((entries, group) => (
          <div key={group} className="flex flex-col gap-1">
            <Skeleton className="mx-2 my-0.5 h-3 w-20" />
            <div className="flex flex-col gap-0.5">
              {Array.from({ length: entries }, (_, entry) => (
                <div key={entry} className="flex h-8 items-center gap-2 px-2">
                  <Skeleton className="size-4 shrink-0 rounded-sm" />
                  <Skeleton className={`h-3.5 ${ENTRY_WIDTHS[entry % ENTRY_WIDTHS.length] ?? ''}`} />
                </div>
              ))}
            </div>
          </div>
        ))}
      </div>
    </div>
  );
}

export function SettingsFrameSkeleton() {
  const { t } = useTexts('common');
  return (
    <SettingsFrame data-slot="settings-frame-skeleton" sidebar={<NavigationPlaceholder />}>
      <div role="status" aria-busy="true" className="flex flex-col gap-6">
        <span className="sr-only">{t('shell.loading', { label: t('settingsNav.label') })}</span>
        <div aria-hidden="true" className="flex flex-col gap-2">
          <Skeleton className="h-6 w-44" />
          <Skeleton className="h-4 w-80 max-w-full" />
        </div>
        <Skeleton aria-hidden="true" className="h-40 w-full rounded-xl" />
        <Skeleton aria-hidden="true" className="h-56 w-full rounded-xl" />
      </div>
    </SettingsFrame>
  );
}
