import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { SearchAnswer, SearchPage, SearchResult, SearchResultKind } from './globalSearch';
import { GlobalSearchStore } from './globalSearchStore';

interface Call {
  query: string;
  signal: AbortSignal;
  page: SearchPage | undefined;
  resolve: (answer: SearchAnswer) => void;
  reject: (error: Error) => void;
}

/** A search whose answers the test gives, call by call. */
function scriptedSearch() {
  const calls: Call[] = [];
  const search = (query: string, signal: AbortSignal, page?: SearchPage) =>
    new Promise<SearchAnswer>((resolve, reject) => {
      calls.push({ query, signal, page, resolve, reject });
    });
  return { calls, store: new GlobalSearchStore(search) };
}

const results = (kind: SearchResultKind, from: number, to: number): SearchResult[] =>
  Array.from({ length: to - from + 1 }, (_, index) => ({ kind, id: `${kind}-${String(from + index)}`, name: `${kind} ${String(from + index)}` }));

const ids = (store: GlobalSearchStore) => store.visible().map((result) => result.id);
const highlightedId = (store: GlobalSearchStore) => store.visible()[store.getState().highlighted]?.id;

async function settle(ms = 0) {
  await vi.advanceTimersByTimeAsync(ms);
}

beforeEach(() => {
  vi.useFakeTimers();
});
afterEach(() => {
  vi.useRealTimers();
});

describe('the main search', () => {
  it('opens with one search without a query, then sends one request 160 ms after the last of quick keys', async () => {
    const { calls, store } = scriptedSearch();
    store.open();
    await settle(160);
    expect(calls.map((call) => call.query)).toEqual(['']);
    calls[0]?.resolve({ results: results('session', 1, 2), hasMore: [] });
    await settle();

    store.setQuery(' r');
    await settle(50);
    store.setQuery(' re');
    await settle(50);
    store.setQuery(' rec ');
    // The old query's results go at once.
    expect(store.getState()).toMatchObject({ loading: true, results: [] });
    await settle(159);
    expect(calls).toHaveLength(1);
    await settle(1);
    expect(calls.map((call) => call.query)).toEqual(['', ' rec ']);
  });

  it('aborts a superseded request and lets none of its answer land', async () => {
    const { calls, store } = scriptedSearch();
    store.open();
    await settle(160);
    store.setQuery('a');
    expect(calls[0]?.signal.aborted).toBe(true);
    calls[0]?.resolve({ results: results('session', 1, 1), hasMore: [] });
    await settle(160);
    calls[1]?.resolve({ results: results('project', 1, 1), hasMore: [] });
    await settle();
    expect(ids(store)).toEqual(['project-1']);
  });

  it('shows the error after a failed first page, and "Try again" searches anew', async () => {
    const { calls, store } = scriptedSearch();
    store.open();
    await settle(160);
    calls[0]?.reject(new Error('invalid search response'));
    await settle();
    expect(store.getState()).toMatchObject({ error: true, loading: false });
    store.searchAgain();
    expect(store.getState()).toMatchObject({ error: false, loading: true });
    await settle(160);
    expect(calls).toHaveLength(2);
  });
});

/** An open store showing sessions 1–2 and documents 1–3, both with more. */
async function withTwoKinds() {
  const scripted = scriptedSearch();
  scripted.store.open();
  await settle(160);
  scripted.calls[0]?.resolve({ results: [...results('session', 1, 2), ...results('document', 1, 3)], hasMore: ['session', 'document'] });
  await settle();
  return scripted;
}

