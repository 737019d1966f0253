// A page-wide cache of one catalogue that composers read: it counts as stale without a load time or
// when its load is older than the time to live, at the moment a reader renders (there is no timer).
// One load runs at a time; a refresh drops the load in progress so that its answer never lands,
// keeps what is shown and loads again at once when anyone reads.
import { useEffect, useSyncExternalStore } from 'react';
import { createLatestLoad } from '../../platform/cache';

export interface CachedCatalogState<Value> {
  value: Value;
  /** When the last load succeeded (milliseconds), or null before any or after a refresh. */
  loadedAt: number | null;
}

export interface CachedCatalog<Value> {
  getState: () => CachedCatalogState<Value>;
  subscribe: (listener: () => void) => () => void;
  /** Joins the running load or starts one; resolves when it ends (failures leave the state as it was). */
  load: () => Promise<void>;
  refresh: () => void;
  isStale: (now?: number) => boolean;
  /** Back to the empty state with nothing running (tests, a new user). */
  reset: () => void;
}

export interface CachedCatalogOptions<Value> {
  empty: Value;
  ttlMs: number;
  /** Reads the catalogue; `previous` is what the cache holds, for a load that keeps part of it. */
  fetch: (previous: Value) => Promise<Value>;
  now?: () => number;
}

export function createCachedCatalog<Value>({ empty, ttlMs, fetch, now = () => Date.now() }: CachedCatalogOptions<Value>): CachedCatalog<Value> {
  let state: CachedCatalogState<Value> = { value: empty, loadedAt: null };
  const listeners = new Set<() => void>();
  const tell = () => {
    for (const listener of [...listeners]) listener();
  };

  // A failure leaves the state as it was.
  const latest = createLatestLoad<Value>({
    load: () => fetch(state.value),
    take: (value) => {
      state = { value, loadedAt: now() };
      tell();
    },
  });
  const load = async (): Promise<void> => {
    await latest.run();
  };

  return {
    getState: () => state,
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    load,
    refresh() {
      latest.drop();
      state = { ...state, loadedAt: null };
      tell();
      if (listeners.size > 0) void load();
    },
    isStale: (at = now()) => state.loadedAt === null || at - state.loadedAt > ttlMs,
    reset() {
      latest.drop();
      state = { value: empty, loadedAt: null };
      tell();
    },
  };
}

/** Reads the cache and starts a load whenever a render finds it stale. */
export function useCachedCatalog<Value>(catalog: CachedCatalog<Value>): CachedCatalogState<Value> {
  const state = useSyncExternalStore(catalog.subscribe, catalog.getState, catalog.getState);
  const stale = catalog.isStale();
  useEffect(() => {
    if (stale) void catalog.load();
  });
  return state;
}
