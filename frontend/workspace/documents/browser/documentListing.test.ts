import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearResourceCache, clearResourceCacheOnOrganizationChange } from '../../../platform/cache';
import { dispatchWindowEvent, ORGANIZATION_CHANGED_EVENT, PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../../platform/events';
import type { Document, DocumentPage } from '../documentRecords';
import type { DocumentListOptions } from '../documentsClient';
import { createDocumentListing, PROCESSING_POLL_MS, type DocumentListingKey } from './documentListing';
import { useListedDocuments } from './useDocumentListing';

function documentNamed(id: string, searchStatus = 'ready'): Document {
  return { id, path: id, name: id, folder: '', bytes: 1, contentType: '', createdAt: '', updatedAt: '', viewerKind: 'text', searchStatus };
}

interface PendingPage {
  options: DocumentListOptions;
  signal: AbortSignal;
  answer: (page: DocumentPage) => Promise<void>;
  fail: (error: Error) => Promise<void>;
}

/** Lets the answer reach the view, timers faked or not. */
const settle = () =>
  act(async () => {
    for (let hop = 0; hop < 30; hop += 1) await Promise.resolve();
  });

/** A listing shown by a view, whose page requests wait until the test answers them. */
function listingWorld(first: DocumentListingKey | null = KEY) {
  const requests: PendingPage[] = [];
  const listing = createDocumentListing(
    (_projectId, options, signal) =>
      new Promise<DocumentPage>((resolve, reject) => {
        requests.push({
          options,
          signal,
          answer: (page) => (resolve(page), settle()),
          fail: (error) => (reject(error), settle()),
        });
      }),
  );
  const view = renderHook(({ key }) => useListedDocuments(listing, key), { initialProps: { key: first } });
  const latest = () => view.result.current;
  const ids = () => latest().items.map((document) => `${document.id}:${document.searchStatus}`);
  const show = (key: DocumentListingKey | null) => view.rerender({ key });
  const loadMore = () => act(() => latest().loadMore());
  /** Answers the first request, once the view has asked for it. */
  const firstPage = async (page: DocumentPage) => {
    await settle();
    await requests[0]!.answer(page);
  };
  return { requests, latest, ids, show, loadMore, firstPage };
}

const KEY: DocumentListingKey = { projectId: 'p', folder: 'bank', query: '', extension: '' };
const changed = (projectId: string) => act(() => dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId }));

let stopClearing: () => void = () => undefined;
beforeEach(() => {
  clearResourceCache();
  stopClearing = clearResourceCacheOnOrganizationChange();
});
afterEach(() => {
  stopClearing();
  vi.useRealTimers();
});

