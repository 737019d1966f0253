// The records of the upload-sessions protocol as the client reads them, and the small pure rules
// over them. Server answers are read here, at the boundary, so the rest of the uploads code can
// trust their types.

/** Where uploads belong: an existing chat, or the draft of a chat that does not exist yet. */
export type UploadScope = { chatId: string } | { draftKey: string; projectId?: string };

export const UPLOAD_FAILURE_CODES = [
  'file_too_large',
  'too_many_files',
  'empty_file',
  'size_mismatch',
  'invalid_parts',
  'transfer_expired',
  'not_found',
  'storage_unavailable',
  'analysis_failed',
] as const;

export type UploadFailureCode = (typeof UPLOAD_FAILURE_CODES)[number];

/** Codes the client gives when it refuses a file before uploading it. */
export type UploadRefusalCode = 'empty_file' | 'image_too_large' | 'file_too_large' | 'too_many_files';

export interface UploadFailure {
  code: string;
  /** Shown to the user as it stands. */
  message: string;
  retryable: boolean;
  /** May be empty. */
  correlationId: string;
}

export type UploadStatus = 'transferring' | 'uploaded' | 'profiled' | 'ready' | 'failed' | 'cancelled';

/** The server's record of one upload session. Fields other views read are kept as they came. */
export interface Upload {
  uploadId: string;
  clientKey: string | null;
  name: string;
  size: number;
  contentType?: string;
  /** A status the client does not know is kept as text. */
  status: UploadStatus | (string & {});
  /** When a turn that uses the file was sent; null before. */
  sentAt: string | null;
  failure?: UploadFailure | null;
  destination?: string | null;
  documentId?: string | null;
  correlationId?: string;
  [field: string]: unknown;
}

/** Where to PUT one part; `url` is absolute or a "/api/..." path. */
export interface UploadPartTarget {
  partNumber: number;
  url: string;
  headers?: Record<string, string>;
}

export interface CompletedPart {
  partNumber: number;
  etag: string;
}

export type UploadPhase = 'queued' | 'transferring' | 'uploaded' | 'failed' | 'paused';

/** What the manager shows of one file; a new object on every change. */
export interface UploadEntry {
  readonly localId: string;
  readonly clientKey: string;
  readonly scopeKey: string;
  readonly name: string;
  readonly size: number;
  readonly contentType: string;
  readonly phase: UploadPhase;
  /** Bytes of finished parts plus bytes in flight, at most `size`. */
  readonly bytesTransferred: number;
  readonly uploadId: string | null;
  readonly upload: Upload | null;
  readonly error: UploadFailure | null;
  /** The server found this file to be the same as one already uploaded. */
  readonly duplicateNotice: boolean;
  /** The entry this one was merged into, or null. */
  readonly collapsedInto: string | null;
}

/** One row of a scope's transfer journal in session storage. */
export interface UploadJournalRow {
  clientKey: string;
  name: string;
  size: number;
  lastModified: number | null;
  uploadId: string | null;
}

export const DEFAULT_CONTENT_TYPE = 'application/octet-stream';

/** "chat:<chatId>" or "draft:<draftKey>". */
export function uploadScopeKey(scope: UploadScope): string {
  return 'chatId' in scope ? `chat:${scope.chatId}` : `draft:${scope.draftKey}`;
}

const READY_STATUSES: readonly string[] = ['uploaded', 'profiled', 'ready'];

/** True once the file is stored on the server. */
export function isUploadReady(upload: Pick<Upload, 'status'>): boolean {
  return READY_STATUSES.includes(upload.status);
}

export function isDocumentUpload(upload: Pick<Upload, 'documentId' | 'destination'>): boolean {
  return (upload.documentId ?? null) !== null || upload.destination === 'document';
}

/** Whether the document binding changed from `previous` (absent for a first version) to `next`. */
export function documentUploadChanged(previous: Upload | undefined, next: Upload): boolean {
  if (previous === undefined) return isDocumentUpload(next);
  return (previous.documentId ?? null) !== (next.documentId ?? null) || isDocumentUpload(previous) !== isDocumentUpload(next);
}

type Fields = Record<string, unknown>;

export function isFields(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function isText(value: unknown): value is string {
  return typeof value === 'string';
}

function isByteCount(value: unknown): value is number {
  return typeof value === 'number' && Number.isSafeInteger(value) && value >= 0;
}

/** A failure as the server sends it, or null when it has no code or message. */
export function readUploadFailure(value: unknown): UploadFailure | null {
  if (!isFields(value) || !isText(value.code) || !isText(value.message)) return null;
  return {
    code: value.code,
    message: value.message,
    retryable: value.retryable === true,
    correlationId: isText(value.correlationId) ? value.correlationId : '',
  };
}

/** An upload record, or null when its id, name, size or status does not read. */
export function readUpload(value: unknown): Upload | null {
  if (!isFields(value) || !isText(value.uploadId) || !isText(value.name) || !isByteCount(value.size) || !isText(value.status)) {
    return null;
  }
  const upload: Upload = {
    ...value,
    uploadId: value.uploadId,
    clientKey: isText(value.clientKey) ? value.clientKey : null,
    name: value.name,
    size: value.size,
    status: value.status,
    sentAt: isText(value.sentAt) ? value.sentAt : null,
  };
  if (isText(value.contentType)) upload.contentType = value.contentType;
  else delete upload.contentType;
  if ('failure' in value) upload.failure = readUploadFailure(value.failure);
  return upload;
}

/** The records of a list that read; a missing or non-array value is an empty list. */
export function readUploads(value: unknown): Upload[] {
  if (!Array.isArray(value)) return [];
  return value.map(readUpload).filter((upload): upload is Upload => upload !== null);
}

function readHeaders(value: unknown): Record<string, string> | undefined {
  if (!isFields(value)) return undefined;
  return Object.fromEntries(Object.entries(value).filter((entry): entry is [string, string] => isText(entry[1])));
}

export function readPartTarget(value: unknown): UploadPartTarget | null {
  if (!isFields(value) || !Number.isSafeInteger(value.partNumber) || (value.partNumber as number) < 1 || !isText(value.url)) {
    return null;
  }
  const target: UploadPartTarget = { partNumber: value.partNumber as number, url: value.url };
  const headers = readHeaders(value.headers);
  if (headers) target.headers = headers;
  return target;
}

export function readCompletedPart(value: unknown): CompletedPart | null {
  if (!isFields(value) || !Number.isSafeInteger(value.partNumber) || (value.partNumber as number) < 1 || !isText(value.etag)) {
    return null;
  }
  return { partNumber: value.partNumber as number, etag: value.etag };
}
