// The records of a project's document library as the documents calls answer them, read leniently
// at the boundary: a field of the wrong type takes its default, an entry without an id or a path is
// skipped.
import { fieldsOf, isText, readList } from '../../platform/records';

export interface Document {
  id: string;
  /** Full path inside the project, segments joined by "/", no leading "/". */
  path: string;
  name: string;
  /** The path without its last segment; "" at the root. */
  folder: string;
  bytes: number;
  contentType: string;
  createdAt: string;
  /** Sent back as "expectedUpdatedAt" when the document is replaced. */
  updatedAt: string;
  viewerKind: string;
  /** "ready", "processing" or "failed"; anything else (or "") means not indexed. */
  searchStatus: string;
  promotedFrom?: { chatId: string; uploadId: string };
}

export interface DocumentFolder {
  path: string;
  name: string;
  /** Path of the parent folder; "" at the top. */
  parent: string;
  documentCount: number;
  createdAt: string | null;
}

export interface DocumentPage {
  items: Document[];
  nextCursor: string | null;
}

const textOr = (value: unknown, fallback: string): string => (isText(value) ? value : fallback);
const countOf = (value: unknown): number => (typeof value === 'number' && Number.isFinite(value) && value >= 0 ? value : 0);

function lastSegment(path: string): string {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? path : path.slice(slash + 1);
}

function parentOf(path: string): string {
  const slash = path.lastIndexOf('/');
  return slash < 0 ? '' : path.slice(0, slash);
}

export function readDocument(value: unknown): Document | null {
  const fields = fieldsOf(value);
  if (!isText(fields.id) || !isText(fields.path)) return null;
  const path = fields.path;
  const document: Document = {
    id: fields.id,
    path,
    name: textOr(fields.name, lastSegment(path)),
    folder: textOr(fields.folder, parentOf(path)),
    bytes: countOf(fields.bytes),
    contentType: textOr(fields.contentType, ''),
    createdAt: textOr(fields.createdAt, ''),
    updatedAt: textOr(fields.updatedAt, ''),
    viewerKind: textOr(fields.viewerKind, 'download'),
    searchStatus: textOr(fields.searchStatus, ''),
  };
  const origin = fieldsOf(fields.promotedFrom);
  if (isText(origin.chatId) && isText(origin.uploadId)) document.promotedFrom = { chatId: origin.chatId, uploadId: origin.uploadId };
  return document;
}

export function readDocumentFolder(value: unknown): DocumentFolder | null {
  const fields = fieldsOf(value);
  if (!isText(fields.path) || fields.path === '') return null;
  return {
    path: fields.path,
    name: textOr(fields.name, lastSegment(fields.path)),
    parent: textOr(fields.parent, parentOf(fields.path)),
    documentCount: countOf(fields.documentCount),
    createdAt: isText(fields.createdAt) ? fields.createdAt : null,
  };
}

export function readDocumentPage(value: unknown): DocumentPage {
  const fields = fieldsOf(value);
  if (!Array.isArray(fields.items)) throw new Error('invalid documents page');
  return { items: readList(fields.items, readDocument), nextCursor: isText(fields.nextCursor) && fields.nextCursor !== '' ? fields.nextCursor : null };
}

export function readDocumentFolders(value: unknown): DocumentFolder[] {
  const fields = fieldsOf(value);
  if (!Array.isArray(fields.items)) throw new Error('invalid folders answer');
  return readList(fields.items, readDocumentFolder);
}
