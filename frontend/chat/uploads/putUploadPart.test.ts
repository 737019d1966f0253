import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setApiBase } from '../../platform/api';
import { FakeShell } from '../../testing/fakeShell';
import { createPutUploadPart, type ProgressRequest, type UploadPartRequest } from './putUploadPart';

const BASE = 'https://app.quarlent.example/api';
const STORAGE = 'https://storage.example.net/bucket/part-1?signature=abc';

/** The upload-progress request object as a test drives it. */
class FakeRequest implements ProgressRequest {
  withCredentials = false;
  status = 0;
  readonly upload = { onprogress: null as ((event: ProgressEvent) => void) | null };
  onload: (() => void) | null = null;
  onerror: (() => void) | null = null;
  ontimeout: (() => void) | null = null;
  onabort: (() => void) | null = null;
  method = '';
  url = '';
  readonly headers: [string, string][] = [];
  body: Blob | null = null;
  aborted = false;
  private answerHeaders: Record<string, string> = {};

  open(method: string, url: string): void {
    this.method = method;
    this.url = url;
  }
  setRequestHeader(name: string, value: string): void {
    this.headers.push([name, value]);
  }
  getResponseHeader(name: string): string | null {
    return this.answerHeaders[name.toLowerCase()] ?? null;
  }
  send(body: Blob): void {
    this.body = body;
  }
  abort(): void {
    this.aborted = true;
    this.onabort?.();
  }
  progress(loaded: number): void {
    this.upload.onprogress?.(new ProgressEvent('progress', { loaded }));
  }
  respond(status: number, headers: Record<string, string> = {}): void {
    this.status = status;
    this.answerHeaders = Object.fromEntries(Object.entries(headers).map(([name, value]) => [name.toLowerCase(), value]));
    this.onload?.();
  }
}

/** A part sender over fake request objects, made by the given factory (a freshly loaded one in desktop tests). */
function sender(create: typeof createPutUploadPart = createPutUploadPart) {
  const requests: FakeRequest[] = [];
  const put = create({
    newRequest: () => {
      const request = new FakeRequest();
      requests.push(request);
      return request;
    },
  });
  return { put, requests };
}

function part(url: string, fields: Partial<UploadPartRequest> = {}): UploadPartRequest {
  return { url, body: new Blob(['part bytes']), signal: new AbortController().signal, onProgress: () => undefined, ...fields };
}

beforeEach(() => {
  setApiBase(BASE);
});

describe('sending a part in a browser', () => {
  it.each([
    { name: 'an API path is placed under the base and carries cookies', base: BASE, url: '/api/upload-sessions/u1/parts/1', sentTo: `${BASE}/upload-sessions/u1/parts/1`, credentials: true },
    { name: 'an API path on the page’s own server carries no cross-site cookies', base: '', url: '/api/upload-sessions/u1/parts/1', sentTo: '/api/upload-sessions/u1/parts/1', credentials: false },
    { name: 'a storage address goes as given, without cookies', base: BASE, url: STORAGE, sentTo: STORAGE, credentials: false },
  ])('$name', async ({ base, url, sentTo, credentials }) => {
    setApiBase(base);
    const { put, requests } = sender();
    const sent = put(part(url, { headers: { 'x-part-checksum': 'abc' } }));
    const [request] = requests;
    expect(request).toMatchObject({ method: 'PUT', url: sentTo, withCredentials: credentials, headers: [['x-part-checksum', 'abc']] });
    request!.respond(200, { ETag: '"e1"' });
    await expect(sent).resolves.toEqual({ status: 200, etag: '"e1"' });
  });

  it('reports the bytes sent so far and answers a status without an ETag as null', async () => {
    const { put, requests } = sender();
    const progress: number[] = [];
    const sent = put(part('/api/p/1', { onProgress: (bytes) => progress.push(bytes) }));
    requests[0]!.progress(4);
    requests[0]!.progress(10);
    requests[0]!.respond(500);
    await expect(sent).resolves.toEqual({ status: 500, etag: null });
    expect(progress).toEqual([4, 10]);
    expect(requests[0]!.body).toBeInstanceOf(Blob);
  });

  it.each(['onerror', 'ontimeout'] as const)('answers status 0 when the request fails at the network level (%s)', async (handler) => {
    const { put, requests } = sender();
    const sent = put(part('/api/p/1'));
    requests[0]![handler]?.();
    await expect(sent).resolves.toEqual({ status: 0, etag: null });
  });

  it('rejects with an abort error, without sending, when the signal fired before', async () => {
    const { put, requests } = sender();
    const control = new AbortController();
    control.abort();
    await expect(put(part('/api/p/1', { signal: control.signal }))).rejects.toMatchObject({ name: 'AbortError' });
    expect(requests).toEqual([]);
  });

  it('aborts the request and rejects with an abort error when the signal fires during the send', async () => {
    const { put, requests } = sender();
    const control = new AbortController();
    const sent = put(part('/api/p/1', { signal: control.signal }));
    control.abort();
    await expect(sent).rejects.toMatchObject({ name: 'AbortError' });
    expect(requests[0]!.aborted).toBe(true);
  });
});

describe('sending a part inside the desktop shell', () => {
  const networkFetch = globalThis.fetch;
  afterEach(() => {
    globalThis.fetch = networkFetch;
    FakeShell.uninstall();
  });

  /** The part sender of a page whose session bootstrap ran in the shell with the stored token. */
  async function desktopSender() {
    new FakeShell({ storedToken: 'token-1' }).install();
    vi.resetModules();
    const platform = await import('../../platform/session');
    await platform.installDesktopSessionBootstrap();
    expect(platform.isDesktopSessionMode()).toBe(true);
    const { createPutUploadPart: create } = await import('./putUploadPart');
    return sender(create);
  }

  it.each([
    { name: 'an API path', url: '/api/upload-sessions/u1/parts/1', sentTo: `${BASE}/upload-sessions/u1/parts/1`, bearer: true },
    { name: 'an absolute address under the API base', url: `${BASE}/upload-sessions/u1/parts/1`, sentTo: `${BASE}/upload-sessions/u1/parts/1`, bearer: true },
    { name: 'a storage address', url: STORAGE, sentTo: STORAGE, bearer: false },
    { name: 'an address that only begins like the API base', url: 'https://app.quarlent.example/apiary/x', sentTo: 'https://app.quarlent.example/apiary/x', bearer: false },
  ])('gives $name the session’s bearer only when it lies under the API base, and never cookies', async ({ url, sentTo, bearer }) => {
    const { put, requests } = await desktopSender();
    void put(part(url, { headers: { Authorization: 'from the server', 'x-part-checksum': 'abc' } }));
    const [request] = requests;
    expect(request).toMatchObject({ url: sentTo, withCredentials: false });
    expect(request!.headers).toEqual(
      bearer
        ? [['x-part-checksum', 'abc'], ['Authorization', 'Bearer token-1']]
        : [['Authorization', 'from the server'], ['x-part-checksum', 'abc']],
    );
  });
});
