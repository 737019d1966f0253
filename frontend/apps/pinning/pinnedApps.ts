// The member's pinned Apps: one store for the page, loaded while someone subscribes and again on
// every window focus and Apps change. A pin change needs no reload: the App goes first (or leaves)
// as soon as the server accepted it, and a load that started before is ignored, so an older answer
// cannot bring back an unpinned App. An organization change starts afresh.
import { useSyncExternalStore } from 'react';
import { PROJECT_APPS_CHANGED_EVENT, apiRoute, createLatestLoad, followPageReloads, readList, requestApi, requestApiJson, sameRecords } from '../../platform';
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

const NO_IDS: ReadonlySet<string> = new Set();
const INITIAL: PinnedAppsSnapshot = { apps: [], loading: true, error: false, pending: NO_IDS };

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
  const listeners = new Set<() => void>();
  let snapshot = INITIAL;
  // The epoch of pin changes: a reset (an organization change, the last subscriber leaving) makes
  // the outcome of a pin change that began before count for nothing.
  let generation = 0;
  let detach: (() => void) | null = null;

  const publish = (next: PinnedAppsSnapshot) => {
    snapshot = next;
    for (const listener of [...listeners]) listener();
  };
  const withPending = (id: string, add: boolean) => {
    const pending = new Set(snapshot.pending);
    if (add) pending.add(id);
    else pending.delete(id);
    return pending;
  };

  // A newer load, a pin change and a reset each drop the answer of the load in progress.
  const latest = createLatestLoad({
    load: () => load(),
    take: (apps) => {
      // A reload on focus that brings the same Apps leaves the snapshot, so nothing is drawn again.
      if (!snapshot.loading && !snapshot.error && sameRecords(snapshot.apps, apps)) return;
      publish({ ...snapshot, apps, loading: false, error: false });
    },
    fail: () => publish({ ...snapshot, loading: false, error: true }),
  });
  const reload = async () => {
    latest.drop();
    await latest.run();
  };

  const reset = () => {
    latest.drop();
    generation++;
    publish(INITIAL);
  };

  const attach = () =>
    followPageReloads({
      focus: () => void reload(),
      events: [PROJECT_APPS_CHANGED_EVENT],
      changed: () => void reload(),
      organizationChanged: () => {
        reset();
        void reload();
      },
    });

  return {
    subscribe: (listener) => {
      listeners.add(listener);
      if (detach === null) {
        detach = attach();
        void reload();
      }
      return () => {
        listeners.delete(listener);
        if (listeners.size > 0 || detach === null) return;
        detach();
        detach = null;
        reset();
      };
    },
    getSnapshot: () => snapshot,
    load: reload,
    setAppPinned: async (app, pinned) => {
      if (snapshot.pending.has(app.id)) return;
      const mine = generation;
      publish({ ...snapshot, pending: withPending(app.id, true) });
      try {
        await request(app.id, pinned);
        if (mine !== generation) return;
        latest.drop();
        const others = snapshot.apps.filter((entry) => entry.id !== app.id);
        publish({ ...snapshot, apps: pinned ? [app, ...others] : others });
      } catch (failure) {
        if (mine === generation) throw failure;
      } finally {
        if (mine === generation) publish({ ...snapshot, pending: withPending(app.id, false) });
      }
    },
  };
}

export const pinnedAppsStore = createPinnedAppsStore();

export function usePinnedApps(): PinnedAppsSnapshot {
  return useSyncExternalStore(pinnedAppsStore.subscribe, pinnedAppsStore.getSnapshot);
}

export function setAppPinned(app: AppSummary, pinned: boolean): Promise<void> {
  return pinnedAppsStore.setAppPinned(app, pinned);
}
