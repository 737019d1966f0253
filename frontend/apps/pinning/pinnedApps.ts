// The member's pinned Apps: the platform's pinned-items store, loaded while someone subscribes and
// again on every window focus and Apps change. A pin change needs no reload: the App goes first (or
// leaves) as soon as the server accepted it, and a load that started before is ignored, so an older
// answer cannot bring back an unpinned App. An organization change starts afresh.
import { useSyncExternalStore } from 'react';
import { apiRoute, requestApi, requestApiJson } from '../../platform/api';
import { createPinnedItemsStore, type PinnedItemsSnapshot } from '../../platform/cache';
import { PROJECT_APPS_CHANGED_EVENT } from '../../platform/events';
import { readList } from '../../platform/records';
import { readAppSummary, type AppSummary } from '../catalog/appsClient';

export interface PinnedAppsSnapshot {
  apps: readonly AppSummary[];
  loading: boolean;
  error: boolean;
  /** The App ids whose pin change runs. */
  pending: ReadonlySet<string>;
}

export const PINNED_APPS_TEXTS = {
  loadFailed: 'Could not load pinned apps.',
  invalid: 'Invalid pinned apps response.',
  pinFailed: 'Could not update the app pin. Please try again.',
} as const;

/** GET apps/pinned: the pinned Apps in the server's order. */
export async function fetchPinnedApps(): Promise<AppSummary[]> {
  const value = await requestApiJson(apiRoute('apps', 'pinned'), {
    readError: () => new Error(PINNED_APPS_TEXTS.loadFailed),
    parse: (body) => body,
  });
  if (!Array.isArray(value)) throw new Error(PINNED_APPS_TEXTS.invalid);
  return readList(value, readAppSummary);
}

/** PUT (pin) or DELETE (unpin) apps/{appId}/pin. */
export function requestAppPin(appId: string, pinned: boolean): Promise<void> {
  return requestApi(apiRoute('apps', appId, 'pin'), {
    method: pinned ? 'PUT' : 'DELETE',
    readError: () => new Error(PINNED_APPS_TEXTS.pinFailed),
  });
}

const NO_APPS: readonly AppSummary[] = [];

export interface PinnedAppsStore {
  subscribe: (listener: () => void) => () => void;
  getSnapshot: () => PinnedAppsSnapshot;
  load: () => Promise<void>;
  setAppPinned: (app: AppSummary, pinned: boolean) => Promise<void>;
}

export function createPinnedAppsStore(
  load: () => Promise<readonly AppSummary[]> = fetchPinnedApps,
  request: (appId: string, pinned: boolean) => Promise<void> = requestAppPin,
): PinnedAppsStore {
  const store = createPinnedItemsStore<AppSummary>({ load, events: [PROJECT_APPS_CHANGED_EVENT], immediate: true });
  // One snapshot of the Apps for each of the store's, so subscribers see a change only with one.
  let read: PinnedItemsSnapshot<AppSummary> | null = null;
  let shown: PinnedAppsSnapshot | null = null;
  const getSnapshot = (): PinnedAppsSnapshot => {
    const current = store.getSnapshot();
    if (current !== read || shown === null) {
      read = current;
      shown = { apps: current.items ?? NO_APPS, loading: current.items === null, error: current.failed === true, pending: current.pending };
    }
    return shown;
  };
  return {
    subscribe: store.subscribe,
    getSnapshot,
    load: async () => {
      await store.refresh();
    },
    setAppPinned: (app, pinned) => store.setPinned(app, pinned, () => request(app.id, pinned)),
  };
}

export const pinnedAppsStore = createPinnedAppsStore();

export function usePinnedApps(): PinnedAppsSnapshot {
  return useSyncExternalStore(pinnedAppsStore.subscribe, pinnedAppsStore.getSnapshot);
}

export function setAppPinned(app: AppSummary, pinned: boolean): Promise<void> {
  return pinnedAppsStore.setAppPinned(app, pinned);
}
