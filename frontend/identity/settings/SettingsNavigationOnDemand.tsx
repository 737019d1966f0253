// The settings navigation once its entries are in: at once when an earlier page loaded them,
// else behind the navigation's placeholders. If their code fails to load, the navigation's place
// says so and offers a reload, and the page beside it stays; the next page tries the load again.
import { Suspense, lazy, useState, type ComponentType } from 'react';
import { OnDemandBoundary } from '../../platform/routing';
import { useIdentityParts } from './identityParts';
import { SettingsNavigationPlaceholder } from './SettingsFrameSkeleton';
import { SettingsNavigation } from './SettingsNavigation';
import type { SettingsEntry, SettingsNavId } from './settingsNavigation';
import { readSettingsEntries, type SettingsEntriesRead } from './settingsEntriesLoad';

interface NavigationProps {
  current: SettingsNavId;
}

function navigationWith(entries: readonly SettingsEntry[]): ComponentType<NavigationProps> {
  return function LoadedSettingsNavigation({ current }: NavigationProps) {
    return <SettingsNavigation current={current} entries={entries} />;
  };
}

function navigationOf(read: SettingsEntriesRead): ComponentType<NavigationProps> {
  if (read.entries !== undefined) return navigationWith(read.entries);
  return lazy(async () => ({ default: navigationWith(await read.promise) }));
}

export function SettingsNavigationOnDemand({ current }: NavigationProps) {
  const { loadSettingsEntries } = useIdentityParts();
  // The choice holds for the view's life, so the navigation is never mounted twice.
  const [Navigation] = useState(() => navigationOf(readSettingsEntries(loadSettingsEntries)));
  return (
    <OnDemandBoundary>
      <Suspense fallback={<SettingsNavigationPlaceholder />}>
        <Navigation current={current} />
      </Suspense>
    </OnDemandBoundary>
  );
}
