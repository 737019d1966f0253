// The page's one document upload queue: files handed in are checked (type, content, size against
// the upload limits), de-duplicated by exact path, and uploaded at most three at a time in list
// order. Failed entries keep their file for a retry; a reset (organization change, sign-out)
// aborts everything and ignores the late answers. While anything uploads, leaving the page asks
// first.
import type { UploadLimits } from '../../platform/files';
import type { Document } from './documentRecords';
import type { DocumentReplacement } from './documentsClient';
import { isProjectDocumentError } from './ProjectDocumentError';
import { cutAtLastSlash, isDocumentUploadName } from './documentPaths';

export const MAX_RUNNING_DOCUMENT_UPLOADS = 3;

export type DocumentUploadStatus = 'uploading' | 'complete' | 'failed';

export interface DocumentUpload {
  id: string;
  projectId: string;
  path: string;
  folder: string;
  name: string;
  bytes: number;
  replacement?: DocumentReplacement;
  status: DocumentUploadStatus;
  error?: string;
  document?: Document;
}

/** The texts the queue shows; taken when shown, so they follow the interface language. */
export interface DocumentUploadTexts {
  unsupportedTitle: () => string;
  unsupportedDescription: (name: string) => string;
  emptyTitle: () => string;
  emptyDescription: (name: string) => string;
  tooLargeTitle: () => string;
  tooLargeDescription: (name: string, limit: number) => string;
  invalidTitle: () => string;
  forbidden: () => string;
  connectionLost: () => string;
}

export interface DocumentUploadQueueDependencies {
  upload: (projectId: string, file: File, path: string, signal: AbortSignal, replacement?: DocumentReplacement) => Promise<Document>;
  loadLimits: () => Promise<UploadLimits>;
  currentLimits: () => UploadLimits;
  maxBytesForFileName: (name: string, limits: UploadLimits) => number;
  showError: (title: string, description: string) => void;
  documentsChanged: (projectId: string) => void;
  texts: DocumentUploadTexts;
  /** Where the leave-page guard is installed. */
  target: Pick<Window, 'addEventListener' | 'removeEventListener'>;
  newId: () => string;
}

export interface DocumentUploadQueue {
  enqueue: (projectId: string, file: File, path?: string, replacement?: DocumentReplacement) => Promise<string>;
  retry: (id: string) => void;
  discard: (id: string) => void;
  pruneListed: (projectId: string, listed: readonly Pick<Document, 'id'>[]) => void;
  reset: () => void;
  snapshot: () => readonly DocumentUpload[];
  subscribe: (listener: () => void) => () => void;
}

/** Cancels an unload so that the browser asks before the page goes. */
function guardUnload(event: BeforeUnloadEvent): void {
  event.preventDefault();
}

