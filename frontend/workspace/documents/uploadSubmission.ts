// The checks and steps of an upload dialog's submission once the destination is known: limits,
// files still uploading, the name-clash prompt with the signature of the documents it was made
// for, the selected folders (empty ones included, shallow before deep), and the hand-over to the
// upload queue. Nothing is queued before every check has passed.
import type { UploadLimits } from '../../platform/files';
import type { Document, DocumentFolder } from './documentRecords';
import type { DocumentReplacement } from './documentsClient';
import type { FileWithPath } from './droppedFiles';
import { isProjectDocumentError } from './ProjectDocumentError';
import { resolveUploadConflicts, UploadPathTooLongError, type UploadConflictMode } from './resolveUploadConflicts';
import { underDestination } from './uploadSelection';
import type { DocumentUpload } from './uploadQueue';

export interface ConflictPrompt {
  paths: string[];
  signature: string;
}

export interface UploadSubmission {
  projectId: string;
  /** The supported files, with paths relative to the destination. */
  files: readonly FileWithPath[];
  /** Selected folders relative to the destination, shallow before deep. */
  folders: readonly string[];
  destination: string;
  mode: UploadConflictMode;
  prompt: ConflictPrompt | null;
  limits: UploadLimits;
}

export type UploadSubmissionOutcome =
  | { kind: 'error'; message: string }
  | { kind: 'prompt'; prompt: ConflictPrompt }
  | { kind: 'queued' }
  | { kind: 'partlyRefused'; refused: FileWithPath[] };

export interface UploadSubmissionTexts {
  tooManyFiles: (count: number) => string;
  fileEmpty: (name: string) => string;
  fileTooLarge: (name: string, limit: number) => string;
  stillUploading: () => string;
  pathTooLong: (path: string) => string;
  checkFailed: () => string;
}

export interface UploadSubmissionDependencies {
  maxBytesForFileName: (name: string, limits: UploadLimits) => number;
  uploads: () => readonly DocumentUpload[];
  listDocuments: (projectId: string) => Promise<Document[]>;
  listFolders: (projectId: string) => Promise<DocumentFolder[]>;
  createFolder: (projectId: string, path: string) => Promise<unknown>;
  enqueue: (projectId: string, file: File, path: string, replacement?: DocumentReplacement) => Promise<string>;
  texts: UploadSubmissionTexts;
}

/** The existing documents at the paths, as sorted [id, path, updatedAt] triples in JSON. */
export function conflictSignature(documents: readonly Pick<Document, 'id' | 'path' | 'updatedAt'>[], paths: readonly string[]): string {
  const wanted = new Set(paths.map((path) => path.toLowerCase()));
  const triples = documents.filter((document) => wanted.has(document.path.toLowerCase())).map((document) => [document.id, document.path, document.updatedAt]);
  triples.sort((first, second) => JSON.stringify(first).localeCompare(JSON.stringify(second)));
  return JSON.stringify(triples);
}

export async function submitDocumentUpload(submission: UploadSubmission, dependencies: UploadSubmissionDependencies): Promise<UploadSubmissionOutcome> {
  const { texts } = dependencies;
  const { projectId, files, limits, destination } = submission;
  try {
    if (files.length > limits.maxFilesPerTurn) return { kind: 'error', message: texts.tooManyFiles(limits.maxFilesPerTurn) };
    for (const { file } of files) {
      if (file.size === 0) return { kind: 'error', message: texts.fileEmpty(file.name) };
      const limit = dependencies.maxBytesForFileName(file.name, limits);
      if (file.size > limit) return { kind: 'error', message: texts.fileTooLarge(file.name, limit) };
    }
    const items = files.map((item) => ({ file: item, path: underDestination(destination, item.path) }));
    const paths = new Set(items.map((item) => item.path.toLowerCase()));
    const busy = dependencies.uploads().some((upload) => upload.projectId === projectId && upload.status === 'uploading' && paths.has(upload.path.toLowerCase()));
    if (busy) return { kind: 'error', message: texts.stillUploading() };

    const existing = await dependencies.listDocuments(projectId);
    const resolved = resolveUploadConflicts(items, existing, submission.mode, texts.pathTooLong);
    const signature = conflictSignature(existing, [...items.map((item) => item.path)]);
    if (resolved.conflicts.length > 0 && submission.prompt?.signature !== signature) {
      return { kind: 'prompt', prompt: { paths: [...new Set(resolved.conflicts)], signature } };
    }

    const declared = new Set((await dependencies.listFolders(projectId)).map((folder) => folder.path.toLowerCase()));
    for (const folder of submission.folders) {
      const path = underDestination(destination, folder);
      if (declared.has(path.toLowerCase())) continue;
      await dependencies.createFolder(projectId, path);
      declared.add(path.toLowerCase());
    }

    const refused: FileWithPath[] = [];
    for (const item of resolved.items) {
      const id = await dependencies.enqueue(projectId, item.file.file, item.path, item.replacement);
      if (id === '') refused.push(item.file);
    }
    return refused.length > 0 ? { kind: 'partlyRefused', refused } : { kind: 'queued' };
  } catch (failure) {
    // The client's own texts are shown as they are; a network failure's text is the browser's, not ours.
    if (failure instanceof UploadPathTooLongError || isProjectDocumentError(failure)) return { kind: 'error', message: failure.message };
    return { kind: 'error', message: texts.checkFailed() };
  }
}
