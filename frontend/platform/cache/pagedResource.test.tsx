import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { ApiRequestError } from '../api/apiErrors';
import { CHATS_CHANGED_EVENT, dispatchWindowEvent } from '../events/windowEvents';
import { appendNewById, createMorePages, definePagedResource, rewritePagedList, usePagedResource, type PagedList } from './pagedResource';
import { clearResourceCache, peekCachedResource, writeCachedResource } from './resourceCache';

interface PageRequest {
  projectId: string;
  cursor: string | null;
  signal: AbortSignal;
  resolve: (page: PagedList<string>) => void;
  reject: (error: unknown) => void;
}

/** A paged list of a project's entries whose pages the test answers by hand. */
function scriptedPages() {
  const requests: PageRequest[] = [];
  const paged = definePagedResource<string, string>({
    key: (projectId) => `project:${projectId}:entries`,
    loadPage: (projectId, cursor, signal) =>
      new Promise((resolve, reject) => {
        requests.push({ projectId, cursor, signal, resolve, reject });
      }),
    staleTimeMs: 0,
    invalidatedBy: { events: [CHATS_CHANGED_EVENT] },
  });
  return { paged, requests };
}

const KEY = 'project:p1:entries';
const FIRST: PagedList<string> = { items: ['a', 'b'], nextCursor: 'c1' };
const RELOADED: PagedList<string> = { items: ['new', 'a', 'b'], nextCursor: 'c1' };
/** The page the server answers at each cursor. */
const PAGES: Record<string, PagedList<string>> = {
  c1: { items: ['c', 'd'], nextCursor: 'c2' },
  c2: { items: ['e'], nextCursor: null },
};

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));

beforeEach(() => {
  clearResourceCache();
});
afterEach(() => {
  clearResourceCache();
});

type Step = 'more' | 'answer' | 'fail' | 'reloadStarts' | 'reloadAnswers' | 'organizationChanges' | 'droppedAndLoadedAgain';

