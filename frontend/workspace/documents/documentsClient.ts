// The client of a project's documents and folders, through the platform's request functions
// without a correlation header: a failed answer becomes a `ProjectDocumentError` from its status
// alone; a network failure stays the fetch's own error. Document calls leave announcing the change
// to their callers; folder calls announce it after their success.
import { apiRoute, requestApi, requestApiJson, type ReadApiError } from '../../platform/api';
import { invalidateProjectDocuments } from '../../platform/cache';
import { readDocument, readDocumentFolders, readDocumentPage, type Document, type DocumentFolder, type DocumentPage } from './documentRecords';
import { projectDocumentError, type DocumentCallKind } from './ProjectDocumentError';

export interface DocumentListOptions {
  folder?: string;
  /** Only the folder's own documents, not those of its subfolders. */
  direct?: boolean;
  q?: string;
  extension?: string;
  cursor?: string;
  limit?: number;
}

export interface DocumentReplacement {
  id: string;
  updatedAt: string;
}

interface DocumentRequest {
  method?: string;
  json?: unknown;
  body?: BodyInit;
  signal?: AbortSignal;
  call: DocumentCallKind;
}

const documentError =
  (call: DocumentCallKind): ReadApiError =>
  (answer, cause) => {
    if (answer !== null) return projectDocumentError(answer.status, call);
    return cause instanceof Error ? cause : new TypeError('the documents request got no answer');
  };

async function send(url: string, { call, ...request }: DocumentRequest): Promise<void> {
  await requestApi(url, { ...request, uncorrelated: true, readError: documentError(call) });
}

function sendJson<T>(url: string, { call, ...request }: DocumentRequest, read: (value: unknown) => T): Promise<T> {
  return requestApiJson(url, { ...request, uncorrelated: true, readError: documentError(call), parse: read });
}

function requireDocument(value: unknown): Document {
  const document = readDocument(value);
  if (!document) throw new Error('invalid document answer');
  return document;
}

function withQuery(url: string, parameters: URLSearchParams): string {
  const query = parameters.toString();
  return query === '' ? url : `${url}?${query}`;
}

const documentsRoute = (projectId: string) => apiRoute('projects', projectId, 'documents');
const foldersRoute = (projectId: string) => apiRoute('projects', projectId, 'documents', 'folders');

export function fetchProjectDocuments(projectId: string, options: DocumentListOptions = {}, signal?: AbortSignal): Promise<DocumentPage> {
  const parameters = new URLSearchParams();
  if (options.folder !== undefined) parameters.set('folder', options.folder);
  if (options.direct) parameters.set('direct', 'true');
  if (options.q !== undefined) parameters.set('q', options.q);
  if (options.extension !== undefined) parameters.set('extension', options.extension);
  if (options.cursor !== undefined) parameters.set('cursor', options.cursor);
  if (options.limit !== undefined) parameters.set('limit', String(options.limit));
  return sendJson(withQuery(documentsRoute(projectId), parameters), { signal, call: 'document' }, readDocumentPage);
}

export function fetchProjectDocument(projectId: string, documentId: string, signal?: AbortSignal): Promise<Document> {
  return sendJson(apiRoute('projects', projectId, 'documents', documentId), { signal, call: 'document' }, requireDocument);
}

/** Uploads the file to the path (a new document), or replaces the given document with it. */
export function uploadProjectDocument(
  projectId: string,
  file: File,
  path: string,
  signal?: AbortSignal,
  replacement?: DocumentReplacement,
): Promise<Document> {
  const parameters = new URLSearchParams();
  if (path !== '') parameters.set('path', path);
  if (replacement) {
    parameters.set('replaceDocumentId', replacement.id);
    parameters.set('expectedUpdatedAt', replacement.updatedAt);
  }
  const form = new FormData();
  form.append('file', file);
  const call = replacement ? 'replace' : 'document';
  return sendJson(withQuery(documentsRoute(projectId), parameters), { method: 'POST', body: form, signal, call }, requireDocument);
}

