// Paging the activity log: pages appended at their cursor, every filter change from the first page,
// answers for filters or an organization no longer shown dropped, and a retry of the page that
// failed.
import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiRequestError } from '../../platform/api';
import { clearResourceCache } from '../../platform/cache';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT } from '../../platform/events';
import type { ActivityPage, OrganizationActivityEvent } from './activityClient';
import { activityFiltersQuery, parseActivityFilters, type ActivityFilters } from './activityFilters';
import { useActivityLog } from './activityLog';

interface Call {
  query: string;
  cursor: string | null;
  signal: AbortSignal | undefined;
  resolve: (page: ActivityPage) => void;
  reject: (error: unknown) => void;
}

const calls = vi.hoisted((): Call[] => []);
vi.mock('./activityClient', async (importOriginal) => ({
  ...(await importOriginal<typeof import('./activityClient')>()),
  fetchActivityPage: (filters: ActivityFilters, cursor: string | null, signal?: AbortSignal) =>
    new Promise<ActivityPage>((resolve, reject) => {
      calls.push({ query: activityFiltersQuery(filters).toString(), cursor, signal, resolve, reject });
    }),
}));

const events = (...ids: string[]) => ids.map((id) => ({ id }) as OrganizationActivityEvent);
const filters = (query: string) => parseActivityFilters(new URLSearchParams(query));
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  calls.length = 0;
  clearResourceCache();
});
afterEach(() => {
  clearResourceCache();
});

function showLog(query = '') {
  const view = renderHook(({ shown }: { shown: ActivityFilters }) => useActivityLog(shown), { initialProps: { shown: filters(query) } });
  const ids = () => view.result.current.items?.map((event) => event.id) ?? null;
  const show = (next: string) => view.rerender({ shown: filters(next) });
  /** Answers the call (the last one by default) and lets the view take it. */
  const answer = async (page: ActivityPage, call = calls.at(-1)) => {
    await act(async () => {
      call?.resolve(page);
      await settle();
    });
  };
  const fail = async (error: unknown, call = calls.at(-1)) => {
    await act(async () => {
      call?.reject(error);
      await settle();
    });
  };
  return { view, ids, show, answer, fail };
}

/** The log of no filters with its first page "a", "b" shown, and more after "c1". */
async function firstPageShown() {
  const log = showLog();
  await waitFor(() => expect(calls).toHaveLength(1));
  await log.answer({ items: events('a', 'b'), nextCursor: 'c1' });
  expect(log.ids()).toEqual(['a', 'b']);
  return log;
}

describe('the activity log', () => {
  it('appends each further page at its cursor, one request at a time, up to the end', async () => {
    const { view, ids, answer } = await firstPageShown();
    act(() => {
      view.result.current.loadMore();
      view.result.current.loadMore();
    });
    expect(view.result.current.loadingMore).toBe(true);
    expect(calls.map((call) => call.cursor)).toEqual([null, 'c1']);
    await answer({ items: events('c'), nextCursor: null });
    expect(ids()).toEqual(['a', 'b', 'c']);
    expect(view.result.current).toMatchObject({ nextCursor: null, loadingMore: false, error: null });
    act(() => view.result.current.loadMore());
    expect(calls).toHaveLength(2);
  });

  it('starts a filter change from the first page and drops the answers of the filters left', async () => {
    const { view, ids, show, answer } = await firstPageShown();
    act(() => view.result.current.loadMore());
    const further = calls[1];
    show('actorType=agent');
    expect(view.result.current.items).toBeNull();
    await waitFor(() => expect(calls).toHaveLength(3));
    expect(calls[2]).toMatchObject({ query: 'actorType=agent', cursor: null });
    expect(further?.signal?.aborted).toBe(true);
    await answer({ items: events('late'), nextCursor: 'c2' }, further);
    expect(view.result.current).toMatchObject({ items: null, loadingMore: false });

    const agent = calls[2];
    show('actorType=user');
    await waitFor(() => expect(calls).toHaveLength(4));
    await answer({ items: events('agent'), nextCursor: null }, agent);
    expect(view.result.current.items).toBeNull();
    await answer({ items: events('user'), nextCursor: null });
    expect(ids()).toEqual(['user']);
  });

  it('does not load again for the same filters, and shows filters seen before from their first page', async () => {
    const { view, ids, show, answer } = await firstPageShown();
    show('');
    expect(calls).toHaveLength(1);
    act(() => view.result.current.loadMore());
    await answer({ items: events('c'), nextCursor: 'c2' });
    expect(ids()).toEqual(['a', 'b', 'c']);

    show('actorType=agent');
    await waitFor(() => expect(calls).toHaveLength(3));
    await answer({ items: events('agent'), nextCursor: null });
    show('');
    // Not the three events loaded before: the first page, asked anew.
    expect(view.result.current.items).toBeNull();
    await waitFor(() => expect(calls).toHaveLength(4));
    expect(calls[3]).toMatchObject({ query: '', cursor: null });
    await answer({ items: events('new', 'a'), nextCursor: 'c3' });
    expect(ids()).toEqual(['new', 'a']);
  });

  it('keeps the pages when a further page fails, and retries it at the same cursor', async () => {
    const { view, ids, answer, fail } = await firstPageShown();
    act(() => view.result.current.loadMore());
    await fail(new ApiRequestError({ code: 'ORG_ACTIVITY_INVALID_FILTER', params: {} }));
    expect(ids()).toEqual(['a', 'b']);
    expect(view.result.current).toMatchObject({ error: { code: 'ORG_ACTIVITY_INVALID_FILTER' }, nextCursor: 'c1', loadingMore: false });
    act(() => view.result.current.retry());
    expect(view.result.current).toMatchObject({ error: null, loadingMore: true });
    expect(calls.map((call) => call.cursor)).toEqual([null, 'c1', 'c1']);
    await answer({ items: events('c'), nextCursor: null });
    expect(ids()).toEqual(['a', 'b', 'c']);
  });

  it('retries the first page when it failed, showing it as loading meanwhile', async () => {
    const { view, fail } = showLog();
    await waitFor(() => expect(calls).toHaveLength(1));
    await fail(new TypeError('offline'));
    expect(view.result.current).toMatchObject({ items: null, error: { code: 'UNKNOWN' } });
    act(() => view.result.current.retry());
    await waitFor(() => expect(calls).toHaveLength(2));
    expect(calls[1]?.cursor).toBeNull();
    expect(view.result.current).toMatchObject({ items: null, error: null });
  });

  it('shows nothing of the previous organization and drops its further page when the organization changes', async () => {
    const { view, ids, answer } = await firstPageShown();
    act(() => view.result.current.loadMore());
    const further = calls[1];
    act(() => {
      // As start-up's listener does first: the cache holds nothing of the previous organization.
      clearResourceCache();
      dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    });
    expect(view.result.current).toMatchObject({ items: null, loadingMore: false });
    await waitFor(() => expect(calls).toHaveLength(3));
    expect(calls[2]?.cursor).toBeNull();
    expect(further?.signal?.aborted).toBe(true);
    await answer({ items: events('old'), nextCursor: null }, further);
    await answer({ items: events('other'), nextCursor: null });
    expect(ids()).toEqual(['other']);
  });
});
