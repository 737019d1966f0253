// The project's inventories of the surface kinds that have one: the lists the picker and the "Open
// tab" menu offer. Each list shows from the resource cache at once and is read again as its kind
// says ("always-read" lists on every view, "reuse-fresh" lists only once stale, on window focus and
// on retry). Lists of one retry group reload together, on a retry, on their change events and when
// the project changes; a reload drops the loads in flight of its group, whose answers never show.
// A failure keeps the items shown (a kind may keep what loaded of a partial failure).
import { useCallback, useEffect, useMemo, useState } from 'react';
import {
  createLatestLoad,
  fieldsOf,
  followPageReloads,
  RESOURCE_STALE_TIME_MS,
  invalidateCachedResource,
  invalidateOncePer,
  loadCachedResource,
  onWindowEvent,
  peekCachedResource,
  type LatestLoad,
} from '../../platform';
import type { AnySurfaceKind, SurfaceInventoryEntry, SurfaceKindRegistry } from './surfaceKinds';

export type InventoryStatus = 'loading' | 'ready' | 'error';

export interface SurfaceInventory {
  status: InventoryStatus;
  items: readonly unknown[] | null;
  /** What loaded of a partial failure says. */
  message?: string;
}

/** An inventory with the entries its kind offers. */
export interface SurfaceInventoryView extends SurfaceInventory {
  entries: readonly SurfaceInventoryEntry[];
}

export interface SurfaceInventories {
  /** By kind, for the kinds that have an inventory. */
  byKind: ReadonlyMap<string, SurfaceInventoryView>;
  /** Reloads the retry groups of the kinds; without kinds, every list. */
  retry: (kinds?: readonly string[]) => void;
}

type Lists = Readonly<Record<string, SurfaceInventory>>;

const LOADING_WITHOUT_ITEMS: SurfaceInventory = Object.freeze({ status: 'loading', items: null });

function retryGroup(definition: AnySurfaceKind): string {
  return definition.inventory?.retryGroup ?? definition.kind;
}

function reusesFresh(definition: AnySurfaceKind): boolean {
  return definition.inventory?.freshness === 'reuse-fresh';
}

function inventoryKinds(kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  return kinds.list.filter((definition) => definition.inventory !== undefined);
}

function cachedList(definition: AnySurfaceKind, projectId: string): SurfaceInventory {
  const cached = definition.inventory === undefined ? undefined : peekCachedResource<unknown[]>(definition.inventory.key(projectId));
  return cached === undefined ? LOADING_WITHOUT_ITEMS : { status: 'ready', items: cached };
}

function cachedLists(kinds: SurfaceKindRegistry, projectId: string): Lists {
  return Object.fromEntries(inventoryKinds(kinds).map((definition) => [definition.kind, cachedList(definition, projectId)]));
}

/** What a reload shows until the answer: the cached list, else (reused lists) a ready list as it was, else loading with the items. */
function reloadingList(definition: AnySurfaceKind, projectId: string, previous: SurfaceInventory | undefined): SurfaceInventory {
  const cached = cachedList(definition, projectId);
  if (cached.status === 'ready') return cached;
  if (reusesFresh(definition) && previous?.status === 'ready') return previous;
  return { status: 'loading', items: previous?.items ?? null };
}

/** What a failed load leaves: the items shown, or what loaded of a partial failure with its message. */
function failedList(definition: AnySurfaceKind, previous: SurfaceInventory | undefined, error: unknown): SurfaceInventory {
  const partial = definition.inventory?.partial?.(error) ?? null;
  if (partial !== null) return { status: 'error', items: partial.items, message: partial.message };
  return { status: 'error', items: previous?.items ?? null };
}

interface Shown {
  projectId: string;
  lists: Lists;
}

type SetShown = (next: (previous: Shown) => Shown) => void;

/**
 * One latest load per inventory of the project: reloading a list drops its load in flight, whose
 * answer then counts for nothing.
 */
function inventoryLoads(kinds: SurfaceKindRegistry, projectId: string, setShown: SetShown): ReadonlyMap<string, LatestLoad> {
  const loads = new Map<string, LatestLoad>();
  for (const definition of inventoryKinds(kinds)) {
    const { inventory } = definition;
    if (inventory === undefined) continue;
    const update = (next: (previous: SurfaceInventory | undefined) => SurfaceInventory) => {
      setShown((previous) => {
        const lists = previous.projectId === projectId ? previous.lists : cachedLists(kinds, projectId);
        return { projectId, lists: { ...lists, [definition.kind]: next(lists[definition.kind]) } };
      });
    };
    const load = () => loadCachedResource(inventory.key(projectId), () => inventory.load(projectId), { staleTimeMs: RESOURCE_STALE_TIME_MS, revalidate: !reusesFresh(definition) });
    loads.set(
      definition.kind,
      createLatestLoad<unknown[]>({
        load,
        take: (items) => update(() => ({ status: 'ready', items })),
        fail: (error) => update((previous) => failedList(definition, previous, error)),
      }),
    );
  }
  return loads;
}

