// The fake server's upload sessions: limits, init (which finds a known client key's session again
// with its completed parts), fresh part targets, part PUTs whose ETag is the part's digest,
// complete (which finds duplicates by content digest), delete, the scope's status and its
// "upload-changed" stream, and the destination of a sent file. A run start that names upload ids
// sets their `sentAt`. Tests script faults per part and init items that are errors or stored.
// Part bytes are digested and dropped, so a benchmark can send gigabytes through it.
// The limits module is free of side effects; the platform's entry point would load the whole client
// into the server's process.
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from '../../platform/files/uploadLimits';
import type { FakeAgentRuns } from './agentRuns';
import type { FakeServer, FakeServerArea, RouteContext } from './fakeServerKit';
import { WorkspaceEventHub } from './workspaceEvents';

const MIB = 1024 * 1024;

/** The server's upload limits; it starts from the client's defaults. */
export type FakeUploadLimits = UploadLimits;

export interface FakeUploadFailure {
  code: string;
  message: string;
  retryable?: boolean;
}

export type FakeUploadStatus = 'transferring' | 'uploaded' | 'profiled' | 'ready' | 'failed' | 'cancelled';

export interface FakeUploadSession {
  uploadId: string;
  clientKey: string | null;
  /** "chat:<id>" or "draft:<key>". */
  scopeKey: string;
  name: string;
  size: number;
  contentType: string;
  status: FakeUploadStatus;
  sentAt: string | null;
  failure: FakeUploadFailure | null;
  destination: string | null;
  documentId: string | null;
  correlationId: string;
  createdAt: string;
  partSize: number;
  /** The digest of each stored part, by part number. */
  parts: Map<number, string>;
  /** The token each part's current target carries. */
  tokens: Map<number, string>;
  /** Digest of the whole content, once complete. */
  digest: string | null;
  /** What the server judged of a sent file: reason, automation, profile, index status and progress, asset path… */
  analysis: Record<string, unknown>;
}

/** A sent file to seed: its name and size, where it went, and what the server judged of it. */
export interface FakeSentUpload {
  /** A UUID, as the server gives; a new one by default. */
  uploadId?: string;
  name: string;
  size?: number;
  contentType?: string;
  status?: FakeUploadStatus;
  destination?: string;
  failure?: FakeUploadFailure;
  analysis?: Record<string, unknown>;
}

/**
 * A scripted answer to a part PUT: a status (403, 500…), a dropped connection, or an answer that
 * comes late (after `delayMs`, or once `hold` settles); `times` PUTs get it (default 1).
 */
export type FakePartFault = (
  | { status: number }
  | { drop: true }
  | { delayMs: number }
  | { hold: Promise<void>; onArrive?: () => void }
) & { times?: number };

/** An init item the next init answers with: an error item, or a file the server already stores. */
export type FakeInitItem = 'stored' | FakeUploadFailure;

/** What the server saw of one part PUT. */
export interface FakePartRequest {
  uploadId: string;
  partNumber: number;
  authorization: string | null;
  cookie: string | null;
  status: number;
}

interface ScriptedFault {
  partNumber: number;
  uploadId: string | null;
  fault: FakePartFault;
  remaining: number;
}

function jsonAnswer(value: unknown, status = 200): Response {
  return new Response(JSON.stringify(value), { status, headers: { 'Content-Type': 'application/json' } });
}

function failureAnswer(status: number, code: string, message: string): Response {
  return jsonAnswer({ error: { code, message, retryable: status >= 500 } }, status);
}

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function parseBody(body: string): unknown {
  try {
    return JSON.parse(body) as unknown;
  } catch {
    return undefined;
  }
}

async function sha256Hex(bytes: BufferSource): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (byte) => byte.toString(16).padStart(2, '0')).join('');
}

function scopeKeyOf(value: unknown): string | null {
  if (!isObject(value)) return null;
  if (typeof value.chatId === 'string' && value.chatId !== '') return `chat:${value.chatId}`;
  if (typeof value.draftKey === 'string' && value.draftKey !== '') return `draft:${value.draftKey}`;
  return null;
}

function queryScopeKey(url: URL): string | null {
  const chatId = url.searchParams.get('chatId');
  if (chatId) return `chat:${chatId}`;
  const draftKey = url.searchParams.get('draftKey');
  return draftKey ? `draft:${draftKey}` : null;
}

const STORED: readonly FakeUploadStatus[] = ['uploaded', 'profiled', 'ready'];

