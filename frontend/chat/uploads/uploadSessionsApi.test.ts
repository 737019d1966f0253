import { beforeEach, describe, expect, it } from 'vitest';
import { setApiBase } from '../../platform/api';
import { UploadApiError, readUploadError } from './UploadApiError';
import { createUploadSessionsApi } from './uploadSessionsApi';

const BASE = 'https://app.quarlent.example/api';

beforeEach(() => {
  setApiBase(BASE);
});

function answer(body: unknown, status: number, headers: Record<string, string> = {}): Response {
  return new Response(typeof body === 'string' ? body : JSON.stringify(body), { status, headers });
}

describe('readUploadError', () => {
  it.each([
    {
      name: 'fields in an error object, with a message list',
      response: () => answer({ error: { code: 'file_too_large', message: ['Too', 'big.'], retryable: false, correlationId: 'c-1' } }, 413),
      failure: { code: 'file_too_large', message: 'Too big.', retryable: false, correlationId: 'c-1' },
    },
    {
      name: 'fields at the top of the body; a 403 is not retryable',
      response: () => answer({ code: 'transfer_expired', message: 'Expired.' }, 403),
      failure: { code: 'transfer_expired', message: 'Expired.', retryable: false, correlationId: 'request-1' },
    },
    {
      name: 'an unknown code at 404 reads "not_found"',
      response: () => answer({ code: 'GONE', message: 'Gone.' }, 404),
      failure: { code: 'not_found', message: 'Gone.', retryable: false, correlationId: 'request-1' },
    },
    {
      name: 'no code at 413 reads "file_too_large"',
      response: () => answer({}, 413),
      failure: { code: 'file_too_large', message: 'The file could not be uploaded.', retryable: false, correlationId: 'request-1' },
    },
    {
      name: 'a body that is not JSON at 503: retryable, with the fallback text',
      response: () => answer('<html>busy</html>', 503),
      failure: { code: 'storage_unavailable', message: 'The file could not be uploaded.', retryable: true, correlationId: 'request-1' },
    },
    {
      name: 'a blank message and 429: retryable, with the fallback text',
      response: () => answer({ message: '   ' }, 429),
      failure: { code: 'storage_unavailable', message: 'The file could not be uploaded.', retryable: true, correlationId: 'request-1' },
    },
    {
      name: 'a 408 is retryable unless the body says otherwise',
      response: () => answer({ retryable: false }, 408),
      failure: { code: 'storage_unavailable', message: 'The file could not be uploaded.', retryable: false, correlationId: 'request-1' },
    },
    {
      name: 'an empty correlation id gives way to the answer header',
      response: () => answer({ correlationId: '' }, 400, { 'x-correlation-id': 'from-header' }),
      failure: { code: 'storage_unavailable', message: 'The file could not be uploaded.', retryable: false, correlationId: 'from-header' },
    },
  ])('$name', async ({ response, failure }) => {
    const error = await readUploadError(response(), 'request-1');
    expect(error).toBeInstanceOf(UploadApiError);
    expect(error.name).toBe('UploadApiError');
    expect(error.message).toBe(failure.message);
    expect(error.failure).toEqual(failure);
  });
});