/** Renames or moves the document to the new path. */
export function moveProjectDocument(projectId: string, documentId: string, newPath: string): Promise<Document> {
  return sendJson(apiRoute('projects', projectId, 'documents', documentId), { method: 'PATCH', json: { path: newPath }, call: 'document' }, requireDocument);
}

export async function deleteProjectDocument(projectId: string, documentId: string): Promise<void> {
  await send(apiRoute('projects', projectId, 'documents', documentId), { method: 'DELETE', call: 'delete' });
}

export interface DocumentPromotion {
  chatId: string;
  uploadId: string;
  path: string;
}

export function promoteToDocuments(projectId: string, promotion: DocumentPromotion): Promise<Document> {
  const url = apiRoute('projects', projectId, 'documents', 'promote');
  return sendJson(url, { method: 'POST', json: { chatId: promotion.chatId, uploadId: promotion.uploadId, path: promotion.path }, call: 'document' }, requireDocument);
}

/** The URL of the document's content; with download, the server answers it as an attachment. */
export function documentContentUrl(projectId: string, documentId: string, options: { download?: boolean } = {}): string {
  const url = apiRoute('projects', projectId, 'documents', documentId, 'content');
  return options.download ? `${url}?download=1` : url;
}

export function fetchDocumentFolders(projectId: string, signal?: AbortSignal): Promise<DocumentFolder[]> {
  return sendJson(foldersRoute(projectId), { signal, call: 'folder' }, readDocumentFolders);
}

/** Creates the folder. The answer's body is the server's own and is not read (it may be empty). */
export async function createDocumentFolder(projectId: string, path: string): Promise<void> {
  await send(foldersRoute(projectId), { method: 'POST', json: { path }, call: 'folder' });
  invalidateProjectDocuments(projectId);
}

/** Renames or moves the folder with everything under it; the answer's body is not read. */
export async function moveDocumentFolder(projectId: string, path: string, newPath: string): Promise<void> {
  await send(foldersRoute(projectId), { method: 'PATCH', json: { path, newPath }, call: 'folder' });
  invalidateProjectDocuments(projectId);
}

/** Deletes the folder and everything under it. */
export async function deleteDocumentFolder(projectId: string, path: string): Promise<void> {
  await send(withQuery(foldersRoute(projectId), new URLSearchParams({ path })), { method: 'DELETE', call: 'folder' });
  invalidateProjectDocuments(projectId);
}

/** A mention of a document, as the pickers of other areas list it. */
export interface DocumentMention {
  type: 'document';
  id: string;
  label: string;
}

/** Every document of the project as a mention, read in pages of 100 until the last or an abort. */
export async function fetchAllDocumentMentions(projectId: string, signal?: AbortSignal): Promise<DocumentMention[]> {
  const documents = await readAllPages(projectId, signal, true);
  return documents.map((document) => ({ type: 'document', id: document.id, label: document.path }));
}

/**
 * The project's documents, read in pages of 100 following the cursors; with `stopOnAbort` an
 * abort between pages ends the reading with what was read so far.
 */
async function readAllPages(projectId: string, signal: AbortSignal | undefined, stopOnAbort: boolean): Promise<Document[]> {
  const documents: Document[] = [];
  let cursor: string | undefined;
  do {
    const page = await fetchProjectDocuments(projectId, cursor === undefined ? { limit: 100 } : { limit: 100, cursor }, signal);
    documents.push(...page.items);
    cursor = page.nextCursor ?? undefined;
  } while (cursor !== undefined && !(stopOnAbort && signal?.aborted));
  return documents;
}

/** Every document of the project, read in pages of 100 to the end. */
export function fetchAllProjectDocuments(projectId: string, signal?: AbortSignal): Promise<Document[]> {
  return readAllPages(projectId, signal, false);
}
