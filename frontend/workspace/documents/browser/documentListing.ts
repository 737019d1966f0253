// The loaded pages of one documents listing: a listing is identified by project, folder, trimmed
// query and extension, and each refresh is a new generation of it. Loads run one at a time per
// generation, later pages merge by id, answers of a replaced generation are dropped, and while
// documents are still being indexed the pages that hold them are fetched again every two seconds.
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

export interface DocumentListingState {
  items: readonly Document[];
  cursor: string | null;
  loading: boolean;
  error: unknown;
}

export type FetchDocumentPage = (projectId: string, options: DocumentListOptions, signal: AbortSignal) => Promise<DocumentPage>;

export interface DocumentListingDependencies {
  fetchPage: FetchDocumentPage;
  publish: (state: DocumentListingState) => void;
  setTimer?: (run: () => void, ms: number) => unknown;
  clearTimer?: (timer: unknown) => void;
}

export const EMPTY_LISTING: DocumentListingState = Object.freeze({ items: [], cursor: null, loading: false, error: null });

const sameListing = (first: DocumentListingKey | null, second: DocumentListingKey | null) =>
  first !== null &&
  second !== null &&
  first.projectId === second.projectId &&
  first.folder === second.folder &&
  first.query === second.query &&
  first.extension === second.extension;

/** The request of one page: the folder's own documents, or with a query or extension the whole project. */
export function listingPageOptions(key: DocumentListingKey, cursor: string | undefined): DocumentListOptions {
  const options: DocumentListOptions =
    key.query === '' && key.extension === '' ? { folder: key.folder, direct: true } : { q: key.query, extension: key.extension };
  options.limit = DOCUMENT_PAGE_SIZE;
  if (cursor !== undefined) options.cursor = cursor;
  return options;
}

/** Items with the page's documents: known ids replaced in place, new ones appended. */
function mergeById(items: readonly Document[], page: readonly Document[]): Document[] {
  const incoming = new Map(page.map((document) => [document.id, document]));
  const merged = items.map((document) => {
    const replacement = incoming.get(document.id);
    if (!replacement) return document;
    incoming.delete(document.id);
    return replacement;
  });
  return [...merged, ...incoming.values()];
}

export interface DocumentListing {
  /** Shows the listing (null: none); the same listing keeps its items while a new generation loads. */
  show: (key: DocumentListingKey | null) => void;
  /** A new generation of the current listing. */
  refresh: () => void;
  /** The page of the current cursor, or the first page again when there is none. */
  loadMore: () => void;
  dispose: () => void;
  state: () => DocumentListingState;
}

export function createDocumentListing(dependencies: DocumentListingDependencies): DocumentListing {
  const setTimer = dependencies.setTimer ?? ((run, ms) => setTimeout(run, ms));
  const clearTimer = dependencies.clearTimer ?? ((timer) => clearTimeout(timer as ReturnType<typeof setTimeout>));
  let key: DocumentListingKey | null = null;
  let state: DocumentListingState = EMPTY_LISTING;
  let controller = new AbortController();
  /** The cursor of the page each document came from (undefined: the first page). */
  let pageOf = new Map<string, string | undefined>();
  let busy = false;
  let timer: unknown = null;

  const disarm = () => {
    if (timer !== null) clearTimer(timer);
    timer = null;
  };

  const arm = () => {
    disarm();
    if (key === null || state.loading || state.error !== null) return;
    if (!state.items.some((document) => document.searchStatus === 'processing')) return;
    timer = setTimer(() => {
      timer = null;
      void poll();
    }, PROCESSING_POLL_MS);
  };

  const publish = (next: DocumentListingState) => {
    state = next;
    dependencies.publish(state);
    arm();
  };

  const load = async (cursor: string | undefined) => {
    if (key === null || busy) return;
    busy = true;
    const listing = key;
    const { signal } = controller;
    publish({ ...state, loading: true, error: null });
    try {
      const page = await dependencies.fetchPage(listing.projectId, listingPageOptions(listing, cursor), signal);
      if (signal.aborted) return;
      if (cursor === undefined) pageOf = new Map();
      for (const document of page.items) pageOf.set(document.id, cursor);
      const items = cursor === undefined ? page.items : mergeById(state.items, page.items);
      busy = false;
      publish({ items, cursor: page.nextCursor, loading: false, error: null });
    } catch (error) {
      if (signal.aborted) return;
      busy = false;
      publish({ ...state, loading: false, error });
    }
  };

  const poll = async () => {
    if (key === null) return;
    const listing = key;
    const { signal } = controller;
    const cursors = new Set(state.items.filter((document) => document.searchStatus === 'processing').map((document) => pageOf.get(document.id)));
    const fresh = new Map<string, Document>();
    try {
      for (const cursor of cursors) {
        const page = await dependencies.fetchPage(listing.projectId, listingPageOptions(listing, cursor), signal);
        for (const document of page.items) fresh.set(document.id, document);
      }
    } catch {
      // A failed poll keeps what is shown; the next change or refresh tries again.
      return;
    }
    if (signal.aborted || busy) return;
    publish({ ...state, items: state.items.map((document) => fresh.get(document.id) ?? document) });
  };

  const startGeneration = (keepItems: boolean) => {
    controller.abort();
    controller = new AbortController();
    busy = false;
    disarm();
    if (!keepItems) {
      pageOf = new Map();
      state = EMPTY_LISTING;
    }
    if (key === null) {
      publish(EMPTY_LISTING);
      return;
    }
    void load(undefined);
  };

  return {
    show(next) {
      if (sameListing(key, next)) return;
      key = next;
      startGeneration(false);
    },
    refresh() {
      startGeneration(true);
    },
    loadMore() {
      void load(state.cursor ?? undefined);
    },
    dispose() {
      controller.abort();
      disarm();
      key = null;
    },
    state: () => state,
  };
}
