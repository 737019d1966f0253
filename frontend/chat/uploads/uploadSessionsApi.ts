// The client of the upload-sessions protocol: every request goes through the global request
// function (so inside the desktop shell the wrapped one adds the session), carries a correlation
// id and the credentials mode of the API, and every failure is an `UploadApiError`.
import { CORRELATION_HEADER, apiCredentialsMode, apiRoute, withCorrelationId } from '../../platform/api';
import { type UploadLimits } from '../../platform/files';
import { UploadApiError, readUploadError, uploadError } from './UploadApiError';
import { parseUploadLimits } from './uploadLimits';
import {
  isFields,
  readCompletedPart,
  readPartTarget,
  readUpload,
  readUploadFailure,
  readUploads,
  type CompletedPart,
  type Upload,
  type UploadFailure,
  type UploadPartTarget,
  type UploadScope,
} from './uploadRecords';
import { CONNECTION_DROPPED_TEXT, UNEXPECTED_ANSWER_TEXT } from './uploadTexts';

export interface UploadInitFile {
  clientKey: string;
  name: string;
  size: number;
  contentType: string;
}

export interface UploadInitBody {
  scope: UploadScope;
  files: UploadInitFile[];
}

/** A session the server opened (or found again) for one file. */
export interface UploadSessionItem {
  uploadId: string;
  upload?: Upload;
  partSize: number;
  parts: UploadPartTarget[];
  completedParts: CompletedPart[];
}

export type UploadInitItem = { error: UploadFailure } | UploadSessionItem;

export interface UploadCompleteAnswer {
  upload: Upload;
  duplicateOf: string | null;
}

export type UploadDestinationBody =
  | { destination: 'document'; documentPath: string }
  | { destination: 'automation_input'; automationId?: string; nodeId?: string }
  | { destination: string; [field: string]: unknown };

export interface UploadSessionsApi {
  limits(): Promise<UploadLimits>;
  init(body: UploadInitBody, signal?: AbortSignal): Promise<{ files: UploadInitItem[] }>;
  refreshParts(uploadId: string, partNumbers: readonly number[], signal?: AbortSignal): Promise<{ parts: UploadPartTarget[] }>;
  complete(uploadId: string, body: { parts: CompletedPart[] }, signal?: AbortSignal): Promise<UploadCompleteAnswer>;
  abort(uploadId: string): Promise<void>;
  status(scope: UploadScope, signal?: AbortSignal): Promise<{ files: Upload[] }>;
  setDestination(uploadId: string, body: UploadDestinationBody): Promise<Upload>;
}

/** The query that names a scope to the status and events operations: "chatId=…" or "draftKey=…". */
export function uploadScopeQuery(scope: UploadScope): string {
  const query = new URLSearchParams('chatId' in scope ? { chatId: scope.chatId } : { draftKey: scope.draftKey });
  return query.toString();
}

/** The URL of the scope's "upload-changed" event stream. */
export function uploadEventsUrl(scope: UploadScope): string {
  return `${apiRoute('upload-sessions', 'events')}?${uploadScopeQuery(scope)}`;
}

interface Call {
  method: string;
  segments: string[];
  query?: string;
  body?: unknown;
  signal?: AbortSignal | undefined;
}

function unexpected(status: number, correlationId: string): UploadApiError {
  return uploadError('storage_unavailable', UNEXPECTED_ANSWER_TEXT, { status, retryable: true, correlationId });
}

function readInitItem(value: unknown): UploadInitItem | null {
  if (!isFields(value)) return null;
  if (value.error !== undefined) {
    const failure = readUploadFailure(value.error);
    return failure ? { error: failure } : null;
  }
  const { uploadId, partSize } = value;
  if (typeof uploadId !== 'string' || typeof partSize !== 'number' || !Number.isSafeInteger(partSize) || partSize < 1) return null;
  const item: UploadSessionItem = {
    uploadId,
    partSize,
    parts: (Array.isArray(value.parts) ? value.parts.map(readPartTarget) : []).filter((part) => part !== null),
    completedParts: (Array.isArray(value.completedParts) ? value.completedParts.map(readCompletedPart) : []).filter(
      (part) => part !== null,
    ),
  };
  const upload = readUpload(value.upload);
  if (upload) item.upload = upload;
  return item;
}