export class FakeUploads implements FakeServerArea {
  /** Bytes per part of new sessions. */
  partSize = 8 * MIB;
  limits: FakeUploadLimits = { ...DEFAULT_UPLOAD_LIMITS };
  /** When set, part targets are absolute addresses on this origin instead of "/api/..." paths. */
  partAddressOrigin: string | null = null;
  /** Upload sessions by id; deleted ones are gone. */
  readonly sessions = new Map<string, FakeUploadSession>();
  readonly partRequests: FakePartRequest[] = [];
  /** The "upload-changed" streams, by scope key. */
  readonly events = new WorkspaceEventHub();
  private readonly faults: ScriptedFault[] = [];
  private readonly initItems: FakeInitItem[] = [];
  private apiBasePath = '/api';
  private nextId = 1;
  /** Each destination PATCH, in order, with its body. */
  readonly destinationBodies: { uploadId: string; body: Record<string, unknown> }[] = [];
  /** The next this many destination changes fail with 500. */
  destinationFailures = 0;
  /** Answer a destination change with the bare record instead of {upload}. */
  bareDestinationAnswer = false;
  /** The label of an automation input by node id, for files moved into it. */
  readonly automationLabels = new Map<string, string>();

  /** Scripts the next PUTs of the part (of any upload, or of one). */
  failPart(partNumber: number, fault: FakePartFault, uploadId: string | null = null): void {
    this.faults.push({ partNumber, uploadId, fault, remaining: fault.times ?? 1 });
  }

  /** Holds the next PUT of the part until `release`; `arrived` settles when it reaches the server. */
  holdPart(partNumber: number): { arrived: Promise<void>; release: () => void } {
    let release!: () => void;
    let arrive!: () => void;
    const hold = new Promise<void>((resolve) => (release = resolve));
    const arrived = new Promise<void>((resolve) => (arrive = resolve));
    this.failPart(partNumber, { hold, onArrive: arrive });
    return { arrived, release };
  }

  /** The next init items answer these, in order, before the usual checks. */
  scriptInitItems(...items: FakeInitItem[]): void {
    this.initItems.push(...items);
  }

  /** Sets a session's status (a later step of the server) and announces it. */
  setStatus(uploadId: string, status: FakeUploadStatus, failure: FakeUploadFailure | null = null): void {
    const session = this.require(uploadId);
    session.status = status;
    session.failure = failure;
    this.announce(session);
  }

  /** Sets `sentAt` on the uploads, as a run start that names them does. */
  markSent(uploadIds: readonly string[]): void {
    for (const uploadId of uploadIds) {
      const session = this.sessions.get(uploadId);
      if (!session || session.sentAt !== null) continue;
      session.sentAt = new Date().toISOString();
      this.announce(session);
    }
  }

  /** The upload sessions of a scope, oldest first. */
  inScope(scopeKey: string): FakeUploadSession[] {
    return [...this.sessions.values()].filter((session) => session.scopeKey === scopeKey);
  }

  record(session: FakeUploadSession): Record<string, unknown> {
    return {
      uploadId: session.uploadId,
      clientKey: session.clientKey,
      name: session.name,
      size: session.size,
      contentType: session.contentType,
      status: session.status,
      sentAt: session.sentAt,
      failure: session.failure ? { retryable: false, correlationId: session.correlationId, ...session.failure } : null,
      destination: session.destination,
      documentId: session.documentId,
      correlationId: session.correlationId,
      createdAt: session.createdAt,
      ...session.analysis,
    };
  }

  /** Seeds files sent in a chat's turn, in order; answers their sessions. */
  addSentUploads(chatId: string, files: readonly FakeSentUpload[]): FakeUploadSession[] {
    return files.map((file) => {
      const session = this.createSession(`chat:${chatId}`, { name: file.name, size: file.size ?? 1024, contentType: file.contentType }, file.status ?? 'ready');
      if (file.uploadId !== undefined) {
        this.sessions.delete(session.uploadId);
        session.uploadId = file.uploadId;
        this.sessions.set(session.uploadId, session);
      }
      session.sentAt = new Date().toISOString();
      session.destination = file.destination ?? null;
      session.failure = file.failure ?? null;
      session.analysis = { ...file.analysis };
      this.announce(session);
      return session;
    });
  }

