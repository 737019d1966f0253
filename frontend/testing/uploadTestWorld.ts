// The uploads' unit-test world: the fake workspace server behind msw, a signed-in user, the real
// protocol client, a part sender over fetch that records every part, and a manager whose pauses
// are recorded instead of waited.
import { http } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach } from 'vitest';
import { rebaseApiPath, setApiBase } from '../platform/api';
import { deferred } from './deferred';
import { FakeWorkspaceServer, mswHandlers } from './fakeWorkspaceServer';
import { StandInStream } from './testStreams';
import { abortError, type PutUploadPart, type UploadPartRequest } from '../chat/uploads/putUploadPart';
import { createUploadLiveUpdates, type UploadLiveUpdate, type UploadLiveUpdates, type UploadLiveUpdatesOptions } from '../chat/uploads/uploadLiveUpdates';
import { createUploadManager, type UploadManager, type UploadManagerOptions } from '../chat/uploads/uploadManager';
import type { Upload, UploadEntry, UploadScope } from '../chat/uploads/uploadRecords';
import { createUploadSessionsApi, type UploadSessionsApi } from '../chat/uploads/uploadSessionsApi';

export const ORIGIN = 'https://app.quarlent.example';
export const BASE = `${ORIGIN}/api`;
export const DRAFT: UploadScope = { draftKey: 'draft-1' };
export const MIB = 1024 * 1024;

export interface UploadTestWorld {
  server: FakeWorkspaceServer;
  api: UploadSessionsApi;
  putPart: PutUploadPart;
  /** Every part request the manager made, in order. */
  parts: UploadPartRequest[];
  /** Every pause the manager asked for, in milliseconds. */
  waits: number[];
  manager(options?: Partial<UploadManagerOptions> & { events?: UploadLiveUpdates | null }): UploadManager;
  /** Holds the server's answers to the route until the returned function is called. */
  holdRoute(method: 'get' | 'post', path: string): { arrived: Promise<void>; release: () => void };
  requests(method: string, pathPattern: RegExp): number;
}

/** A file whose bytes are the text repeated to the size; the same text and size make the same content. */
export function makeFile(name: string, size: number, options: { type?: string; lastModified?: number; fill?: string } = {}): File {
  const fill = options.fill ?? name;
  const bytes = new Uint8Array(size);
  for (let index = 0; index < size; index += 1) bytes[index] = fill.charCodeAt(index % fill.length);
  return new File([bytes], name, { type: options.type ?? 'text/plain', lastModified: options.lastModified ?? 1_700_000_000_000 });
}

/** A file that claims a size without holding the bytes (for the size checks). */
export function fileOfSize(name: string, size: number): File {
  const file = new File(['x'], name, { lastModified: 1 });
  Object.defineProperty(file, 'size', { value: size });
  return file;
}

/** The blob's bytes (jsdom's blobs have no `arrayBuffer`). */
function readBytes(blob: Blob): Promise<Uint8Array<ArrayBuffer>> {
  return new Promise((resolve, reject) => {
    const reader = new FileReader();
    reader.onload = () => resolve(new Uint8Array(reader.result as ArrayBuffer));
    reader.onerror = () => reject(reader.error ?? new Error('the blob could not be read'));
    reader.readAsArrayBuffer(blob);
  });
}

/** Read after an await, when the signal may have fired meanwhile. */
function wasAborted(signal: AbortSignal): boolean {
  return signal.aborted;
}

