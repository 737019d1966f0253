// The pages of one documents listing: a listing is named by project, folder, trimmed query and
// extension, and loads as a paged resource. A later page merges by id (a document listed again
// takes its newer record in place), and while documents are still being indexed the pages that
// hold them are read again and their fresh records put in place of those shown.
import { definePagedResource, pageEventFor, rewritePagedList, type PagedList, type PagedResource } from '../../../platform/cache';
import { PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../../platform/events';
import type { Document, DocumentPage } from '../documentRecords';
import type { DocumentListOptions } from '../documentsClient';

export const DOCUMENT_PAGE_SIZE = 50;
export const PROCESSING_POLL_MS = 2000;

export interface DocumentListingKey {
  projectId: string;
  folder: string;
  query: string;
  extension: string;
}

/** A listed document, with the cursor of the page it came from (null: the first page). */
export interface ListedDocument {
  document: Document;
  cursor: string | null;
}

export type FetchDocumentPage = (projectId: string, options: DocumentListOptions, signal: AbortSignal) => Promise<DocumentPage>;

export interface DocumentListing {
  readonly paged: PagedResource<DocumentListingKey, ListedDocument>;
  /**
   * Reads again the pages of `shown` that hold documents being indexed and puts their fresh records
   * in place, while the listing still shows that list; documents new on those pages wait for a
   * reload. A failed read changes nothing.
   */
  rereadIndexing: (key: DocumentListingKey, shown: PagedList<ListedDocument>, signal: AbortSignal) => Promise<void>;
}

/** The request of one page: the folder's own documents, or with a query or extension the whole project. */
export function listingPageOptions(key: DocumentListingKey, cursor: string | null): DocumentListOptions {
  const options: DocumentListOptions =
    key.query === '' && key.extension === '' ? { folder: key.folder, direct: true } : { q: key.query, extension: key.extension };
  options.limit = DOCUMENT_PAGE_SIZE;
  if (cursor !== null) options.cursor = cursor;
  return options;
}

export const isIndexing = (listed: ListedDocument) => listed.document.searchStatus === 'processing';

/** Items with the page's documents: known ids replaced in place, new ones appended. */
export function mergeListedById(shown: readonly ListedDocument[], page: readonly ListedDocument[]): ListedDocument[] {
  const incoming = new Map(page.map((listed) => [listed.document.id, listed]));
  const merged = shown.map((listed) => {
    const replacement = incoming.get(listed.document.id);
    if (!replacement) return listed;
    incoming.delete(listed.document.id);
    return replacement;
  });
  return [...merged, ...incoming.values()];
}

export function createDocumentListing(fetchPage: FetchDocumentPage): DocumentListing {
  const readPage = (key: DocumentListingKey, cursor: string | null, signal: AbortSignal) => fetchPage(key.projectId, listingPageOptions(key, cursor), signal);
  const paged = definePagedResource<DocumentListingKey, ListedDocument>({
    key: ({ projectId, folder, query, extension }) => `project:${projectId}:documents:${JSON.stringify([folder, query, extension])}`,
    loadPage: async (key, cursor, signal) => {
      const page = await readPage(key, cursor, signal);
      return { items: page.items.map((document) => ({ document, cursor })), nextCursor: page.nextCursor };
    },
    mergePage: mergeListedById,
    staleTimeMs: 0,
    invalidatedBy: { events: [pageEventFor(PROJECT_DOCUMENTS_CHANGED_EVENT, (key: DocumentListingKey, event) => event.detail.projectId === key.projectId)] },
  });

  const rereadIndexing = async (key: DocumentListingKey, shown: PagedList<ListedDocument>, signal: AbortSignal) => {
    const cursors = new Set(shown.items.filter(isIndexing).map((listed) => listed.cursor));
    const fresh = new Map<string, Document>();
    try {
      for (const cursor of cursors) {
        const page = await readPage(key, cursor, signal);
        for (const document of page.items) fresh.set(document.id, document);
      }
    } catch {
      // What is shown stays; the next change or reload reads again.
      return;
    }
    if (signal.aborted) return;
    rewritePagedList(paged, key, shown, (held) => ({
      ...held,
      items: held.items.map((listed) => {
        const document = fresh.get(listed.document.id);
        return document === undefined ? listed : { document, cursor: listed.cursor };
      }),
    }));
  };

  return { paged, rereadIndexing };
}