describe('the upload-sessions client', () => {
  function client(reply: (url: string, init: RequestInit) => Response | Promise<Response>) {
    const calls: { url: string; init: RequestInit }[] = [];
    const api = createUploadSessionsApi((input, init = {}) => {
      const url = typeof input === 'string' ? input : input instanceof URL ? input.href : input.url;
      calls.push({ url, init });
      return Promise.resolve(reply(url, init));
    });
    return { api, calls };
  }

  it('sends each operation under the API base with a correlation id, JSON bodies and the API credentials mode', async () => {
    const { api, calls } = client((url) => {
      if (url.endsWith('/init')) return answer({ files: [{ uploadId: 'u1', partSize: 4, parts: [{ partNumber: 1, url: '/api/p/1' }], completedParts: [] }] }, 200);
      if (url.endsWith('/complete')) return answer({ upload: { uploadId: 'u1', name: 'a.txt', size: 3, status: 'uploaded' }, duplicateOf: null }, 200);
      if (url.includes('/status')) return answer({ files: 'none' }, 200);
      return new Response(null, { status: 204 });
    });
    const scope = { draftKey: 'd 1', projectId: 'p1' };
    const file = { clientKey: 'k1', name: 'a.txt', size: 3, contentType: 'text/plain' };
    await api.init({ scope, files: [file] });
    const completed = await api.complete('u1', { parts: [{ partNumber: 2, etag: 'b' }, { partNumber: 1, etag: 'a' }] });
    expect(await api.status(scope)).toEqual({ files: [] });
    await api.abort('u/1');
    expect(completed).toMatchObject({ upload: { uploadId: 'u1', sentAt: null }, duplicateOf: null });
    expect(calls.map(({ url, init }) => [init.method, url, init.body ?? null])).toEqual([
      ['POST', `${BASE}/upload-sessions/init`, JSON.stringify({ scope, files: [file] })],
      ['POST', `${BASE}/upload-sessions/u1/complete`, JSON.stringify({ parts: [{ partNumber: 1, etag: 'a' }, { partNumber: 2, etag: 'b' }] })],
      ['GET', `${BASE}/upload-sessions/status?draftKey=d+1`, null],
      ['DELETE', `${BASE}/upload-sessions/u%2F1`, null],
    ]);
    for (const { init } of calls) {
      const headers = new Headers(init.headers);
      expect(headers.get('x-correlation-id')).toBeTruthy();
      expect(headers.get('Content-Type')).toBe(init.body === undefined ? null : 'application/json');
      expect(init.credentials).toBe('include');
    }
  });

  it('throws a dropped-connection error carrying the request’s correlation id when the request fails', async () => {
    const { api, calls } = client(() => {
      throw new TypeError('Failed to fetch');
    });
    const error = await api.refreshParts('u1', [1, 2]).catch((caught: unknown) => caught);
    expect(error).toBeInstanceOf(UploadApiError);
    expect(error).toMatchObject({
      status: 0,
      failure: {
        code: 'storage_unavailable',
        message: 'The connection dropped while uploading.',
        retryable: true,
        correlationId: new Headers(calls[0]!.init.headers).get('x-correlation-id'),
      },
    });
  });

  it('rethrows an abort of the caller', async () => {
    const control = new AbortController();
    const { api } = client(() => {
      control.abort();
      throw new DOMException('aborted', 'AbortError');
    });
    await expect(api.init({ scope: { chatId: 'c1' }, files: [] }, control.signal)).rejects.toMatchObject({ name: 'AbortError' });
  });

  it.each([
    { name: 'a body that is not JSON', body: 'ok' },
    { name: 'an init answer without files', body: '{"files":null}' },
    { name: 'an init item without a part size', body: '{"files":[{"uploadId":"u1"}]}' },
  ])('reads $name as an unexpected answer', async ({ body }) => {
    const { api } = client(() => answer(body, 201));
    await expect(api.init({ scope: { chatId: 'c1' }, files: [] })).rejects.toMatchObject({
      status: 201,
      failure: { code: 'storage_unavailable', message: 'The upload service answered something unexpected.', retryable: true },
    });
  });

  it('reads an init error item and a destination answered with or without its wrapper', async () => {
    const record = { uploadId: 'u1', name: 'a.txt', size: 3, status: 'ready', destination: 'document', documentId: 'd1' };
    let reply: unknown = { files: [{ error: { code: 'too_many_files', message: 'Too many.' } }] };
    const { api } = client(() => answer(reply, 200));
    expect(await api.init({ scope: { chatId: 'c1' }, files: [] })).toEqual({
      files: [{ error: { code: 'too_many_files', message: 'Too many.', retryable: false, correlationId: '' } }],
    });
    reply = { upload: record };
    expect(await api.setDestination('u1', { destination: 'document', documentPath: 'a.txt' })).toMatchObject(record);
    reply = record;
    expect(await api.setDestination('u1', { destination: 'document', documentPath: 'a.txt' })).toMatchObject(record);
  });
});
