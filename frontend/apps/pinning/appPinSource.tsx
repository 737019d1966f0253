// The pinned Apps in the sidebar's Pinned list: each row opens the App's page and ends with its
// actions menu (its items load with the menu's first opening).
import { AppWindow } from 'lucide-react';
import { useMemo } from 'react';
import { toAppDeclarationRef } from '../../platform/appReferences';
import { routePath } from '../../platform/routing';
import { mergeClassNames } from '../../platform/ui';
import type { PinnedItems, PinnedRowActionsProps, PinSource } from '../../workspace';
import type { AppSummary } from '../catalog/appsClient';
import { AppActionsMenuOnDemand } from './appActionsMenuOnDemand';
import { usePinnedApps } from './pinnedApps';

function usePinnedAppItems(): PinnedItems<AppSummary> {
  const apps = usePinnedApps();
  return useMemo(() => ({ items: apps.apps, known: !apps.loading, pinning: apps.pending }), [apps]);
}

function PinnedAppActions({ item, optionsClassName }: PinnedRowActionsProps<AppSummary>) {
  return <AppActionsMenuOnDemand app={item} className={mergeClassNames('mr-1', optionsClassName)} />;
}

export const appPinSource: PinSource<AppSummary> = {
  kind: 'app',
  order: 10,
  usePinned: usePinnedAppItems,
  row: (app) => {
    // The App's declaration reference, as its page and its surface name it.
    const reference = toAppDeclarationRef(app.appId ?? app.id);
    return { id: app.id, name: app.name, href: routePath('app', { appId: reference }), surface: `app:${reference}` };
  },
  icon: AppWindow,
  Actions: PinnedAppActions,
};
