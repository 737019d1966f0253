// The order of the sidebar's Pinned list: kept in the browser as a list of entry keys ("<kind>:<id>":
// "chat:<id>", "project:<id>" and those of the pin sources' kinds), reconciled with what is pinned now so that new
// pins come first, and the moves of a keyboard reorder or of a pointer drag.
import { getLocalStorage, setLocalStorageItem } from '../../platform/storage';

export const PINNED_ORDER_STORAGE_KEY = 'quarlent.sidebar-pinned-order.v1';

/** The stored order: texts only; nothing for a missing, unreadable or non-list value. */
export function readPinnedOrder(storage: Storage | null = getLocalStorage()): string[] {
  try {
    const raw = storage?.getItem(PINNED_ORDER_STORAGE_KEY);
    if (raw == null) return [];
    const value: unknown = JSON.parse(raw);
    return Array.isArray(value) ? value.filter((key): key is string => typeof key === 'string') : [];
  } catch {
    return [];
  }
}

export function writePinnedOrder(order: readonly string[]): void {
  setLocalStorageItem(PINNED_ORDER_STORAGE_KEY, JSON.stringify(order));
}

/**
 * The keys of `current` missing from `stored` (in `current`'s order), then those of `stored` that
 * are still current (in `stored`'s order); duplicates of either are dropped.
 */
export function reconcilePinnedOrder(stored: readonly string[], current: readonly string[]): string[] {
  const currentSet = new Set(current);
  const kept = [...new Set(stored)].filter((key) => currentSet.has(key));
  const keptSet = new Set(kept);
  return [...[...currentSet].filter((key) => !keptSet.has(key)), ...kept];
}

export function sameOrder(left: readonly string[], right: readonly string[]): boolean {
  return left.length === right.length && left.every((key, index) => key === right[index]);
}

/** The order with `key` moved one place up (-1) or down (+1); null at either end or for an unknown key. */
export function movedByOne(order: readonly string[], key: string, step: -1 | 1): string[] | null {
  const from = order.indexOf(key);
  const to = from + step;
  if (from < 0 || to < 0 || to >= order.length) return null;
  const next = [...order];
  next.splice(from, 1);
  next.splice(to, 0, key);
  return next;
}

export interface RowBox {
  key: string;
  top: number;
  height: number;
}

/**
 * Where the dragged row goes for a pointer at `pointerY`: before the first other row (top to
 * bottom) whose vertical middle lies below the pointer, else after the last.
 */
export function orderForDrop(order: readonly string[], draggedKey: string, pointerY: number, boxes: readonly RowBox[]): string[] {
  const others = order.filter((key) => key !== draggedKey);
  const byKey = new Map(boxes.map((box) => [box.key, box]));
  const sorted = others.filter((key) => byKey.has(key)).sort((a, b) => (byKey.get(a)?.top ?? 0) - (byKey.get(b)?.top ?? 0));
  const before = sorted.find((key) => {
    const box = byKey.get(key);
    return box !== undefined && box.top + box.height / 2 > pointerY;
  });
  const index = before === undefined ? others.length : others.indexOf(before);
  return [...others.slice(0, index), draggedKey, ...others.slice(index)];
}

/**
 * The rows' places in `order`, worked out from their places in another order (`boxes`, top to
 * bottom): the rows follow each other from the first row's top, each with its own height, and the
 * space after the n-th row stays the space that followed the n-th row before. Keys without a box
 * are left out.
 */
export function rowPlaces(order: readonly string[], boxes: readonly RowBox[]): RowBox[] {
  const heights = new Map(boxes.map((box) => [box.key, box.height]));
  const places: RowBox[] = [];
  let top = boxes[0]?.top ?? 0;
  for (const key of order) {
    const height = heights.get(key);
    if (height === undefined) continue;
    places.push({ key, top, height });
    const index = places.length - 1;
    const current = boxes[index];
    const following = boxes[index + 1];
    const space = current !== undefined && following !== undefined ? following.top - current.top - current.height : 0;
    top += height + space;
  }
  return places;
}
