import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import type { Document, DocumentPage } from '../documentRecords';
import type { DocumentListOptions } from '../documentsClient';
import { createDocumentListing, PROCESSING_POLL_MS, type DocumentListingKey, type DocumentListingState } from './documentListing';

function documentNamed(id: string, searchStatus = 'ready'): Document {
  return { id, path: id, name: id, folder: '', bytes: 1, contentType: '', createdAt: '', updatedAt: '', viewerKind: 'text', searchStatus };
}

interface PendingPage {
  options: DocumentListOptions;
  signal: AbortSignal;
  answer: (page: DocumentPage) => Promise<void>;
  fail: (error: Error) => Promise<void>;
}

/** A listing whose page requests wait until the test answers them. */
function listingWorld() {
  const requests: PendingPage[] = [];
  const states: DocumentListingState[] = [];
  const listing = createDocumentListing({
    fetchPage: (_projectId, options, signal) =>
      new Promise<DocumentPage>((resolve, reject) => {
        const settled = async () => {
          await Promise.resolve();
          await Promise.resolve();
        };
        requests.push({
          options,
          signal,
          answer: (page) => (resolve(page), settled()),
          fail: (error) => (reject(error), settled()),
        });
      }),
    publish: (state) => states.push(state),
  });
  const latest = () => listing.state();
  const ids = () => latest().items.map((document) => `${document.id}:${document.searchStatus}`);
  return { listing, requests, latest, ids };
}

const KEY: DocumentListingKey = { projectId: 'p', folder: 'bank', query: '', extension: '' };

describe('createDocumentListing', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it("asks for the folder's own documents without a query, and across the project with a query or extension, 50 a page", () => {
    const { listing, requests } = listingWorld();
    listing.show(KEY);
    listing.show({ ...KEY, query: 'jan' });
    listing.show({ ...KEY, extension: 'csv' });
    expect(requests.map((request) => request.options)).toEqual([
      { folder: 'bank', direct: true, limit: 50 },
      { q: 'jan', extension: '', limit: 50 },
      { q: '', extension: 'csv', limit: 50 },
    ]);
  });

  it('merges later pages by id, refuses a second load of one generation, and retries a failed first page', async () => {
    const { listing, requests, latest, ids } = listingWorld();
    listing.show(KEY);
    listing.loadMore();
    expect(requests).toHaveLength(1);
    await requests[0]!.answer({ items: [documentNamed('a'), documentNamed('b')], nextCursor: '2' });
    listing.loadMore();
    expect(requests[1]!.options.cursor).toBe('2');
    await requests[1]!.answer({ items: [documentNamed('b', 'failed'), documentNamed('c')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:failed', 'c:ready']);
    expect(latest().cursor).toBeNull();

    listing.show({ ...KEY, folder: 'ledger' });
    expect(latest().items).toEqual([]);
    await requests[2]!.fail(new Error('down'));
    expect(latest()).toMatchObject({ loading: false, error: new Error('down') });
    listing.loadMore();
    expect(requests[3]!.options.cursor).toBeUndefined();
  });

  it('keeps the items of the same listing while a new generation loads, and drops the answers of the old one', async () => {
    const { listing, requests, ids, latest } = listingWorld();
    listing.show(KEY);
    await requests[0]!.answer({ items: [documentNamed('a')], nextCursor: null });
    listing.refresh();
    expect(ids()).toEqual(['a:ready']);
    expect(latest().loading).toBe(true);
    listing.refresh();
    expect(requests[1]!.signal.aborted).toBe(true);
    await requests[1]!.answer({ items: [documentNamed('stale')], nextCursor: null });
    expect(ids()).toEqual(['a:ready']);
    await requests[2]!.answer({ items: [documentNamed('fresh')], nextCursor: null });
    expect(ids()).toEqual(['fresh:ready']);
  });

  it('fetches again only the pages holding processing documents, every two seconds, until none is left', async () => {
    const { listing, requests, ids } = listingWorld();
    listing.show(KEY);
    await requests[0]!.answer({ items: [documentNamed('a'), documentNamed('b')], nextCursor: 'p2' });
    listing.loadMore();
    await requests[1]!.answer({ items: [documentNamed('c', 'processing'), documentNamed('d')], nextCursor: null });
    expect(requests).toHaveLength(2);

    await vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS - 1);
    expect(requests).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(requests.map((request) => request.options.cursor)).toEqual([undefined, 'p2', 'p2']);
    await requests[2]!.answer({ items: [documentNamed('c', 'processing'), documentNamed('d'), documentNamed('new')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:ready', 'c:processing', 'd:ready']);

    await vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS);
    expect(requests).toHaveLength(4);
    await requests[3]!.answer({ items: [documentNamed('c', 'ready'), documentNamed('d')], nextCursor: null });
    expect(ids()).toEqual(['a:ready', 'b:ready', 'c:ready', 'd:ready']);
    await vi.advanceTimersByTimeAsync(PROCESSING_POLL_MS * 3);
    expect(requests).toHaveLength(4);
  });
});
