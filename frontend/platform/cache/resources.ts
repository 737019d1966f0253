// A list of resources of varying length seen as one view: each entry is one cache key with its own
// load, and the view shows every entry's state at once. An entry the cache holds shows at once; the
// others load through the cache (so every view of a key shares one request). An entry that joins
// the list loads, one that leaves it is forgotten and its answer never shows, and only the latest
// load of an entry counts. One entry failing leaves the others as they are, and keeps what it
// showed. `reload` reads entries again through the cache (a fresh value answers without a
// request), `refresh` drops them first, `reloadStale` reads again only those that are no longer
// fresh or that the cache holds otherwise.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { cachedResourceStoredAt, invalidateCachedResource, isCachedResourceInvalidated, loadCachedResource, peekCachedResource, RESOURCE_STALE_TIME_MS } from './resourceCache';

export interface ResourceListEntry<Value> {
  /** The cache key of the entry; two entries of a list have two keys. */
  readonly key: string;
  readonly load: () => Promise<Value>;
  /** How long its cached value serves without a request. */
  readonly staleTimeMs?: number;
  /** Shows the cached value first and always reads it again. */
  readonly revalidate?: boolean;
  /**
   * What it shows while it is read again and the cache holds nothing for it: its last value as it
   * was ("kept", the default), or that value marked loading ("loading").
   */
  readonly whileReading?: 'kept' | 'loading';
}

export type ResourceEntryStatus = 'loading' | 'ready' | 'error';

export interface ResourceEntryState<Value> {
  readonly key: string;
  /** "loading" only while the entry has never been ready or failed since it last showed loading. */
  readonly status: ResourceEntryStatus;
  /** The last value it showed: kept while it reads again and after a failure. */
  readonly value: Value | undefined;
  /** The failure of the last finished load, null after a success. */
  readonly failure: unknown;
  /** When the cache stored the value shown, null without one. */
  readonly storedAt: number | null;
}

export interface ResourcesView<Value> {
  /** One state per entry, in the list's order. */
  readonly entries: readonly ResourceEntryState<Value>[];
  /** "loading" while some entry loads without a value, else "error" when some failed, else "ready". */
  readonly status: ResourceEntryStatus;
  /** Reads the entries of these keys again through the cache (every entry without keys). */
  readonly reload: (keys?: readonly string[]) => void;
  /** Drops the entries of these keys from the cache, then reads them (every entry without keys). */
  readonly refresh: (keys?: readonly string[]) => void;
  /** Reads again the entries that are not ready, are stale, were invalidated, or that the cache holds otherwise. */
  readonly reloadStale: () => void;
}

type States = Readonly<Record<string, ResourceEntryState<unknown>>>;

function cachedState(key: string): ResourceEntryState<unknown> {
  const value = peekCachedResource<unknown>(key);
  return value === undefined
    ? { key, status: 'loading', value: undefined, failure: null, storedAt: null }
    : { key, status: 'ready', value, failure: null, storedAt: cachedResourceStoredAt(key) ?? Date.now() };
}

/** The state that a new read shows until its answer: the cache's value, else the last one, as the entry keeps it. */
function readingState(entry: ResourceListEntry<unknown>, previous: ResourceEntryState<unknown> | undefined): ResourceEntryState<unknown> {
  const cached = cachedState(entry.key);
  if (cached.status === 'ready') return previous?.status === 'ready' && previous.value === cached.value ? previous : cached;
  if (previous === undefined) return cached;
  return previous.status === 'ready' && entry.whileReading !== 'loading' ? previous : { ...previous, status: 'loading' };
}

function isStale(state: ResourceEntryState<unknown>, staleTimeMs: number): boolean {
  return state.status !== 'ready' || state.storedAt === null || Date.now() - state.storedAt >= staleTimeMs;
}

