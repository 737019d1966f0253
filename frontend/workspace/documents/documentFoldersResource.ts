// A project's document folders as resources: the declared ones, for the documents browser and the
// dialogs that choose a folder, and the ones its documents' paths name, for the browser, which must
// reach every folder that holds a document whether or not anyone declared it.
import { defineResource, pageEventFor } from '../../platform/cache';
import { PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../platform/events';
import type { DocumentFolder } from './documentRecords';
import { fetchAllProjectDocuments, fetchDocumentFolders } from './documentsClient';
import { foldersOfDocuments } from './documentPaths';

const documentsChanged = pageEventFor(PROJECT_DOCUMENTS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === projectId);

/** The project's declared folders, read again at each view and when its documents change. */
export const DOCUMENT_FOLDERS_RESOURCE = defineResource<string, readonly DocumentFolder[]>({
  key: (projectId) => `project:${projectId}:document-folders`,
  load: (projectId, signal) => fetchDocumentFolders(projectId, signal),
  staleTimeMs: 0,
  invalidatedBy: { events: [documentsChanged] },
});

/**
 * The folders that hold the project's documents and those above them, from every document's path
 * (all pages read), read again at each view and when its documents change.
 */
export const DOCUMENT_PATH_FOLDERS_RESOURCE = defineResource<string, readonly DocumentFolder[]>({
  key: (projectId) => `project:${projectId}:documents:folders`,
  load: async (projectId, signal) => foldersOfDocuments(await fetchAllProjectDocuments(projectId, signal)),
  staleTimeMs: 0,
  invalidatedBy: { events: [documentsChanged] },
});
