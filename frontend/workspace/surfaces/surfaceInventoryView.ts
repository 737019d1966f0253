// What the contextual picker shows of the kinds' inventories, apart from React: its categories in
// their order, the results in the categories' order, which of them pass a category and a query,
// what an empty result list says, and which lists its Retry reloads.
import { matchesSearch } from '../../platform/ui';
import type { AnySurfaceKind, SurfaceInventoryEntry, SurfaceKindRegistry } from './surfaceKinds';
import type { InventoryStatus, SurfaceInventoryView } from './useSurfaceInventories';

/** "all", or a category's name. */
export type PickerFilter = string;

export interface PickerResult {
  /** The category's name. */
  category: string;
  definition: AnySurfaceKind;
  entry: SurfaceInventoryEntry;
}

/** The kinds the picker offers, in their categories' order. */
export function pickerKinds(kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  return kinds.list
    .filter((definition) => definition.picker !== undefined && definition.inventory !== undefined && definition.isOffered !== false)
    .sort((first, second) => (first.picker?.order ?? 0) - (second.picker?.order ?? 0));
}

/** The kinds the "Open tab" menu lists in submenus, in the picker's order where they have a category. */
export function menuKinds(kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  const ranked = kinds.list.filter((definition) => definition.menu !== undefined && definition.inventory !== undefined && definition.isOffered !== false);
  const rank = (definition: AnySurfaceKind) => definition.picker?.order ?? Number.MAX_SAFE_INTEGER;
  return ranked.sort((first, second) => rank(first) - rank(second));
}

/** Every result the inventories hold (whatever their state), in the picker's order. */
export function pickerResults(kinds: SurfaceKindRegistry, inventories: ReadonlyMap<string, SurfaceInventoryView>): PickerResult[] {
  return pickerKinds(kinds).flatMap((definition) =>
    (inventories.get(definition.kind)?.entries ?? []).map((entry) => ({ category: definition.picker?.category ?? definition.kind, definition, entry })),
  );
}

export function passingResults(results: readonly PickerResult[], filter: PickerFilter, query: string): PickerResult[] {
  return results.filter((result) => (filter === 'all' || result.category === filter) && matchesSearch(result.entry.searchText, query));
}

function kindsFor(filter: PickerFilter, kinds: SurfaceKindRegistry): AnySurfaceKind[] {
  return pickerKinds(kinds).filter((definition) => filter === 'all' || definition.picker?.category === filter);
}

/** What the picker shows when no result passes: a skeleton, the failure with its retry, or "No results.". */
export function emptyPickerState(filter: PickerFilter, kinds: SurfaceKindRegistry, inventories: ReadonlyMap<string, SurfaceInventoryView>): 'loading' | 'error' | 'none' {
  const statuses: InventoryStatus[] = kindsFor(filter, kinds).map((definition) => inventories.get(definition.kind)?.status ?? 'loading');
  if (statuses.includes('loading')) return 'loading';
  if (statuses.includes('error')) return 'error';
  return 'none';
}

/** The kinds whose lists the failure's Retry reloads: all of them for "All", else the category's. */
export function pickerRetryKinds(filter: PickerFilter, kinds: SurfaceKindRegistry): string[] {
  return kindsFor(filter, kinds).map((definition) => definition.kind);
}
