// The sidebar's Pinned list: the items of the pin sources' kinds, sessions and projects in one list
// whose order the member sets. The order is kept in the browser and reconciled with what is pinned
// only once every source is known, so a source that is still loading never loses its positions.
import { useCallback, useEffect, useMemo, useState } from 'react';
import { readPinnedOrder, reconcilePinnedOrder, sameOrder, writePinnedOrder } from './pinnedOrder';
import { defaultPinnedEntries, isPinnedListUnknown, type PinnedEntry, type PinnedSources } from './pinnedSources';

export type { PinnedEntry, PinnedSources } from './pinnedSources';

export interface PinnedList {
  unknown: boolean;
  /** The entries in the member's order. */
  entries: readonly PinnedEntry[];
  order: readonly string[];
  /** Shows an order without storing it (a drag in progress). */
  preview: (order: readonly string[]) => void;
  /** Shows and stores an order. */
  commit: (order: readonly string[]) => void;
}

interface OrderState {
  order: readonly string[];
  reconciledFor: string | null;
  store: boolean;
}

export function usePinnedList(sources: PinnedSources): PinnedList {
  const unknown = isPinnedListUnknown(sources);
  const defaults = useMemo(() => defaultPinnedEntries(sources), [sources]);
  const keys = useMemo(() => defaults.map((entry) => entry.key), [defaults]);
  const keysText = keys.join('\n');
  // The order shown; `reconciledFor` names the keys it was last reconciled with, and `store` asks
  // the effect below to keep it.
  const [state, setState] = useState<OrderState>(() => ({ order: readPinnedOrder(), reconciledFor: null, store: false }));
  if (!unknown && state.reconciledFor !== keysText) {
    const reconciled = reconcilePinnedOrder(state.order, keys);
    const changed = !sameOrder(reconciled, state.order);
    setState({ order: changed ? reconciled : state.order, reconciledFor: keysText, store: changed });
  }
  useEffect(() => {
    if (state.store) writePinnedOrder(state.order);
  }, [state]);

  const order = useMemo(() => reconcilePinnedOrder(state.order, keys), [state.order, keys]);
  const entries = useMemo(() => {
    const position = new Map(order.map((key, index) => [key, index]));
    return [...defaults].sort((a, b) => (position.get(a.key) ?? 0) - (position.get(b.key) ?? 0));
  }, [defaults, order]);
  const preview = useCallback((next: readonly string[]) => setState((current) => ({ ...current, order: reconcilePinnedOrder(next, keys), store: false })), [keys]);
  const commit = useCallback((next: readonly string[]) => setState((current) => ({ ...current, order: reconcilePinnedOrder(next, keys), store: true })), [keys]);
  return { unknown, entries, order, preview, commit };
}
