// The main-navigation entries a member may pin to the sidebar, and the stored choice. The entries
// always show in catalogue order; the stored order does not matter.
import { getLocalStorage, setLocalStorageItem } from '../../platform/storage';

export const NAVIGATION_PINS_STORAGE_KEY = 'quarlent.sidebar-navigation-pins.v2';

export type PinnableNavId = 'apps' | 'scheduled' | 'connections';

export interface PinnableNavItem {
  id: PinnableNavId;
  route: string;
  labelKey: `shell.nav.${PinnableNavId}`;
}

export const PINNABLE_NAV_ITEMS: readonly PinnableNavItem[] = [
  { id: 'apps', route: '/apps', labelKey: 'shell.nav.apps' },
  { id: 'scheduled', route: '/scheduled', labelKey: 'shell.nav.scheduled' },
  { id: 'connections', route: '/connections', labelKey: 'shell.nav.connections' },
];

function isPinnableNavId(value: unknown): value is PinnableNavId {
  return PINNABLE_NAV_ITEMS.some((item) => item.id === value);
}

/** The stored pins: known ids only; nothing for a missing, unreadable or non-list value. */
export function readNavigationPins(storage: Storage | null = getLocalStorage()): PinnableNavId[] {
  try {
    const raw = storage?.getItem(NAVIGATION_PINS_STORAGE_KEY);
    if (raw == null) return [];
    const value: unknown = JSON.parse(raw);
    return Array.isArray(value) ? value.filter(isPinnableNavId) : [];
  } catch {
    return [];
  }
}

/** Appends an id that is not pinned, removes one that is. */
export function toggledNavigationPins(pins: readonly PinnableNavId[], id: PinnableNavId): PinnableNavId[] {
  return pins.includes(id) ? pins.filter((pin) => pin !== id) : [...pins, id];
}

export function writeNavigationPins(pins: readonly PinnableNavId[]): void {
  setLocalStorageItem(NAVIGATION_PINS_STORAGE_KEY, JSON.stringify(pins));
}

/** The pinned entries in catalogue order. */
export function pinnedNavigationItems(pins: readonly PinnableNavId[]): PinnableNavItem[] {
  return PINNABLE_NAV_ITEMS.filter((item) => pins.includes(item.id));
}

/** A route is current on its own path and on any path below it. */
export function isRouteCurrent(pathname: string, route: string): boolean {
  const path = pathname.toLowerCase();
  return path === route || path.startsWith(`${route}/`);
}