describe('further pages of a paged list', () => {
  // Each case starts from the first page in the cache, as a view holds it once loaded; "more" asks
  // for the page after the list the cache holds. A view drops the further page when a reload starts
  // ("reloadStarts"); the reload's answer replaces the list ("reloadAnswers"); an organization
  // change empties the cache first. The cache may drop the key for room and load the same
  // records again as a new object ("droppedAndLoadedAgain").
  const cases: {
    name: string;
    first?: PagedList<string>;
    steps: Step[];
    items: string[] | undefined;
    cursors: (string | null)[];
    aborted?: boolean[];
    failed?: boolean;
  }[] = [
    { name: 'appends the next page at the last cursor', steps: ['more', 'answer'], items: ['a', 'b', 'c', 'd'], cursors: ['c1'] },
    { name: 'goes on from the cursor of the page appended', steps: ['more', 'answer', 'more', 'answer'], items: ['a', 'b', 'c', 'd', 'e'], cursors: ['c1', 'c2'] },
    { name: 'sends one request for two load-mores at once', steps: ['more', 'more', 'answer'], items: ['a', 'b', 'c', 'd'], cursors: ['c1'] },
    {
      name: 'drops the page in flight when a reload starts, though it answers before the reload',
      steps: ['more', 'reloadStarts', 'answer', 'reloadAnswers'],
      items: ['new', 'a', 'b'],
      cursors: ['c1'],
      aborted: [true],
    },
    {
      name: 'leaves out a page whose list a reload replaced before it answered',
      steps: ['more', 'reloadAnswers', 'answer'],
      items: ['new', 'a', 'b'],
      cursors: ['c1'],
    },
    {
      name: 'appends to a list the cache dropped and loaded again with the same records',
      steps: ['more', 'droppedAndLoadedAgain', 'answer'],
      items: ['a', 'b', 'c', 'd'],
      cursors: ['c1'],
    },
    {
      name: 'leaves out a page of the previous organization',
      steps: ['more', 'organizationChanges', 'answer'],
      items: undefined,
      cursors: ['c1'],
      aborted: [true],
    },
    { name: 'keeps the pages shown when a page fails, and reports it', steps: ['more', 'fail'], items: ['a', 'b'], cursors: ['c1'], failed: true },
    {
      name: 'asks the failed page again at the same cursor',
      steps: ['more', 'fail', 'more', 'answer'],
      items: ['a', 'b', 'c', 'd'],
      cursors: ['c1', 'c1'],
    },
    { name: 'forgets a failed page when the list reloads', steps: ['more', 'fail', 'reloadStarts', 'reloadAnswers'], items: ['new', 'a', 'b'], cursors: ['c1'] },
    {
      name: 'asks nothing past the end',
      steps: ['more', 'answer', 'more', 'answer', 'more'],
      items: ['a', 'b', 'c', 'd', 'e'],
      cursors: ['c1', 'c2'],
    },
    { name: 'asks nothing after a first page without a next cursor', first: { items: ['a'], nextCursor: null }, steps: ['more'], items: ['a'], cursors: [] },
  ];

  it.each(cases)('$name', async ({ first = FIRST, steps, items, cursors, aborted, failed = false }) => {
    const { paged, requests } = scriptedPages();
    const more = createMorePages(paged);
    writeCachedResource(KEY, first);
    const asked: Promise<void>[] = [];
    for (const step of steps) {
      const last = requests.at(-1);
      if (step === 'more') asked.push(more.loadMore('p1', peekCachedResource<PagedList<string>>(KEY) ?? first));
      if (step === 'answer') last?.resolve(PAGES[last.cursor ?? '']!);
      if (step === 'fail') last?.reject(new ApiRequestError({ code: 'UNAVAILABLE' }));
      if (step === 'reloadStarts') more.drop();
      if (step === 'reloadAnswers') writeCachedResource(KEY, RELOADED);
      if (step === 'droppedAndLoadedAgain') {
        clearResourceCache();
        writeCachedResource(KEY, structuredClone(first));
      }
      if (step === 'organizationChanges') {
        clearResourceCache();
        more.drop();
      }
      await flush();
    }
    // Before waiting on the load-mores: a request too many is never answered.
    expect(requests.map((request) => request.cursor)).toEqual(cursors);
    await Promise.all(asked);
    expect(peekCachedResource<PagedList<string>>(KEY)?.items).toEqual(items);
    if (aborted) expect(requests.map((request) => request.signal.aborted)).toEqual(aborted);
    expect(more.state().loading).toBe(false);
    expect(more.state().error).toEqual(failed ? { code: 'UNAVAILABLE' } : null);
  });

  it('marks a page as loading while it is asked, and tells its listeners', async () => {
    const { paged, requests } = scriptedPages();
    const more = createMorePages(paged);
    writeCachedResource(KEY, FIRST);
    const seen: boolean[] = [];
    more.subscribe(() => seen.push(more.state().loading));
    const asked = more.loadMore('p1', FIRST);
    expect(more.state()).toEqual({ loading: true, error: null });
    requests[0]!.resolve(PAGES.c1!);
    await asked;
    expect(seen).toEqual([true, false]);
  });

  it('joins a page by the list\'s merge rule: a record added while paging shows once', async () => {
    interface Entry {
      id: string;
      name: string;
    }
    const requests: { cursor: string | null; resolve: (page: PagedList<Entry>) => void }[] = [];
    const paged = definePagedResource<string, Entry>({
      key: (projectId) => `project:${projectId}:entries`,
      loadPage: (_projectId, cursor) => new Promise((resolve) => requests.push({ cursor, resolve })),
      mergePage: appendNewById((entry) => entry.id),
    });
    const first: PagedList<Entry> = { items: [{ id: 'a', name: 'A' }, { id: 'b', name: 'B' }], nextCursor: 'c1' };
    writeCachedResource(KEY, first);
    const asked = createMorePages(paged).loadMore('p1', first);
    // A record created at the top pushed "b" onto the second page as well.
    requests[0]!.resolve({ items: [{ id: 'b', name: 'B (again)' }, { id: 'c', name: 'C' }, { id: 'c', name: 'C' }], nextCursor: null });
    await asked;
    expect(peekCachedResource(KEY)).toEqual({ items: [{ id: 'a', name: 'A' }, { id: 'b', name: 'B' }, { id: 'c', name: 'C' }], nextCursor: null });
  });

  // Records read again apart from the pages (a status that changes) go only into the list they were read for.
  it.each([
    { held: 'the list shown', value: () => FIRST, written: true },
    { held: 'the same records, loaded anew after the cache dropped them', value: () => structuredClone(FIRST), written: true },
    { held: 'the list of a reload since', value: () => RELOADED, written: false },
    { held: 'nothing, after an organization change emptied the cache', value: () => undefined, written: false },
  ])('rewrites the list while the cache holds $held: $written', ({ value, written }) => {
    const { paged } = scriptedPages();
    const held = value();
    if (held !== undefined) writeCachedResource(KEY, held);
    const upper = (list: PagedList<string>) => ({ ...list, items: list.items.map((item) => item.toUpperCase()) });
    expect(rewritePagedList(paged, 'p1', FIRST, upper)).toBe(written);
    expect(peekCachedResource(KEY)).toEqual(written ? { items: ['A', 'B'], nextCursor: 'c1' } : held);
  });

  it("keeps the first page's other fields as further pages join it", async () => {
    interface Shared extends PagedList<string> {
      owner: string;
    }
    const requests: { cursor: string | null; resolve: (page: Shared) => void }[] = [];
    const paged = definePagedResource<string, string, Shared>({
      key: (projectId) => `project:${projectId}:entries`,
      loadPage: (_projectId, cursor) => new Promise((resolve) => requests.push({ cursor, resolve })),
    });
    const first: Shared = { owner: 'Olivia', items: ['a'], nextCursor: 'c1' };
    writeCachedResource(KEY, first);
    const asked = createMorePages(paged).loadMore('p1', first);
    // A further page may name the owner differently; the list shown keeps the first page's.
    requests[0]!.resolve({ owner: '', items: ['b'], nextCursor: null });
    await asked;
    expect(peekCachedResource(KEY)).toEqual({ owner: 'Olivia', items: ['a', 'b'], nextCursor: null });
  });

  it('hands a further page to a store that holds its list itself, and a dropped one to nobody', async () => {
    const { paged, requests } = scriptedPages();
    const joined: { args: string; from: PagedList<string>; page: PagedList<string> }[] = [];
    const more = createMorePages(paged, { join: (args, from, page) => joined.push({ args, from, page }) });
    const kept = more.loadMore('p1', FIRST);
    requests[0]!.resolve(PAGES.c1!);
    await kept;
    const dropped = more.loadMore('p1', FIRST);
    more.drop();
    requests[1]!.resolve(PAGES.c1!);
    await dropped;
    expect(requests.map((request) => request.cursor)).toEqual(['c1', 'c1']);
    expect(joined).toEqual([{ args: 'p1', from: FIRST, page: PAGES.c1 }]);
    // The resource's cache is not where such a list lives.
    expect(peekCachedResource(KEY)).toBeUndefined();
  });
});

