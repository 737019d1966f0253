// The documents listing and the declared folders of a project as views use them: each follows the
// project's documents-changed event with a new load and aborts what it no longer needs.
import { useCallback, useEffect, useState } from 'react';
import { onWindowEvent, PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../../platform';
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

export function useDocumentFolders(projectId: string): DocumentFoldersView {
  const [loaded, setLoaded] = useState<{ request: string; folders: readonly DocumentFolder[]; error: unknown }>({ request: '', folders: [], error: null });
  const [generation, setGeneration] = useState(0);
  const reload = useCallback(() => setGeneration((value) => value + 1), []);
  useDocumentsChanged(projectId, reload);
  const request = `${projectId}\u0000${generation}`;
  useEffect(() => {
    const controller = new AbortController();
    fetchDocumentFolders(projectId, controller.signal).then(
      (folders) => {
        if (!controller.signal.aborted) setLoaded({ request, folders, error: null });
      },
      (error: unknown) => {
        // A failed reload keeps the folders last shown.
        if (!controller.signal.aborted) setLoaded((current) => ({ request, folders: current.folders, error }));
      },
    );
    return () => controller.abort();
  }, [projectId, request]);
  return { folders: loaded.folders, reload, loading: loaded.request !== request, error: loaded.request === request ? loaded.error : null };
}