export function createDocumentUploadQueue(dependencies: DocumentUploadQueueDependencies): DocumentUploadQueue {
  let uploads: readonly DocumentUpload[] = [];
  const listeners = new Set<() => void>();
  const files = new Map<string, File>();
  const controllers = new Map<string, AbortController>();
  let generation = 0;
  let guarded = false;
  const { texts } = dependencies;

  const publish = (next: readonly DocumentUpload[]): void => {
    uploads = next;
    const uploading = next.some((upload) => upload.status === 'uploading');
    if (uploading && !guarded) {
      dependencies.target.addEventListener('beforeunload', guardUnload);
      guarded = true;
    } else if (!uploading && guarded) {
      dependencies.target.removeEventListener('beforeunload', guardUnload);
      guarded = false;
    }
    for (const listener of [...listeners]) listener();
  };

  const update = (id: string, change: (upload: DocumentUpload) => DocumentUpload): void => {
    publish(uploads.map((upload) => (upload.id === id ? change(upload) : upload)));
  };
  const remove = (id: string): void => {
    files.delete(id);
    publish(uploads.filter((upload) => upload.id !== id));
  };

  const showTooLarge = (name: string, limits: UploadLimits): void => {
    dependencies.showError(texts.tooLargeTitle(), texts.tooLargeDescription(name, dependencies.maxBytesForFileName(name, limits)));
  };

  const isUploadingAt = (projectId: string, path: string, except?: string): DocumentUpload | undefined =>
    uploads.find((upload) => upload.id !== except && upload.projectId === projectId && upload.path === path && upload.status === 'uploading');

  const finish = (upload: DocumentUpload, controller: AbortController): void => {
    if (controllers.get(upload.id) === controller) controllers.delete(upload.id);
    pump();
  };

  const run = (upload: DocumentUpload, file: File): void => {
    const controller = new AbortController();
    controllers.set(upload.id, controller);
    dependencies.upload(upload.projectId, file, upload.path, controller.signal, upload.replacement).then(
      (document) => {
        if (controller.signal.aborted) return;
        files.delete(upload.id);
        update(upload.id, (current) => ({ ...current, status: 'complete', error: undefined, document }));
        dependencies.documentsChanged(upload.projectId);
        finish(upload, controller);
      },
      (error: unknown) => {
        if (controller.signal.aborted) return;
        if (isProjectDocumentError(error) && (error.reason === 'invalid' || error.reason === 'too_large')) {
          remove(upload.id);
          if (error.reason === 'too_large') showTooLarge(upload.name, dependencies.currentLimits());
          else dependencies.showError(texts.invalidTitle(), `${upload.name}: ${error.message}`);
        } else {
          const message = isProjectDocumentError(error) ? (error.reason === 'forbidden' ? texts.forbidden() : error.message) : texts.connectionLost();
          update(upload.id, (current) => ({ ...current, status: 'failed', error: message }));
        }
        finish(upload, controller);
      },
    );
  };

  const pump = (): void => {
    let running = controllers.size;
    for (const upload of uploads) {
      if (running >= MAX_RUNNING_DOCUMENT_UPLOADS) return;
      const file = files.get(upload.id);
      if (upload.status !== 'uploading' || !file || controllers.has(upload.id)) continue;
      run(upload, file);
      running += 1;
    }
  };

  return {
    async enqueue(projectId, file, path = file.name, replacement) {
      if (!isDocumentUploadName(file.name)) {
        dependencies.showError(texts.unsupportedTitle(), texts.unsupportedDescription(file.name));
        return '';
      }
      const noted = generation;
      if (file.size === 0) {
        dependencies.showError(texts.emptyTitle(), texts.emptyDescription(file.name));
        return '';
      }
      const limits = await dependencies.loadLimits();
      if (generation !== noted) return '';
      if (file.size > dependencies.maxBytesForFileName(file.name, limits)) {
        showTooLarge(file.name, limits);
        return '';
      }
      const running = isUploadingAt(projectId, path);
      if (running) return running.id;
      const { folder, name } = cutAtLastSlash(path);
      const upload: DocumentUpload = { id: dependencies.newId(), projectId, path, folder, name, bytes: file.size, status: 'uploading' };
      if (replacement) upload.replacement = replacement;
      files.set(upload.id, file);
      publish([...uploads, upload]);
      pump();
      return upload.id;
    },

    retry(id) {
      const upload = uploads.find((candidate) => candidate.id === id);
      if (!upload || upload.status !== 'failed' || !files.has(id) || isUploadingAt(upload.projectId, upload.path, id)) return;
      update(id, (current) => ({ ...current, status: 'uploading', error: undefined }));
      pump();
    },

    discard(id) {
      if (uploads.some((upload) => upload.id === id && upload.status === 'failed')) remove(id);
    },

    pruneListed(projectId, listed) {
      const ids = new Set(listed.map((document) => document.id));
      const kept = uploads.filter((upload) => upload.projectId !== projectId || !upload.document || !ids.has(upload.document.id));
      if (kept.length !== uploads.length) publish(kept);
    },

    reset() {
      generation += 1;
      for (const controller of controllers.values()) controller.abort();
      controllers.clear();
      files.clear();
      publish([]);
    },

    snapshot: () => uploads,

    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
  };
}
