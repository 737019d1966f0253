// The loaded activity log of the filters: a paged list whose arguments are the filters, so a filter
// change starts from the first page, an answer for filters no longer shown never lands, further
// pages are appended on "Load more", and a failed one is asked again at the same cursor.
import { type ApiErrorInfo } from '../../platform/api';
import { definePagedResource, usePagedResource } from '../../platform/cache';
import { fetchActivityPage, type OrganizationActivityEvent } from './activityClient';
import { activityFiltersQuery, type ActivityFilters } from './activityFilters';

/** The organization's log of one set of filters, read anew each time they are shown. */
export const ACTIVITY_LOG_RESOURCE = definePagedResource<ActivityFilters, OrganizationActivityEvent>({
  key: (filters) => `organization:activity:${activityFiltersQuery(filters).toString()}`,
  loadPage: (filters, cursor, signal) => fetchActivityPage(filters, cursor, signal),
  staleTimeMs: 0,
});

export interface ActivityLog {
  /** The events loaded so far; null while the first page loads or after it failed. */
  items: readonly OrganizationActivityEvent[] | null;
  nextCursor: string | null;
  loadingMore: boolean;
  /** Why the first page, or else the last further page, failed. */
  error: ApiErrorInfo | null;
  loadMore: () => void;
  /** Asks the failed page again: the first page, or the further one at the same cursor. */
  retry: () => void;
}

/** The log of the filters for an admin (null filters load nothing). */
export function useActivityLog(filters: ActivityFilters | null): ActivityLog {
  const { state, loadingMore, moreError, loadMore, reload } = usePagedResource(ACTIVITY_LOG_RESOURCE, filters, { startsUnknown: true });
  const firstError = state.status === 'error' ? state.error : state.status === 'ready' ? state.refreshError : null;
  // The pages show once the first page of these filters has answered, not while it is asked again.
  const list = state.status === 'ready' && !state.refreshing && firstError === null ? state.data : null;
  return {
    items: list?.items ?? null,
    nextCursor: list?.nextCursor ?? null,
    loadingMore,
    error: firstError ?? moreError,
    loadMore: () => void loadMore(),
    retry: () => void (firstError === null ? loadMore() : reload()),
  };
}