  /** Installed after the agent runs, whose accepted starts mark the uploads they name as sent. */
  install(server: FakeServer & { readonly agentRuns: FakeAgentRuns }): void {
    this.apiBasePath = server.apiBasePath;
    const signedIn = (handle: (context: RouteContext) => Response | Promise<Response>) => (context: RouteContext) =>
      context.session ? handle(context) : failureAnswer(401, 'not_found', 'Sign in to upload files');

    server.route('GET', '/upload-sessions/limits', signedIn(() => jsonAnswer(this.limits)));
    server.route('POST', '/upload-sessions/init', signedIn((context) => this.init(context)));
    server.route('GET', '/upload-sessions/status', signedIn(({ url }) => {
      const scopeKey = queryScopeKey(url);
      if (!scopeKey) return failureAnswer(400, 'not_found', 'chatId or draftKey is required');
      return jsonAnswer({ files: this.inScope(scopeKey).map((session) => this.record(session)) });
    }));
    server.route('GET', '/upload-sessions/events', signedIn(({ request, url }) => {
      const scopeKey = queryScopeKey(url);
      if (!scopeKey) return failureAnswer(400, 'not_found', 'chatId or draftKey is required');
      return this.events.open(request, scopeKey);
    }));
    server.route('POST', '/upload-sessions/:uploadId/parts', signedIn((context) => this.refreshParts(context)));
    server.route('PUT', '/upload-sessions/:uploadId/parts/:partNumber', (context) => this.putPart(context), { rawBody: true });
    server.route('POST', '/upload-sessions/:uploadId/complete', signedIn((context) => this.complete(context)));
    server.route('DELETE', '/upload-sessions/:uploadId', signedIn(({ params }) => {
      const session = this.sessions.get(params.uploadId ?? '');
      if (!session) return failureAnswer(404, 'not_found', 'No such upload');
      this.sessions.delete(session.uploadId);
      this.events.send('upload-changed', JSON.stringify({ deleted: true, uploadId: session.uploadId }), session.scopeKey);
      return new Response(null, { status: 204 });
    }));
    server.route('PATCH', '/upload-sessions/:uploadId/destination', signedIn(({ params, body }) => {
      const session = this.sessions.get(params.uploadId ?? '');
      if (!session) return failureAnswer(404, 'not_found', 'No such upload');
      const fields = parseBody(body);
      if (!isObject(fields) || typeof fields.destination !== 'string') return failureAnswer(400, 'invalid_parts', 'destination is required');
      this.destinationBodies.push({ uploadId: session.uploadId, body: fields });
      if (this.destinationFailures > 0) {
        this.destinationFailures -= 1;
        return failureAnswer(500, 'not_found', 'The destination could not be changed');
      }
      session.destination = fields.destination;
      session.documentId = fields.destination === 'document' ? (session.documentId ?? `document-${this.nextId++}`) : null;
      // The server binds an automation input's file and unbinds it elsewhere.
      const rest = Object.fromEntries(Object.entries(session.analysis).filter(([key]) => key !== 'automation' && key !== 'destinationRef'));
      session.analysis =
        fields.destination === 'automation_input' && typeof fields.nodeId === 'string'
          ? { ...rest, automation: { automationId: typeof fields.automationId === 'string' ? fields.automationId : undefined, nodeId: fields.nodeId, label: this.automationLabels.get(fields.nodeId) ?? fields.nodeId } }
          : rest;
      this.announce(session);
      return jsonAnswer(this.bareDestinationAnswer ? this.record(session) : { upload: this.record(session) });
    }));
    server.agentRuns.startListeners.add((_chatId, body) => {
      const fields = parseBody(body);
      if (isObject(fields) && Array.isArray(fields.uploadIds)) {
        this.markSent(fields.uploadIds.filter((id): id is string => typeof id === 'string'));
      }
    });
  }

  private require(uploadId: string): FakeUploadSession {
    const session = this.sessions.get(uploadId);
    if (!session) throw new Error(`No fake upload ${uploadId}`);
    return session;
  }

  private announce(session: FakeUploadSession): void {
    this.events.send('upload-changed', JSON.stringify({ upload: this.record(session) }), session.scopeKey);
  }

  private partCount(session: FakeUploadSession): number {
    return Math.max(1, Math.ceil(session.size / session.partSize));
  }

  private partLength(session: FakeUploadSession, partNumber: number): number {
    return Math.max(0, Math.min(session.partSize, session.size - (partNumber - 1) * session.partSize));
  }

