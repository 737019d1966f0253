// The page's document upload queue and the functions through which views use it.
import { useMemo, useSyncExternalStore } from 'react';
import { invalidateProjectDocuments } from '../../platform/cache';
import { formatByteSize, maxBytesForFileName } from '../../platform/files';
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import { currentDocumentUploadLimits, loadDocumentUploadLimits } from './documentUploadLimits';
import type { Document } from './documentRecords';
import { registerDocumentUploadsReset } from './documentUploadsReset';
import { uploadProjectDocument, type DocumentReplacement } from './documentsClient';
import { createDocumentUploadQueue, type DocumentUpload, type DocumentUploadTexts } from './uploadQueue';

const t = () => fixedTexts('projects');

export const DOCUMENT_UPLOAD_TEXTS: DocumentUploadTexts = {
  unsupportedTitle: () => t()('documents.queue.unsupportedTitle'),
  unsupportedDescription: (name) => t()('documents.queue.unsupportedDescription', { name }),
  emptyTitle: () => t()('documents.queue.emptyTitle'),
  emptyDescription: (name) => t()('documents.queue.emptyDescription', { name }),
  tooLargeTitle: () => t()('documents.queue.tooLargeTitle'),
  tooLargeDescription: (name, limit) => t()('documents.queue.tooLargeDescription', { name, limit: formatByteSize(limit) }),
  invalidTitle: () => t()('documents.queue.invalidTitle'),
  forbidden: () => t()('documents.queue.forbidden'),
  connectionLost: () => t()('documents.queue.connectionLost'),
};

const queue = createDocumentUploadQueue({
  upload: uploadProjectDocument,
  loadLimits: loadDocumentUploadLimits,
  currentLimits: currentDocumentUploadLimits,
  maxBytesForFileName,
  showError: (title, description) => toast.error(title, description),
  documentsChanged: invalidateProjectDocuments,
  texts: DOCUMENT_UPLOAD_TEXTS,
  target: window,
  newId: () => crypto.randomUUID(),
});
registerDocumentUploadsReset(() => queue.reset());

/** Queues the file for the path (its name by default); answers its upload id, or "" when refused. */
export function enqueueDocumentUpload(projectId: string, file: File, path?: string, replacement?: DocumentReplacement): Promise<string> {
  return queue.enqueue(projectId, file, path, replacement);
}

export function retryDocumentUpload(id: string): void {
  queue.retry(id);
}

export function discardDocumentUpload(id: string): void {
  queue.discard(id);
}

/** Drops the project's completed uploads whose documents the listing now shows. */
export function pruneListedDocumentUploads(projectId: string, listed: readonly Pick<Document, 'id'>[]): void {
  queue.pruneListed(projectId, listed);
}

/** Aborts every upload and empties the queue; answers still on their way are ignored. */
export function resetDocumentUploads(): void {
  queue.reset();
}

export function documentUploadsSnapshot(): readonly DocumentUpload[] {
  return queue.snapshot();
}

export function subscribeDocumentUploads(listener: () => void): () => void {
  return queue.subscribe(listener);
}

/** The uploads of one project, rendered again on every change of the queue. */
export function useDocumentUploads(projectId: string): readonly DocumentUpload[] {
  const all = useSyncExternalStore(subscribeDocumentUploads, documentUploadsSnapshot, documentUploadsSnapshot);
  return useMemo(() => all.filter((upload) => upload.projectId === projectId), [all, projectId]);
}