/** Starts the network for the test file and answers a fresh world before each test. */
export function setUpUploadTestWorld(): () => UploadTestWorld {
  const network = setupServer();
  let world: UploadTestWorld | null = null;

  beforeAll(() => {
    network.listen({ onUnhandledRequest: 'error' });
  });
  afterAll(() => {
    network.close();
  });
  beforeEach(() => {
    setApiBase(BASE);
    sessionStorage.clear();
    const server = new FakeWorkspaceServer();
    network.use(...mswHandlers(server, ORIGIN));
    const user = server.addUser();
    const token = server.startSession(user.id);
    const signedIn: typeof fetch = (input, init) => {
      const headers = new Headers(init?.headers);
      headers.set('Authorization', `Bearer ${token}`);
      return fetch(input, { ...init, headers });
    };
    const parts: UploadPartRequest[] = [];
    const waits: number[] = [];
    const putPart: PutUploadPart = async (part) => {
      parts.push(part);
      if (part.signal.aborted) throw abortError();
      const bytes = await readBytes(part.body);
      part.onProgress(bytes.byteLength);
      try {
        const answer = await signedIn(rebaseApiPath(part.url), { method: 'PUT', headers: part.headers ?? {}, body: bytes, signal: part.signal });
        return { status: answer.status, etag: answer.headers.get('ETag') };
      } catch {
        if (wasAborted(part.signal)) throw abortError();
        return { status: 0, etag: null };
      }
    };
    const api = createUploadSessionsApi(signedIn);
    world = {
      server,
      api,
      putPart,
      parts,
      waits,
      manager: (options = {}) =>
        createUploadManager({
          api,
          putPart,
          storage: sessionStorage,
          events: null,
          sleep: (ms) => {
            waits.push(ms);
            return Promise.resolve();
          },
          random: () => 0.999,
          ...options,
        }),
      holdRoute(method, path) {
        let release!: () => void;
        let arrive!: () => void;
        const gate = new Promise<void>((resolve) => (release = resolve));
        const arrived = new Promise<void>((resolve) => (arrive = resolve));
        network.use(
          http[method](`${BASE}${path}`, async ({ request }) => {
            arrive();
            await gate;
            return (await server.handle(request)) ?? undefined;
          }, { once: true }),
        );
        return { arrived, release };
      },
      requests: (method, pathPattern) => server.requests.filter((request) => request.method === method && pathPattern.test(request.path)).length,
    };
  });
  afterEach(() => {
    network.resetHandlers();
    world = null;
  });

  return () => {
    if (!world) throw new Error('the upload test world exists only inside a test');
    return world;
  };
}

/** An upload entry as views read it: a queued file of three bytes unless told otherwise. */
export function uploadEntryOf(fields: Partial<UploadEntry> & Pick<UploadEntry, 'localId'>): UploadEntry {
  return {
    clientKey: `k-${fields.localId}`,
    scopeKey: 'chat:c-1',
    name: `${fields.localId}.csv`,
    size: 3,
    contentType: 'text/csv',
    phase: 'queued',
    bytesTransferred: 0,
    uploadId: null,
    upload: null,
    error: null,
    duplicateNotice: false,
    collapsedInto: null,
    ...fields,
  };
}

/** Live updates over stand-in streams and status answers the test gives, one deferred a call. */
export function standInLiveUpdates(options: Partial<UploadLiveUpdatesOptions> = {}) {
  const streams: StandInStream[] = [];
  const statusCalls: ReturnType<typeof deferred<{ files: Upload[] }>>[] = [];
  const documentsChanged: string[] = [];
  const reports: UploadLiveUpdate[] = [];
  const live = createUploadLiveUpdates({
    api: {
      status: () => {
        const call = deferred<{ files: Upload[] }>();
        statusCalls.push(call);
        return call.promise;
      },
    },
    openStream: (url) => {
      const stream = new StandInStream(url);
      streams.push(stream);
      return stream;
    },
    projectOf: (scope) => ('projectId' in scope ? (scope.projectId ?? null) : null),
    onDocumentsChanged: (projectId) => {
      documentsChanged.push(`${projectId} after ${String(reports.length)} reports`);
    },
    ...options,
  });
  const listener = (update: UploadLiveUpdate) => reports.push(update);
  return { live, streams, statusCalls, documentsChanged, reports, listener };
}
