// The project's inventories of the surface kinds that have one: the lists the picker and the "Open
// tab" menu offer, one entry each of one `useResources` view under the kinds' keys (the sidebar's
// tree reads the same keys, so the two share one list). Each list shows from the resource cache at
// once and is read again as its kind says ("always-read" lists on every view, shown as loading while
// a dropped list is read again; "reuse-fresh" lists only once stale, on window focus and on retry,
// the last list showing meanwhile). Lists of one retry group reload together, on a retry, on their
// change events and when the project changes; only the latest read of a list shows. A failure keeps
// the items shown (a kind may keep what loaded of a partial failure).
import { useCallback, useEffect, useMemo } from 'react';
import {
  followPageReloads,
  invalidateCachedResource,
  invalidateOncePer,
  RESOURCE_STALE_TIME_MS,
  useResources,
  type ResourceEntryState,
  type ResourceListEntry,
} from '../../platform/cache';
import { onWindowEvent } from '../../platform/events';
import { fieldsOf } from '../../platform/records';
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

/** The cache keys of the kinds' lists of the project, by kind. */
function keysOf(kinds: readonly AnySurfaceKind[], projectId: string): Map<string, string> {
  return new Map(kinds.flatMap((definition) => (definition.inventory === undefined ? [] : [[definition.kind, definition.inventory.key(projectId)]])));
}

/** What a list's state shows: its items, or what loaded of a partial failure with its message. */
function inventoryOf(definition: AnySurfaceKind, state: ResourceEntryState<unknown> | undefined): SurfaceInventory {
  if (state === undefined) return LOADING_WITHOUT_ITEMS;
  const items = (state.value as readonly unknown[] | undefined) ?? null;
  if (state.status !== 'error') return { status: state.status, items };
  const partial = definition.inventory?.partial?.(state.failure) ?? null;
  return partial === null ? { status: 'error', items } : { status: 'error', items: partial.items, message: partial.message };
}

export function useSurfaceInventories(projectId: string, kinds: SurfaceKindRegistry): SurfaceInventories {
  const listed = useMemo(() => inventoryKinds(kinds), [kinds]);
  const keys = useMemo(() => keysOf(listed, projectId), [listed, projectId]);
  const entries = useMemo(
    () =>
      listed.flatMap((definition): ResourceListEntry<unknown[]>[] => {
        const { inventory } = definition;
        if (inventory === undefined) return [];
        const reused = reusesFresh(definition);
        return [
          {
            key: inventory.key(projectId),
            load: () => inventory.load(projectId),
            staleTimeMs: RESOURCE_STALE_TIME_MS,
            revalidate: !reused,
            whileReading: reused ? 'kept' : 'loading',
          },
        ];
      }),
    [listed, projectId],
  );
  const view = useResources(entries);
  const { reload } = view;

  /** Reads the lists of one retry group anew. */
  const reloadGroup = useCallback(
    (group: string) => reload(listed.filter((definition) => retryGroup(definition) === group).flatMap((definition) => keys.get(definition.kind) ?? [])),
    [listed, keys, reload],
  );

  const retry = useCallback(
    (retried?: readonly string[]) => {
      const groups = new Set(listed.filter((definition) => retried === undefined || retried.includes(definition.kind)).map(retryGroup));
      for (const group of groups) {
        // A list reused while fresh is dropped first, so the retry reads it.
        for (const definition of listed) {
          const key = keys.get(definition.kind);
          if (retryGroup(definition) === group && reusesFresh(definition) && key !== undefined) invalidateCachedResource(key);
        }
        reloadGroup(group);
      }
    },
    [listed, keys, reloadGroup],
  );

  useEffect(() => {
    const stops = listed.flatMap((definition) => {
      const change = definition.inventory?.changedBy;
      const key = keys.get(definition.kind);
      if (change === undefined || key === undefined) return [];
      return [
        onWindowEvent(change.event, (event: Event) => {
          const { projectId: changed } = fieldsOf((event as CustomEvent<unknown>).detail);
          const concerns = changed === projectId || (change.emptyMeansEveryProject === true && changed === '');
          if (!concerns) return;
          invalidateOncePer(key, event);
          reloadGroup(retryGroup(definition));
        }),
      ];
    });
    const focusGroups = [...new Set(listed.filter(reusesFresh).map(retryGroup))];
    if (focusGroups.length > 0) {
      stops.push(
        followPageReloads({
          focus: () => {
            for (const group of focusGroups) reloadGroup(group);
          },
        }),
      );
    }
    return () => {
      for (const stop of stops) stop();
    };
  }, [listed, keys, projectId, reloadGroup]);

  const byKind = useMemo(() => {
    const states = new Map(view.entries.map((state) => [state.key, state]));
    const views = new Map<string, SurfaceInventoryView>();
    for (const definition of listed) {
      const key = keys.get(definition.kind);
      const list = inventoryOf(definition, key === undefined ? undefined : states.get(key));
      const entriesOfList = (list.items ?? []).flatMap((item) => {
        const entry = definition.inventory?.entry(item) ?? null;
        return entry === null ? [] : [entry];
      });
      views.set(definition.kind, { ...list, entries: entriesOfList });
    }
    return views;
  }, [listed, keys, view.entries]);
  return { byKind, retry };
}
