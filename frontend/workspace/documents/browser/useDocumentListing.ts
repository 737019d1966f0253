// The documents listing and the folders of a project as views use them: each follows the
// project's documents-changed event with a new load and aborts what it no longer needs. The listing
// is a paged resource that reads again, every two seconds, the pages holding documents still being
// indexed; the folders a resource.
import { useCallback, useEffect, useMemo } from 'react';
import { usePagedResource, useResource, type ResourceView } from '../../../platform/cache';
import { DOCUMENT_FOLDERS_RESOURCE, DOCUMENT_PATH_FOLDERS_RESOURCE } from '../documentFoldersResource';
import { withUndeclaredFolders } from '../documentPaths';
import type { Document, DocumentFolder } from '../documentRecords';
import { fetchProjectDocuments } from '../documentsClient';
import { createDocumentListing, isIndexing, PROCESSING_POLL_MS, type DocumentListing, type DocumentListingKey } from './documentListing';

export interface DocumentListingView {
  items: readonly Document[];
  /** The cursor of the next page; null at the end, and while nothing is listed. */
  cursor: string | null;
  loading: boolean;
  /** Why the first page or the last further page failed; null without a failure. */
  error: unknown;
  /** The next page; the first page again after it failed. */
  loadMore: () => void;
}

const DOCUMENT_LISTING = createDocumentListing(fetchProjectDocuments);
const NO_DOCUMENTS: readonly Document[] = [];

/** The listing of the key (null: none) through `listing`; each new key starts empty and loads anew. */
export function useListedDocuments(listing: DocumentListing, key: DocumentListingKey | null): DocumentListingView {
  const { state, loadingMore, moreError, loadMore, reload } = usePagedResource(listing.paged, key, { startsUnknown: true });
  const data = key !== null && state.status === 'ready' ? state.data : null;
  const firstError = state.status === 'error' ? state.error : state.status === 'ready' ? state.refreshError : null;
  const error = key === null ? null : (firstError ?? moreError);
  // The list as loaded, while nothing loads and nothing failed: the one whose indexing is followed.
  const settled = data !== null && state.status === 'ready' && !state.refreshing && error === null && !loadingMore ? data : null;

  useEffect(() => {
    if (key === null || settled === null || !settled.items.some(isIndexing)) return undefined;
    const controller = new AbortController();
    const timer = setTimeout(() => void listing.rereadIndexing(key, settled, controller.signal), PROCESSING_POLL_MS);
    return () => {
      clearTimeout(timer);
      controller.abort();
    };
  }, [listing, key, settled]);

  const items = useMemo(() => (data === null ? NO_DOCUMENTS : data.items.map((listed) => listed.document)), [data]);
  const firstFailed = firstError !== null;
  const next = useCallback(() => void (firstFailed ? reload() : loadMore()), [firstFailed, reload, loadMore]);
  return {
    items,
    cursor: data?.nextCursor ?? null,
    loading: key !== null && (state.status === 'loading' || (state.status === 'ready' && state.refreshing) || loadingMore),
    error,
    loadMore: next,
  };
}

export function useDocumentListing(projectId: string, folder: string, query: string, enabled: boolean, extension = ''): DocumentListingView {
  const trimmed = query.trim();
  const key = useMemo(() => (enabled ? { projectId, folder, query: trimmed, extension } : null), [projectId, folder, trimmed, extension, enabled]);
  return useListedDocuments(DOCUMENT_LISTING, key);
}

export interface DocumentFoldersView {
  folders: readonly DocumentFolder[];
  reload: () => void;
  loading: boolean;
  error: unknown;
}

const NO_FOLDERS: readonly DocumentFolder[] = [];

/** A folders resource as a view; a failed reload keeps the folders last shown. */
function foldersView(state: ResourceView<readonly DocumentFolder[]>['state'], reload: () => void): DocumentFoldersView {
  switch (state.status) {
    case 'ready':
      return { folders: state.data, reload, loading: state.refreshing, error: state.refreshError };
    case 'error':
      return { folders: NO_FOLDERS, reload, loading: false, error: state.error };
    default:
      return { folders: NO_FOLDERS, reload, loading: true, error: null };
  }
}

/** The declared folders. */
export function useDocumentFolders(projectId: string): DocumentFoldersView {
  const { state, reload } = useResource(DOCUMENT_FOLDERS_RESOURCE, projectId);
  const retry = useCallback(() => void reload(), [reload]);
  return foldersView(state, retry);
}

/**
 * Every folder of the library: the declared ones, and those that hold documents (or folders that
 * do) though nobody declared them, so that nothing stored is out of reach. A declared folder keeps
 * its own record.
 */
export function useLibraryFolders(projectId: string): DocumentFoldersView {
  const declared = useDocumentFolders(projectId);
  const held = useResource(DOCUMENT_PATH_FOLDERS_RESOURCE, projectId);
  const reloadHeld = held.reload;
  const retryHeld = useCallback(() => void reloadHeld(), [reloadHeld]);
  const holding = foldersView(held.state, retryHeld);
  const reloadDeclared = declared.reload;
  const reload = useCallback(() => {
    reloadDeclared();
    retryHeld();
  }, [reloadDeclared, retryHeld]);
  const folders = useMemo(() => withUndeclaredFolders(declared.folders, holding.folders), [declared.folders, holding.folders]);
  return { folders, reload, loading: declared.loading || holding.loading, error: declared.error ?? holding.error };
}
