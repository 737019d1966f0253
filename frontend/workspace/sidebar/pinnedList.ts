// The sidebar's Pinned list: pinned Apps, sessions, automations and projects in one list whose
// order the member sets. The order is kept in the browser and reconciled with what is pinned only
// once every source is known, so a source that is still loading never loses its positions.
import { useCallback, useEffect, useMemo, useState } from 'react';
import type { AppSummary } from '../../apps/contracts';
import type { ShownPinnedAutomation } from '../../automations/contracts';
import type { Chat } from '../../chat/contracts';
import type { Project } from '../projects/projectRecords';
import { readPinnedOrder, reconcilePinnedOrder, sameOrder, writePinnedOrder } from './pinnedOrder';

export type PinnedEntry =
  | { key: string; kind: 'app'; name: string; record: AppSummary }
  | { key: string; kind: 'chat'; name: string; record: Chat }
  | { key: string; kind: 'automation'; name: string; record: ShownPinnedAutomation }
  | { key: string; kind: 'project'; name: string; record: Project };

export interface PinnedSources {
  apps: readonly AppSummary[];
  appsLoading: boolean;
  /** null until the pinned sessions first loaded. */
  chats: readonly Chat[] | null;
  /** null while unknown (never loaded, or the projects list is unknown). */
  automations: readonly ShownPinnedAutomation[] | null;
  /** null until the projects list first loaded. */
  projects: readonly Project[] | null;
  projectsLoading: boolean;
}

/** Whether some source is still unknown (the list then shows its loading placeholder). */
export function isPinnedListUnknown(sources: PinnedSources): boolean {
  return sources.appsLoading || sources.chats === null || sources.automations === null || (sources.projects === null && sources.projectsLoading);
}

/** The entries in the default order: Apps, sessions, automations, then projects. */
export function defaultPinnedEntries(sources: PinnedSources): PinnedEntry[] {
  return [
    ...sources.apps.map((record): PinnedEntry => ({ key: `app:${record.id}`, kind: 'app', name: record.name, record })),
    ...(sources.chats ?? []).map((record): PinnedEntry => ({ key: `chat:${record.id}`, kind: 'chat', name: record.title ?? '', record })),
    ...(sources.automations ?? []).map((record): PinnedEntry => ({ key: `automation:${record.id}`, kind: 'automation', name: record.name, record })),
    ...(sources.projects ?? [])
      .filter((project) => project.pinnedAt !== null)
      .map((record): PinnedEntry => ({ key: `project:${record.id}`, kind: 'project', name: record.name, record })),
  ];
}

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
