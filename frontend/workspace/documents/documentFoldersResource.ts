// A project's declared document folders as a resource, for the documents browser and the dialogs
// that choose a folder.
import { defineResource, pageEventFor, PROJECT_DOCUMENTS_CHANGED_EVENT } from '../../platform';
import type { DocumentFolder } from './documentRecords';
import { fetchDocumentFolders } from './documentsClient';

/** The project's declared folders, read again at each view and when its documents change. */
export const DOCUMENT_FOLDERS_RESOURCE = defineResource<string, readonly DocumentFolder[]>({
  key: (projectId) => `project:${projectId}:document-folders`,
  load: (projectId, signal) => fetchDocumentFolders(projectId, signal),
  staleTimeMs: 0,
  invalidatedBy: { events: [pageEventFor(PROJECT_DOCUMENTS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === projectId)] },
});