describe('further pages', () => {
  it('asks from the number of that kind received, and Down on the kind’s last result loads it keeping the highlight', async () => {
    const { calls, store } = await withTwoKinds();
    store.setTab('document');
    store.moveDown();
    store.moveDown();
    expect(highlightedId(store)).toBe('document-3');
    store.moveDown();
    expect(calls[1]?.page).toEqual({ kind: 'document', offset: 3 });
    expect(highlightedId(store)).toBe('document-3');
    // A page that repeats a result adds only the new ones.
    calls[1]?.resolve({ results: results('document', 3, 5), hasMore: ['document'] });
    await settle();
    expect(ids(store)).toEqual(['document-1', 'document-2', 'document-3', 'document-4', 'document-5']);
    expect(highlightedId(store)).toBe('document-3');
    store.moveDown();
    expect(highlightedId(store)).toBe('document-4');
    store.moveDown();
    store.moveDown();
    // From the number of documents received, the repeated one included.
    expect(calls[2]?.page).toEqual({ kind: 'document', offset: 6 });
  });

  it('runs one at a time and forgets a kind the answer no longer names', async () => {
    const { calls, store } = await withTwoKinds();
    store.loadMore('session');
    store.loadMore('document');
    expect(calls.slice(1).map((call) => call.page?.kind)).toEqual(['session']);
    calls[1]?.resolve({ results: results('session', 3, 3), hasMore: [] });
    await settle();
    expect(store.getState().hasMore).toEqual(['document']);
  });

  it('marks a failed kind, asks it again from the same offset, and a tab change aborts only the further page', async () => {
    const { calls, store } = await withTwoKinds();
    store.loadMore('session');
    calls[1]?.reject(new Error('search request failed: 500'));
    await settle();
    expect(store.getState()).toMatchObject({ failedKind: 'session', loadingKind: null });
    store.loadMore('session');
    expect(store.getState()).toMatchObject({ failedKind: null, loadingKind: 'session' });
    expect(calls.slice(1).map((call) => call.page)).toEqual([
      { kind: 'session', offset: 2 },
      { kind: 'session', offset: 2 },
    ]);
    calls[2]?.resolve({ results: results('session', 3, 3), hasMore: ['session'] });
    await settle();
    expect(ids(store)).toEqual(['session-1', 'session-2', 'session-3', 'document-1', 'document-2', 'document-3']);

    store.loadMore('document');
    store.setTab('session');
    expect(calls[3]?.signal.aborted).toBe(true);
    expect(store.getState()).toMatchObject({ loadingKind: null, failedKind: null, loading: false });
    expect(ids(store)).toEqual(['session-1', 'session-2', 'session-3']);
  });

  // A further page asked before the search was left: it is aborted, and its late answer adds nothing.
  it.each([
    { name: 'a new query', leave: (store: GlobalSearchStore) => store.setQuery('bank'), searchesAgain: true },
    { name: '"Try again" or an organization switch', leave: (store: GlobalSearchStore) => store.searchAgain(), searchesAgain: true },
    { name: 'another tab', leave: (store: GlobalSearchStore) => store.setTab('document'), searchesAgain: false },
    { name: 'closing', leave: (store: GlobalSearchStore) => store.close(), searchesAgain: false },
  ])('drops a further page when the search moves on: $name', async ({ leave, searchesAgain }) => {
    const { calls, store } = await withTwoKinds();
    store.loadMore('session');
    const further = calls[1];
    leave(store);
    expect(further?.signal.aborted).toBe(true);
    expect(store.getState().loadingKind).toBeNull();
    if (searchesAgain) {
      await settle(160);
      calls[2]?.resolve({ results: results('session', 1, 1), hasMore: ['session'] });
      await settle();
    }
    const shown = store.getState().results.map((result) => result.id);
    further?.resolve({ results: results('session', 3, 4), hasMore: [] });
    await settle();
    expect(store.getState().results.map((result) => result.id)).toEqual(shown);
    expect(shown).not.toContain('session-3');
    expect(store.getState()).toMatchObject({ loadingKind: null, failedKind: null });
    if (searchesAgain) {
      // The new search's session list pages on from its own count.
      store.loadMore('session');
      expect(calls.at(-1)?.page).toEqual({ kind: 'session', offset: 1 });
    }
  });
});