describe('usePagedResource', () => {
  async function shownFirstPage() {
    const { paged, requests } = scriptedPages();
    const view = renderHook(() => usePagedResource(paged, 'p1'));
    await waitFor(() => expect(requests).toHaveLength(1));
    await act(async () => {
      requests[0]!.resolve(FIRST);
      await flush();
    });
    return { view, requests };
  }

  it('drops a further page in flight when a page event reloads the list', async () => {
    const { view, requests } = await shownFirstPage();
    let asked: Promise<void> | undefined;
    act(() => {
      asked = view.result.current.loadMore();
    });
    expect(view.result.current.loadingMore).toBe(true);
    act(() => {
      dispatchWindowEvent(CHATS_CHANGED_EVENT);
    });
    await waitFor(() => expect(requests.map((request) => request.cursor)).toEqual([null, 'c1', null]));
    expect(requests[1]!.signal.aborted).toBe(true);
    expect(view.result.current.loadingMore).toBe(false);
    await act(async () => {
      requests[1]!.resolve(PAGES.c1!);
      await asked;
      requests[2]!.resolve(RELOADED);
      await flush();
    });
    expect(view.result.current.state).toEqual({ status: 'ready', data: RELOADED, refreshing: false, refreshError: null });
  });

  it('goes on loading pages after the cache dropped the list and a reload answered the same records', async () => {
    const { view, requests } = await shownFirstPage();
    const shown = view.result.current.state.status === 'ready' ? view.result.current.state.data : null;
    // As when the cache drops the key for room: the reload's equal answer is a new object there.
    clearResourceCache();
    let reloaded: Promise<void> | undefined;
    act(() => {
      reloaded = view.result.current.reload();
    });
    await waitFor(() => expect(requests).toHaveLength(2));
    await act(async () => {
      requests[1]!.resolve(structuredClone(FIRST));
      await reloaded;
    });
    // The view keeps the object it shows; the cache holds the new one.
    expect(view.result.current.state.status === 'ready' && view.result.current.state.data).toBe(shown);
    expect(peekCachedResource(KEY)).not.toBe(shown);
    await act(async () => {
      const asked = view.result.current.loadMore();
      requests[2]!.resolve(PAGES.c1!);
      await asked;
    });
    expect(requests.map((request) => request.cursor)).toEqual([null, null, 'c1']);
    expect(view.result.current.state.status === 'ready' && view.result.current.state.data).toEqual({ items: ['a', 'b', 'c', 'd'], nextCursor: 'c2' });
    expect(peekCachedResource(KEY)).toEqual({ items: ['a', 'b', 'c', 'd'], nextCursor: 'c2' });
  });

  it('reports a failed further page apart from the first page, keeps the pages, and loads it on a retry', async () => {
    const { view, requests } = await shownFirstPage();
    await act(async () => {
      const asked = view.result.current.loadMore();
      requests[1]!.reject(new ApiRequestError({ code: 'UNAVAILABLE' }));
      await asked;
    });
    expect(view.result.current.moreError).toEqual({ code: 'UNAVAILABLE' });
    expect(view.result.current.state).toEqual({ status: 'ready', data: FIRST, refreshing: false, refreshError: null });
    await act(async () => {
      const asked = view.result.current.loadMore();
      requests[2]!.resolve(PAGES.c1!);
      await asked;
    });
    expect(requests.map((request) => request.cursor)).toEqual([null, 'c1', 'c1']);
    expect(view.result.current.moreError).toBeNull();
    expect(view.result.current.state.status === 'ready' && view.result.current.state.data).toEqual({ items: ['a', 'b', 'c', 'd'], nextCursor: 'c2' });
  });
});