  /** New targets (with new tokens, so older targets of these parts stop working). */
  private targets(session: FakeUploadSession, partNumbers: readonly number[]): { partNumber: number; url: string }[] {
    return partNumbers.map((partNumber) => {
      const token = crypto.randomUUID();
      session.tokens.set(partNumber, token);
      const path = `/upload-sessions/${session.uploadId}/parts/${partNumber}?token=${token}`;
      const url = this.partAddressOrigin === null ? `/api${path}` : `${this.partAddressOrigin}${this.apiBasePath}${path}`;
      return { partNumber, url };
    });
  }

  private missingParts(session: FakeUploadSession): number[] {
    const missing: number[] = [];
    for (let partNumber = 1; partNumber <= this.partCount(session); partNumber += 1) {
      if (!session.parts.has(partNumber)) missing.push(partNumber);
    }
    return missing;
  }

  private sessionItem(session: FakeUploadSession): Record<string, unknown> {
    const stored = STORED.includes(session.status);
    return {
      uploadId: session.uploadId,
      upload: this.record(session),
      partSize: session.partSize,
      parts: stored ? [] : this.targets(session, this.missingParts(session)),
      completedParts: [...session.parts.entries()].map(([partNumber, digest]) => ({ partNumber, etag: `"${digest}"` })),
    };
  }

  private createSession(scopeKey: string, file: Record<string, unknown>, status: FakeUploadStatus): FakeUploadSession {
    const id = this.nextId++;
    const session: FakeUploadSession = {
      // Bare UUIDs, as the server issues them: the sent message's attachment ids name them.
      uploadId: crypto.randomUUID(),
      clientKey: typeof file.clientKey === 'string' ? file.clientKey : null,
      scopeKey,
      name: typeof file.name === 'string' ? file.name : 'file',
      size: typeof file.size === 'number' ? file.size : 0,
      contentType: typeof file.contentType === 'string' && file.contentType !== '' ? file.contentType : 'application/octet-stream',
      status,
      sentAt: null,
      failure: null,
      destination: null,
      documentId: null,
      correlationId: `upload-correlation-${id}`,
      createdAt: new Date().toISOString(),
      partSize: this.partSize,
      parts: new Map(),
      tokens: new Map(),
      digest: null,
      analysis: {},
    };
    this.sessions.set(session.uploadId, session);
    this.announce(session);
    return session;
  }

  private initItem(scopeKey: string, file: unknown): Record<string, unknown> {
    if (!isObject(file)) return { error: { code: 'invalid_parts', message: 'The file is not described.', retryable: false } };
    const scripted = this.initItems.shift();
    if (scripted === 'stored') return this.sessionItem(this.createSession(scopeKey, file, 'uploaded'));
    if (scripted) return { error: { retryable: false, correlationId: '', ...scripted } };

    const size = typeof file.size === 'number' && Number.isSafeInteger(file.size) ? file.size : -1;
    if (size === 0) return { error: { code: 'empty_file', message: 'The file is empty.', retryable: false } };
    if (size < 0) return { error: { code: 'size_mismatch', message: 'The file size is not valid.', retryable: false } };
    if (size > this.limits.maxFileBytes) return { error: { code: 'file_too_large', message: 'The file is too large.', retryable: false } };
    const known = typeof file.clientKey === 'string' ? this.inScope(scopeKey).find((session) => session.clientKey === file.clientKey) : undefined;
    if (known && known.status !== 'cancelled' && known.status !== 'failed') {
      if (known.size !== size || known.name !== file.name) {
        return { error: { code: 'size_mismatch', message: 'The file differs from the one this upload began with.', retryable: false } };
      }
      return this.sessionItem(known);
    }
    const unsent = this.inScope(scopeKey).filter((session) => session.sentAt === null && session.status !== 'cancelled');
    if (unsent.length >= this.limits.maxFilesPerTurn) {
      return { error: { code: 'too_many_files', message: 'Too many files for one message.', retryable: false } };
    }
    return this.sessionItem(this.createSession(scopeKey, file, 'transferring'));
  }

  private init({ body }: RouteContext): Response {
    const fields = parseBody(body);
    const scopeKey = isObject(fields) ? scopeKeyOf(fields.scope) : null;
    if (!isObject(fields) || scopeKey === null || !Array.isArray(fields.files)) {
      return failureAnswer(400, 'invalid_parts', 'scope and files are required');
    }
    return jsonAnswer({ files: fields.files.map((file) => this.initItem(scopeKey, file)) });
  }

