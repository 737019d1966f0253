// Paging the activity log: pages appended, answers for old filters dropped, a retry from the last
// cursor after a failed "Load more".
import { describe, expect, it } from 'vitest';
import { ApiRequestError } from '../../platform';
import type { ActivityPage, OrganizationActivityEvent } from './activityClient';
import { parseActivityFilters, type ActivityFilters } from './activityFilters';
import { ActivityLogStore } from './activityLogStore';

interface Call {
  filters: ActivityFilters;
  cursor: string | null;
  resolve: (page: ActivityPage) => void;
  reject: (error: unknown) => void;
}

function world() {
  const calls: Call[] = [];
  const store = new ActivityLogStore(
    (filters, cursor) =>
      new Promise<ActivityPage>((resolve, reject) => {
        calls.push({ filters, cursor, resolve, reject });
      }),
  );
  return { store, calls };
}

const events = (...ids: string[]) => ids.map((id) => ({ id }) as OrganizationActivityEvent);
const ids = (store: ActivityLogStore) => store.snapshot().items?.map((event) => event.id) ?? null;
const filters = (query: string) => parseActivityFilters(new URLSearchParams(query));
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('the activity log store', () => {
  it('appends each further page and takes its cursor', async () => {
    const { store, calls } = world();
    store.show(filters(''));
    calls[0]?.resolve({ items: events('a', 'b'), nextCursor: 'c1' });
    await settle();
    store.loadMore();
    expect(store.snapshot().loadingMore).toBe(true);
    store.loadMore();
    expect(calls.map((call) => call.cursor)).toEqual([null, 'c1']);
    calls[1]?.resolve({ items: events('c'), nextCursor: null });
    await settle();
    expect(ids(store)).toEqual(['a', 'b', 'c']);
    expect(store.snapshot()).toMatchObject({ nextCursor: null, loadingMore: false });
  });

  it('drops a first page and a further page that come for filters no longer current', async () => {
    const { store, calls } = world();
    store.show(filters(''));
    calls[0]?.resolve({ items: events('a'), nextCursor: 'c1' });
    await settle();
    store.loadMore();
    store.show(filters('actorType=agent'));
    expect(store.snapshot().items).toBeNull();
    calls[1]?.resolve({ items: events('late'), nextCursor: 'c2' });
    await settle();
    expect(store.snapshot().items).toBeNull();
    store.show(filters('actorType=user'));
    calls[2]?.resolve({ items: events('agent'), nextCursor: null });
    calls[3]?.resolve({ items: events('user'), nextCursor: null });
    await settle();
    expect(ids(store)).toEqual(['user']);
  });

  it('does not load again for the same filters', () => {
    const { store, calls } = world();
    store.show(filters('from=2025-03-01'));
    store.show(filters('from=2025-03-01'));
    expect(calls).toHaveLength(1);
  });

  it('keeps what was loaded when "Load more" fails, and retries from the last cursor', async () => {
    const { store, calls } = world();
    store.show(filters(''));
    calls[0]?.resolve({ items: events('a'), nextCursor: 'c1' });
    await settle();
    store.loadMore();
    calls[1]?.reject(new ApiRequestError({ code: 'ORG_ACTIVITY_INVALID_FILTER', params: {} }));
    await settle();
    expect(ids(store)).toEqual(['a']);
    expect(store.snapshot().error?.code).toBe('ORG_ACTIVITY_INVALID_FILTER');
    store.retry();
    expect(store.snapshot().error).toBeNull();
    expect(calls[2]?.cursor).toBe('c1');
    calls[2]?.resolve({ items: events('b'), nextCursor: null });
    await settle();
    expect(ids(store)).toEqual(['a', 'b']);
  });

  it('retries the first page when it failed', async () => {
    const { store, calls } = world();
    store.show(filters(''));
    calls[0]?.reject(new TypeError('offline'));
    await settle();
    expect(store.snapshot()).toMatchObject({ items: null, error: { code: 'UNKNOWN' } });
    store.retry();
    expect(calls[1]?.cursor).toBeNull();
  });
});