describe('a documents listing', () => {
  it("asks for the folder's own documents without a query, and across the project with a query or extension, 50 a page", async () => {
    const { requests, show } = listingWorld();
    await settle();
    show({ ...KEY, query: 'jan' });
    await settle();
    show({ ...KEY, extension: 'csv' });
    await settle();
    expect(requests.map((request) => request.options)).toEqual([
      { folder: 'bank', direct: true, limit: 50 },
      { q: 'jan', extension: '', limit: 50 },
      { q: '', extension: 'csv', limit: 50 },
    ]);
  });

  it('merges later pages by id, asks one page at a time, starts another listing empty, and retries a failed first page', async () => {
    const { requests, latest, ids, show, loadMore } = listingWorld();
    await settle();
    loadMore();
    expect(requests).toHaveLength(1);
    await requests[0]!.answer({ items: [documentNamed('a'), documentNamed('b')], nextCursor: '2' });
    loadMore();
    loadMore();
    expect(requests.map((request) => request.options.cursor)).toEqual([undefined, '2']);
    expect(latest().loading).toBe(true);
    await requests[1]!.answer({ items: [documentNamed('b', 'failed'), documentNamed('c')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:failed', 'c:ready']);
    expect(latest()).toMatchObject({ cursor: null, loading: false, error: null });

    show({ ...KEY, folder: 'ledger' });
    expect(latest()).toMatchObject({ items: [], loading: true });
    await settle();
    await requests[2]!.fail(new Error('down'));
    expect(latest().loading).toBe(false);
    expect(latest().error).not.toBeNull();
    loadMore();
    await settle();
    expect(requests[3]!.options).toEqual({ folder: 'ledger', direct: true, limit: 50 });
    await requests[3]!.answer({ items: [documentNamed('l')], nextCursor: null });
    expect(latest()).toMatchObject({ error: null, loading: false });
    expect(ids()).toEqual(['l:ready']);
  });

  it('keeps the pages shown when a further page fails, and asks for that page again on a retry', async () => {
    const { requests, latest, ids, loadMore, firstPage } = listingWorld();
    await firstPage({ items: [documentNamed('a')], nextCursor: '2' });
    loadMore();
    await requests[1]!.fail(new Error('down'));
    expect(ids()).toEqual(['a:ready']);
    expect(latest()).toMatchObject({ cursor: '2', loading: false });
    expect(latest().error).not.toBeNull();
    loadMore();
    expect(requests[2]!.options.cursor).toBe('2');
    await requests[2]!.answer({ items: [documentNamed('b')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:ready']);
    expect(latest().error).toBeNull();
  });

  it("keeps the items while its project's change loads them again, and drops the answers of a replaced load", async () => {
    const { requests, ids, latest, firstPage } = listingWorld();
    await firstPage({ items: [documentNamed('a')], nextCursor: null });
    changed('other');
    expect(requests).toHaveLength(1);
    changed('p');
    expect(ids()).toEqual(['a:ready']);
    expect(latest().loading).toBe(true);
    await settle();
    changed('p');
    await settle();
    expect(requests[1]!.signal.aborted).toBe(true);
    await requests[1]!.answer({ items: [documentNamed('stale')], nextCursor: null });
    expect(ids()).toEqual(['a:ready']);
    await requests[2]!.answer({ items: [documentNamed('fresh')], nextCursor: null });
    expect(ids()).toEqual(['fresh:ready']);
  });

  it('drops a further page asked before a reload, and shows nothing of the previous organization', async () => {
    const { requests, ids, latest, loadMore, firstPage } = listingWorld();
    await firstPage({ items: [documentNamed('a')], nextCursor: '2' });
    loadMore();
    changed('p');
    await settle();
    await requests[1]!.answer({ items: [documentNamed('late')], nextCursor: null });
    await requests[2]!.answer({ items: [documentNamed('b')], nextCursor: '3' });
    expect(ids()).toEqual(['b:ready']);

    loadMore();
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(latest()).toMatchObject({ items: [], loading: true });
    await settle();
    await requests[3]!.answer({ items: [documentNamed('old-organization')], nextCursor: null });
    expect(latest().items).toEqual([]);
    await requests[4]!.answer({ items: [documentNamed('z')], nextCursor: null });
    expect(ids()).toEqual(['z:ready']);
  });

  it('reads again only the pages holding documents being indexed, every two seconds, until none is left', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { requests, ids, loadMore, firstPage } = listingWorld();
    await firstPage({ items: [documentNamed('a'), documentNamed('b')], nextCursor: 'p2' });
    loadMore();
    await requests[1]!.answer({ items: [documentNamed('c', 'processing'), documentNamed('d')], nextCursor: null });
    expect(requests).toHaveLength(2);

    await act(() => vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS - 1));
    expect(requests).toHaveLength(2);
    await act(() => vi.advanceTimersByTimeAsync(1));
    expect(requests.map((request) => request.options.cursor)).toEqual([undefined, 'p2', 'p2']);
    await requests[2]!.answer({ items: [documentNamed('c', 'processing'), documentNamed('d'), documentNamed('new')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:ready', 'c:processing', 'd:ready']);

    await act(() => vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS));
    expect(requests).toHaveLength(4);
    await requests[3]!.answer({ items: [documentNamed('c', 'ready'), documentNamed('d')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:ready', 'c:ready', 'd:ready']);
    await act(() => vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS * 3));
    expect(requests).toHaveLength(4);
  });

  it('stops reading again when a reload replaces the list, and never writes a read of the replaced list', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const { requests, ids, firstPage } = listingWorld();
    await firstPage({ items: [documentNamed('a', 'processing')], nextCursor: null });
    await act(() => vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS));
    expect(requests).toHaveLength(2);
    changed('p');
    await settle();
    expect(requests[1]!.signal.aborted).toBe(true);
    await requests[1]!.answer({ items: [documentNamed('a', 'ready')], nextCursor: null });
    expect(ids()).toEqual(['a:processing']);
    await requests[2]!.answer({ items: [documentNamed('a', 'failed')], nextCursor: null });
    expect(ids()).toEqual(['a:failed']);
    await act(() => vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS * 2));
    expect(requests).toHaveLength(3);
  });

  it('shows nothing and asks for nothing without a listing', async () => {
    const { requests, latest } = listingWorld(null);
    await settle();
    expect(requests).toHaveLength(0);
    expect(latest()).toMatchObject({ items: [], cursor: null, loading: false, error: null });
  });
});
