// What a settings page shows while its code loads: the settings frame with placeholders for the
// navigation and the page, so the window is not blank meanwhile. Nothing in it is read on screen;
// assistive technology hears that the settings are loading.
import { useTexts } from '../../platform/i18n';
import { Skeleton } from '../../platform/ui';
import { SettingsFrame } from './SettingsFrame';
import { useIdentityParts } from './identityParts';
import { readSettingsEntries } from './settingsEntriesLoad';

/** Placeholder entries per navigation group: the personal ones, and those every member sees. */
const NAVIGATION_GROUPS = [7, 5] as const;
const ENTRY_WIDTHS = ['w-24', 'w-28', 'w-20', 'w-32', 'w-16', 'w-24', 'w-20'] as const;

function NavigationPlaceholder() {
  return (
    <div aria-hidden="true" className="flex flex-col gap-4">
      <div className="flex h-8 items-center px-2">
        <Skeleton className="h-4 w-40" />
      </div>
      <SettingsNavigationPlaceholder />
    </div>
  );
}

/** The navigation's groups as placeholders, also shown while the navigation's entries load. */
export function SettingsNavigationPlaceholder() {
  return (
    <div aria-hidden="true" className="flex flex-col gap-5">
      {NAVIGATION_GROUPS.map((entries, group) => (
        <div key={group} className="flex flex-col gap-1">
          <Skeleton className="mx-2 my-0.5 h-3 w-20" />
          <div className="flex flex-col gap-0.5">
            {ENTRY_WIDTHS.slice(0, entries).map((width, entry) => (
              <div key={entry} className="flex h-8 items-center gap-2 px-2">
                <Skeleton className="size-4 shrink-0 rounded-sm" />
                <Skeleton className={`h-3.5 ${width}`} />
              </div>
            ))}
          </div>
        </div>
      ))}
    </div>
  );
}

export function SettingsFrameSkeleton() {
  const { t } = useTexts('common');
  // The navigation's entries load beside the page's code, not after it.
  void readSettingsEntries(useIdentityParts().loadSettingsEntries).promise.catch(() => undefined);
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