/** The protocol client over a request function (the global one, looked up on every call, by default). */
// A direct fetch: the upload protocol tells each status apart and names a failure by the correlation id it sent.
export function createUploadSessionsApi(request: typeof fetch = (input, init) => globalThis.fetch(input, init)): UploadSessionsApi {
  /** Sends one call and answers its JSON body, or null for an empty answer. */
  async function send({ method, segments, query, body, signal }: Call): Promise<{ value: unknown; status: number; correlationId: string }> {
    const url = apiRoute('upload-sessions', ...segments) + (query ? `?${query}` : '');
    const headers = withCorrelationId();
    const correlationId = headers.get(CORRELATION_HEADER) ?? '';
    const init: RequestInit = { method, headers, credentials: apiCredentialsMode() };
    if (body !== undefined) {
      headers.set('Content-Type', 'application/json');
      init.body = JSON.stringify(body);
    }
    if (signal) init.signal = signal;
    let answer: Response;
    try {
      answer = await request(url, init);
    } catch (error) {
      if (signal?.aborted) throw error;
      throw uploadError('storage_unavailable', CONNECTION_DROPPED_TEXT, { retryable: true, correlationId });
    }
    if (answer.status < 200 || answer.status > 299) throw await readUploadError(answer, correlationId);
    if (answer.status === 204) return { value: null, status: answer.status, correlationId };
    let text: string;
    try {
      text = await answer.text();
    } catch (error) {
      if (signal?.aborted) throw error;
      throw uploadError('storage_unavailable', CONNECTION_DROPPED_TEXT, { retryable: true, correlationId });
    }
    if (text.trim() === '') return { value: null, status: answer.status, correlationId };
    try {
      return { value: JSON.parse(text) as unknown, status: answer.status, correlationId };
    } catch {
      throw unexpected(answer.status, correlationId);
    }
  }

  return {
    async limits() {
      const { value } = await send({ method: 'GET', segments: ['limits'] });
      return parseUploadLimits(value);
    },

    async init(body, signal) {
      const { value, status, correlationId } = await send({ method: 'POST', segments: ['init'], body, signal });
      const files = isFields(value) && Array.isArray(value.files) ? value.files.map(readInitItem) : null;
      if (files === null || files.some((item) => item === null)) throw unexpected(status, correlationId);
      return { files: files as UploadInitItem[] };
    },

    async refreshParts(uploadId, partNumbers, signal) {
      const { value, status, correlationId } = await send({
        method: 'POST',
        segments: [uploadId, 'parts'],
        body: { partNumbers: [...partNumbers] },
        signal,
      });
      if (!isFields(value) || !Array.isArray(value.parts)) throw unexpected(status, correlationId);
      return { parts: value.parts.map(readPartTarget).filter((part) => part !== null) };
    },

    async complete(uploadId, body, signal) {
      const parts = [...body.parts].sort((a, b) => a.partNumber - b.partNumber);
      const { value, status, correlationId } = await send({ method: 'POST', segments: [uploadId, 'complete'], body: { parts }, signal });
      const upload = isFields(value) ? readUpload(value.upload) : null;
      if (!isFields(value) || upload === null) throw unexpected(status, correlationId);
      return { upload, duplicateOf: typeof value.duplicateOf === 'string' ? value.duplicateOf : null };
    },

    async abort(uploadId) {
      await send({ method: 'DELETE', segments: [uploadId] });
    },

    async status(scope, signal) {
      const { value } = await send({ method: 'GET', segments: ['status'], query: uploadScopeQuery(scope), signal });
      return { files: isFields(value) ? readUploads(value.files) : [] };
    },

    async setDestination(uploadId, body) {
      const { value, status, correlationId } = await send({ method: 'PATCH', segments: [uploadId, 'destination'], body });
      const upload = readUpload(isFields(value) && isFields(value.upload) ? value.upload : value);
      if (upload === null) throw unexpected(status, correlationId);
      return upload;
    },
  };
}