export function useSurfaceInventories(projectId: string, kinds: SurfaceKindRegistry): SurfaceInventories {
  const [shown, setShown] = useState<Shown>(() => ({ projectId, lists: cachedLists(kinds, projectId) }));
  const loads = useMemo(() => inventoryLoads(kinds, projectId, setShown), [kinds, projectId]);
  // The loads of a project left, or of a view gone, count for nothing.
  useEffect(
    () => () => {
      for (const latest of loads.values()) latest.drop();
    },
    [loads],
  );

  /** Reads the lists of one retry group anew (every list without one). */
  const load = useCallback(
    (group: string | null) => {
      for (const definition of inventoryKinds(kinds)) {
        if (group !== null && retryGroup(definition) !== group) continue;
        const latest = loads.get(definition.kind);
        latest?.drop();
        void latest?.run();
      }
    },
    [kinds, loads],
  );

  useEffect(() => {
    load(null);
  }, [load]);

  /** A new generation of the group: each list shows what a reload shows, then is read. */
  const reload = useCallback(
    (group: string) => {
      setShown((previous) => {
        if (previous.projectId !== projectId) return { projectId, lists: cachedLists(kinds, projectId) };
        const lists: Record<string, SurfaceInventory> = { ...previous.lists };
        for (const definition of inventoryKinds(kinds)) {
          if (retryGroup(definition) === group) lists[definition.kind] = reloadingList(definition, projectId, previous.lists[definition.kind]);
        }
        return { projectId, lists };
      });
      load(group);
    },
    [kinds, projectId, load],
  );

  const retry = useCallback(
    (retried?: readonly string[]) => {
      const groups = new Set(
        inventoryKinds(kinds)
          .filter((definition) => retried === undefined || retried.includes(definition.kind))
          .map(retryGroup),
      );
      for (const group of groups) {
        // A list reused while fresh is dropped first, so the retry reads it.
        for (const definition of inventoryKinds(kinds)) {
          if (retryGroup(definition) === group && reusesFresh(definition) && definition.inventory !== undefined) {
            invalidateCachedResource(definition.inventory.key(projectId));
          }
        }
        reload(group);
      }
    },
    [kinds, projectId, reload],
  );

  useEffect(() => {
    const stops = inventoryKinds(kinds).flatMap((definition) => {
      const change = definition.inventory?.changedBy;
      if (change === undefined || definition.inventory === undefined) return [];
      const key = definition.inventory.key(projectId);
      return [
        onWindowEvent(change.event, (event: Event) => {
          const { projectId: changed } = fieldsOf((event as CustomEvent<unknown>).detail);
          const concerns = changed === projectId || (change.emptyMeansEveryProject === true && changed === '');
          if (!concerns) return;
          invalidateOncePer(key, event);
          reload(retryGroup(definition));
        }),
      ];
    });
    const focusGroups = [...new Set(inventoryKinds(kinds).filter(reusesFresh).map(retryGroup))];
    if (focusGroups.length > 0) {
      stops.push(
        followPageReloads({
          focus: () => {
            for (const group of focusGroups) reload(group);
          },
        }),
      );
    }
    return () => {
      for (const stop of stops) stop();
    };
  }, [kinds, projectId, reload]);

  // A project the hook has not caught up with yet shows only what the cache holds for it.
  const lists = shown.projectId === projectId ? shown.lists : cachedLists(kinds, projectId);
  const byKind = useMemo(() => {
    const views = new Map<string, SurfaceInventoryView>();
    for (const definition of inventoryKinds(kinds)) {
      const list = lists[definition.kind] ?? LOADING_WITHOUT_ITEMS;
      const entries = (list.items ?? []).flatMap((item) => {
        const entry = definition.inventory?.entry(item) ?? null;
        return entry === null ? [] : [entry];
      });
      views.set(definition.kind, { ...list, entries });
    }
    return views;
  }, [kinds, lists]);
  return { byKind, retry };
}