  private refreshParts({ params, body }: RouteContext): Response {
    const session = this.sessions.get(params.uploadId ?? '');
    if (!session) return failureAnswer(404, 'not_found', 'No such upload');
    if (session.status !== 'transferring') return failureAnswer(409, 'invalid_parts', 'The upload is not transferring');
    const fields = parseBody(body);
    const wanted = isObject(fields) && Array.isArray(fields.partNumbers) ? fields.partNumbers : [];
    const count = this.partCount(session);
    const partNumbers = wanted.filter((value): value is number => Number.isInteger(value) && (value as number) >= 1 && (value as number) <= count);
    return jsonAnswer({ parts: this.targets(session, partNumbers) });
  }

  private nextFault(uploadId: string, partNumber: number): FakePartFault | null {
    const scripted = this.faults.find(
      (candidate) => candidate.remaining > 0 && candidate.partNumber === partNumber && (candidate.uploadId === null || candidate.uploadId === uploadId),
    );
    if (!scripted) return null;
    scripted.remaining -= 1;
    return scripted.fault;
  }

  private async putPart({ params, request, url, session: signedIn }: RouteContext): Promise<Response> {
    const uploadId = params.uploadId ?? '';
    const partNumber = Number(params.partNumber);
    const log: FakePartRequest = {
      uploadId,
      partNumber,
      authorization: request.headers.get('Authorization'),
      cookie: request.headers.get('Cookie'),
      status: 0,
    };
    this.partRequests.push(log);
    const answer = (response: Response) => {
      log.status = response.type === 'error' ? 0 : response.status;
      return response;
    };
    const session = this.sessions.get(uploadId);
    if (!session) return answer(failureAnswer(404, 'not_found', 'No such upload'));
    // A "/api/..." target is the API's own address and needs the session; an absolute address
    // stands for a storage address, which its token alone admits.
    if (this.partAddressOrigin === null && !signedIn) return answer(failureAnswer(401, 'not_found', 'Sign in to upload files'));
    const token = url.searchParams.get('token');
    if (session.status !== 'transferring' || token === null || session.tokens.get(partNumber) !== token) {
      return answer(failureAnswer(403, 'transfer_expired', 'The part target has expired.'));
    }
    const fault = this.nextFault(uploadId, partNumber);
    if (fault && 'status' in fault) return answer(failureAnswer(fault.status, fault.status === 403 ? 'transfer_expired' : 'storage_unavailable', 'Scripted part failure'));
    if (fault && 'drop' in fault) return answer(Response.error());
    if (fault && 'delayMs' in fault) await new Promise((resolve) => setTimeout(resolve, fault.delayMs));
    if (fault && 'hold' in fault) {
      fault.onArrive?.();
      await fault.hold;
    }
    const bytes = new Uint8Array(await request.arrayBuffer());
    if (bytes.byteLength !== this.partLength(session, partNumber)) {
      return answer(failureAnswer(400, 'size_mismatch', 'The part has the wrong length.'));
    }
    const digest = await sha256Hex(bytes);
    session.parts.set(partNumber, digest);
    return answer(new Response(null, { status: 200, headers: { ETag: `"${digest}"` } }));
  }

  private async complete({ params, body }: RouteContext): Promise<Response> {
    const session = this.sessions.get(params.uploadId ?? '');
    if (!session) return failureAnswer(404, 'not_found', 'No such upload');
    if (STORED.includes(session.status)) return jsonAnswer({ upload: this.record(session), duplicateOf: null });
    const fields = parseBody(body);
    const parts = isObject(fields) && Array.isArray(fields.parts) ? fields.parts : [];
    const count = this.partCount(session);
    const valid =
      parts.length === count &&
      parts.every((part, index) => isObject(part) && part.partNumber === index + 1 && part.etag === `"${session.parts.get(index + 1) ?? ''}"`);
    if (!valid) return failureAnswer(400, 'invalid_parts', 'The parts do not match the stored parts.');
    const digests = Array.from({ length: count }, (_, index) => session.parts.get(index + 1) ?? '').join('');
    session.digest = await sha256Hex(new TextEncoder().encode(`${session.size}:${session.partSize}:${digests}`));
    const original = this.inScope(session.scopeKey).find(
      (other) => other !== session && other.digest === session.digest && STORED.includes(other.status),
    );
    if (original) {
      // The same content is stored already: this session is dropped and the original answered.
      this.sessions.delete(session.uploadId);
      return jsonAnswer({ upload: this.record(original), duplicateOf: original.uploadId });
    }
    session.status = 'uploaded';
    this.announce(session);
    return jsonAnswer({ upload: this.record(session), duplicateOf: null });
  }
}
