// The documents listing and the declared folders of a project as views use them: each follows the
// project's documents-changed event with a new load and aborts what it no longer needs. The listing
// is a plain store of merged pages that polls while documents are indexed; the folders a resource.
import { useCallback, useEffect, useState } from 'react';
import { defineResource, onWindowEvent, pageEventFor, PROJECT_DOCUMENTS_CHANGED_EVENT, useResource } from '../../../platform';
import type { DocumentFolder } from '../documentRecords';
import { fetchDocumentFolders, fetchProjectDocuments } from '../documentsClient';
import { createDocumentListing, EMPTY_LISTING, type DocumentListing, type DocumentListingState } from './documentListing';

export interface DocumentListingView extends DocumentListingState {
  loadMore: () => void;
}

/** Calls `run` whenever the project's documents change. */
function useDocumentsChanged(projectId: string, run: () => void): void {
  useEffect(
    () =>
      onWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, (event) => {
        if (event.detail.projectId === projectId) run();
      }),
    [projectId, run],
  );
}

export function useDocumentListing(projectId: string, folder: string, query: string, enabled: boolean, extension = ''): DocumentListingView {
  const [state, setState] = useState<DocumentListingState>(EMPTY_LISTING);
  const [listing] = useState<DocumentListing>(() => createDocumentListing({ fetchPage: fetchProjectDocuments, publish: setState }));
  const trimmed = query.trim();
  useEffect(() => {
    listing.show(enabled ? { projectId, folder, query: trimmed, extension } : null);
    return () => listing.show(null);
  }, [listing, projectId, folder, trimmed, extension, enabled]);
  const refresh = useCallback(() => listing.refresh(), [listing]);
  useDocumentsChanged(projectId, refresh);
  const loadMore = useCallback(() => listing.loadMore(), [listing]);
  return { ...state, loadMore };
}

export interface DocumentFoldersView {
  folders: readonly DocumentFolder[];
  reload: () => void;
  loading: boolean;
  error: unknown;
}

/** The project's declared folders, read again at each view and when its documents change. */
const DOCUMENT_FOLDERS_RESOURCE = defineResource<string, readonly DocumentFolder[]>({
  key: (projectId) => `project:${projectId}:document-folders`,
  load: (projectId, signal) => fetchDocumentFolders(projectId, signal),
  staleTimeMs: 0,
  invalidatedBy: { events: [pageEventFor(PROJECT_DOCUMENTS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === projectId)] },
});

const NO_FOLDERS: readonly DocumentFolder[] = [];

/** The folders; a failed reload keeps the folders last shown. */
export function useDocumentFolders(projectId: string): DocumentFoldersView {
  const { state, reload } = useResource(DOCUMENT_FOLDERS_RESOURCE, projectId);
  const retry = useCallback(() => void reload(), [reload]);
  switch (state.status) {
    case 'ready':
      return { folders: state.data, reload: retry, loading: state.refreshing, error: state.refreshError };
    case 'error':
      return { folders: NO_FOLDERS, reload: retry, loading: false, error: state.error };
    default:
      return { folders: NO_FOLDERS, reload: retry, loading: true, error: null };
  }
}
