// The loaded activity log of the current filters: the first page on every filter change, further
// pages appended on "Load more", a retry from the last cursor, and every answer for filters that
// are no longer current dropped.
import { useEffect, useState, useSyncExternalStore } from 'react';
import { apiErrorInfoOf, type ApiErrorInfo } from '../../platform';
import { fetchActivityPage, type ActivityPage, type OrganizationActivityEvent } from './activityClient';
import { activityFiltersQuery, type ActivityFilters } from './activityFilters';

export interface ActivityLogState {
  /** The events loaded so far; null before the first page has come. */
  items: readonly OrganizationActivityEvent[] | null;
  nextCursor: string | null;
  loadingMore: boolean;
  error: ApiErrorInfo | null;
}

export type FetchActivityPage = (filters: ActivityFilters, cursor: string | null, signal: AbortSignal) => Promise<ActivityPage>;

const EMPTY: ActivityLogState = { items: null, nextCursor: null, loadingMore: false, error: null };

export class ActivityLogStore {
  private state: ActivityLogState = EMPTY;
  private filters: ActivityFilters | null = null;
  private filtersKey: string | null = null;
  private request: AbortController | null = null;
  private readonly listeners = new Set<() => void>();

  constructor(private readonly fetchPage: FetchActivityPage = fetchActivityPage) {}

  readonly subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  };

  readonly snapshot = (): ActivityLogState => this.state;

  /** Shows the log of these filters: nothing changes when they are the current ones. */
  show(filters: ActivityFilters): void {
    const key = activityFiltersQuery(filters).toString();
    if (key === this.filtersKey) return;
    this.filters = filters;
    this.filtersKey = key;
    this.set(EMPTY);
    this.load(null);
  }

  loadMore(): void {
    if (this.state.loadingMore || this.state.nextCursor === null) return;
    this.load(this.state.nextCursor);
  }

  /** Loads again from the last cursor, or the first page when nothing is loaded. */
  retry(): void {
    this.load(this.state.items === null ? null : this.state.nextCursor);
  }

  /** Drops whatever is still on its way. */
  stop(): void {
    this.request?.abort();
    this.request = null;
    this.filtersKey = null;
  }

  private load(cursor: string | null): void {
    const filters = this.filters;
    const key = this.filtersKey;
    if (filters === null || key === null) return;
    this.request?.abort();
    const request = new AbortController();
    this.request = request;
    this.set({ ...this.state, error: null, loadingMore: cursor !== null });
    this.fetchPage(filters, cursor, request.signal).then(
      (page) => {
        if (request.signal.aborted || key !== this.filtersKey) return;
        const items = cursor === null || this.state.items === null ? page.items : [...this.state.items, ...page.items];
        this.set({ items, nextCursor: page.nextCursor, loadingMore: false, error: null });
      },
      (error: unknown) => {
        if (request.signal.aborted || key !== this.filtersKey) return;
        this.set({ ...this.state, loadingMore: false, error: apiErrorInfoOf(error) });
      },
    );
  }

  private set(state: ActivityLogState): void {
    this.state = state;
    for (const listener of this.listeners) listener();
  }
}

export interface ActivityLog extends ActivityLogState {
  loadMore: () => void;
  retry: () => void;
}

/** The log of the filters for an admin (null filters load nothing); answers for old filters are dropped. */
export function useActivityLog(filters: ActivityFilters | null): ActivityLog {
  const [store] = useState(() => new ActivityLogStore());
  const state = useSyncExternalStore(store.subscribe, store.snapshot);
  useEffect(() => {
    if (filters === null) return;
    store.show(filters);
  }, [store, filters]);
  useEffect(() => () => store.stop(), [store]);
  return { ...state, loadMore: () => store.loadMore(), retry: () => store.retry() };
}