export function useResources<Value>(list: readonly ResourceListEntry<Value>[]): ResourcesView<Value> {
  const keysId = list.map((entry) => entry.key).join('\n');
  const [states, setStates] = useState<States>(() => Object.fromEntries(list.map((entry) => [entry.key, cachedState(entry.key)])));
  // The list as last rendered, and each key's latest read: an older read's answer counts for nothing.
  const current = useRef({ list, states });
  const reads = useRef(new Map<string, number>());
  useEffect(() => {
    current.current = { list, states };
  });

  const read = useCallback((keys: readonly string[]) => {
    const entries = current.current.list.filter((entry) => keys.includes(entry.key));
    if (entries.length === 0) return;
    setStates((previous) => {
      const next: Record<string, ResourceEntryState<unknown>> = { ...previous };
      for (const entry of entries) next[entry.key] = readingState(entry, previous[entry.key]);
      return next;
    });
    for (const entry of entries) {
      const run = (reads.current.get(entry.key) ?? 0) + 1;
      reads.current.set(entry.key, run);
      const settle = (next: (previous: ResourceEntryState<unknown> | undefined) => ResourceEntryState<unknown>) => {
        if (reads.current.get(entry.key) !== run) return;
        setStates((previous) => (entry.key in previous ? { ...previous, [entry.key]: next(previous[entry.key]) } : previous));
      };
      loadCachedResource(entry.key, entry.load, { staleTimeMs: entry.staleTimeMs ?? RESOURCE_STALE_TIME_MS, revalidate: entry.revalidate === true }).then(
        (value) =>
          settle((previous) =>
            previous?.status === 'ready' && previous.value === value
              ? previous
              : { key: entry.key, status: 'ready', value, failure: null, storedAt: cachedResourceStoredAt(entry.key) ?? Date.now() },
          ),
        (failure: unknown) => settle((previous) => ({ key: entry.key, status: 'error', value: previous?.value, failure, storedAt: null })),
      );
    }
  }, []);

  // A new list keeps the states of its keys known already and starts the others from the cache;
  // the states of keys that left it are forgotten.
  const [listedKeys, setListedKeys] = useState(keysId);
  if (listedKeys !== keysId) {
    setListedKeys(keysId);
    const keys = keysId === '' ? [] : keysId.split('\n');
    setStates((previous) => Object.fromEntries(keys.map((key) => [key, previous[key] ?? cachedState(key)])));
  }

  // The list's entries read; the reads of keys that left it count for nothing.
  useEffect(() => {
    const keys = keysId === '' ? [] : keysId.split('\n');
    read(keys);
    const started = reads.current;
    return () => {
      for (const key of keys) started.set(key, (started.get(key) ?? 0) + 1);
    };
  }, [keysId, read]);

  const allKeys = useCallback((keys?: readonly string[]) => keys ?? current.current.list.map((entry) => entry.key), []);
  const reload = useCallback((keys?: readonly string[]) => read(allKeys(keys)), [read, allKeys]);
  const refresh = useCallback(
    (keys?: readonly string[]) => {
      const refreshed = allKeys(keys);
      for (const key of refreshed) invalidateCachedResource(key);
      read(refreshed);
    },
    [read, allKeys],
  );
  const reloadStale = useCallback(() => {
    const { list: entries, states: shown } = current.current;
    const stale = entries.filter((entry) => {
      const state = shown[entry.key];
      if (state === undefined || isStale(state, entry.staleTimeMs ?? RESOURCE_STALE_TIME_MS) || isCachedResourceInvalidated(entry.key)) return true;
      // A key the cache dropped for room keeps a fresh value fresh; another value held is news.
      const cached = peekCachedResource<unknown>(entry.key);
      return cached !== undefined && cached !== state.value;
    });
    read(stale.map((entry) => entry.key));
  }, [read]);

  // A render for a new list shows only what is known of its own keys, even before the effect.
  const entries = useMemo(
    () => keysId.split('\n').filter((key) => key !== '').map((key) => (states[key] ?? cachedState(key)) as ResourceEntryState<Value>),
    [keysId, states],
  );
  const status: ResourceEntryStatus = entries.some((entry) => entry.status === 'loading' && entry.value === undefined)
    ? 'loading'
    : entries.some((entry) => entry.status === 'error')
      ? 'error'
      : 'ready';
  return { entries, status, reload, refresh, reloadStale };
}
