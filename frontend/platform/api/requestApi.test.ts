import { HttpResponse, http } from 'msw';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, apiError, json, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { API_BASE } from '../config/buildSettings';
import { ApiRequestError, UNKNOWN_API_ERROR } from './apiErrors';
import { apiRoute, setApiBase } from './apiRoute';
import { apiRequestInit, requestApi, requestApiJson, requestFailed } from './requestApi';

const ORIGIN = 'https://app.quarlent.example';
const network = setupServer();
let server: FakeWorkspaceServer;

interface Seen {
  method: string;
  contentType: string | null;
  correlationId: string | null;
  credentials: RequestCredentials;
  body: string;
}
let seen: Seen[];

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
});
afterAll(() => {
  network.close();
});
beforeEach(() => {
  setApiBase(`${ORIGIN}/api`);
  server = new FakeWorkspaceServer();
  seen = [];
  server.route('ALL', '/roles/:id', ({ request, body, params }) => {
    seen.push({
      method: request.method,
      contentType: request.headers.get('Content-Type'),
      correlationId: request.headers.get('x-correlation-id'),
      credentials: request.credentials,
      body,
    });
    switch (params.id) {
      case 'gone':
        return apiError(404, 'PROJECT_ROLE_NOT_FOUND', 'No such role', { max: 3, secret: 'x' });
      case 'broken':
        return new Response('<html>upstream error</html>', { status: 502 });
      case 'empty':
        return new Response(null, { status: 204 });
      case 'garbled':
        return new Response('{"name":', { status: 200 });
      default:
        return json({ id: params.id, name: 'Reviewer' });
    }
  });
  network.use(...mswHandlers(server, ORIGIN));
});
afterEach(() => {
  network.resetHandlers();
  setApiBase(API_BASE);
});

function parseRole(value: unknown): { id: string; name: string } {
  const role = value as { id?: unknown; name?: unknown } | null;
  if (typeof role?.id !== 'string' || typeof role.name !== 'string') throw new Error('not a role');
  return { id: role.id, name: role.name };
}

async function failure(promise: Promise<unknown>): Promise<unknown> {
  try {
    await promise;
  } catch (error) {
    return error;
  }
  throw new Error('the request did not fail');
}

describe('request functions', () => {
  it('send with the credentials mode, a correlation id and a JSON body, and answer the checked value', async () => {
    const role = await requestApiJson(apiRoute('roles', 'r1'), { method: 'PATCH', json: { name: 'Reviewer' }, parse: parseRole });
    await requestApi(apiRoute('roles', 'r1'));
    expect(role).toEqual({ id: 'r1', name: 'Reviewer' });
    expect(seen[0]).toMatchObject({ method: 'PATCH', contentType: 'application/json', credentials: 'include', body: '{"name":"Reviewer"}' });
    expect(seen[1]).toMatchObject({ method: 'GET', contentType: null, body: '' });
    expect(seen[0]!.correlationId).toBeTruthy();
    expect(seen[1]!.correlationId).not.toBe(seen[0]!.correlationId);
  });

  it('passes on the credentials mode, referrer policy and keep-alive asked for, and the API defaults otherwise', () => {
    expect(apiRequestInit({ credentials: 'same-origin', referrerPolicy: 'no-referrer', keepalive: true, cache: 'no-store' })).toMatchObject({
      credentials: 'same-origin',
      referrerPolicy: 'no-referrer',
      keepalive: true,
      cache: 'no-store',
    });
    const plain = apiRequestInit({});
    expect(plain.credentials).toBe('include');
    expect(plain).not.toHaveProperty('referrerPolicy');
    expect(plain).not.toHaveProperty('keepalive');
  });

  it.each<[string, string, unknown]>([
    ['a failing status raises the error body\'s info', 'gone', { code: 'PROJECT_ROLE_NOT_FOUND', params: { max: 3 } }],
    ['a failing status without a readable body raises UNKNOWN', 'broken', UNKNOWN_API_ERROR],
    ['a body that is not JSON raises UNKNOWN', 'garbled', UNKNOWN_API_ERROR],
    ['an answer without a body fails the shape check of a value', 'empty', UNKNOWN_API_ERROR],
  ])('%s', async (_name, id, info) => {
    const error = await failure(requestApiJson(apiRoute('roles', id), { parse: parseRole }));
    expect(error).toBeInstanceOf(ApiRequestError);
    expect((error as ApiRequestError).info).toEqual(info);
  });

  it('raises UNKNOWN when the answer fails the shape check', async () => {
    const error = await failure(requestApiJson(apiRoute('roles', 'r1'), { parse: () => { throw new Error('wrong shape'); } }));
    expect((error as ApiRequestError).info).toEqual(UNKNOWN_API_ERROR);
  });

  it('gives nothing for 204 to a function that expects nothing', async () => {
    await expect(requestApi(apiRoute('roles', 'empty'), { method: 'DELETE' })).resolves.toBeUndefined();
    await expect(requestApiJson(apiRoute('roles', 'empty'), { method: 'DELETE', parse: (value) => (value === null ? 'deleted' : 'kept') })).resolves.toBe('deleted');
  });

  it('raises UNKNOWN when the request cannot be sent', async () => {
    network.use(http.all(`${ORIGIN}/api/roles/:id`, () => HttpResponse.error()));
    const error = await failure(requestApi(apiRoute('roles', 'r1')));
    expect(error).toBeInstanceOf(ApiRequestError);
    expect((error as ApiRequestError).info).toEqual(UNKNOWN_API_ERROR);
  });

  it("raises the area's own error for a refusal and for a request that got no answer", async () => {
    class RoleError extends Error {
      constructor(readonly status: number | null, readonly body: string) {
        super(`role request failed: ${String(status)}`);
      }
    }
    const readError = async (answer: Response | null) => new RoleError(answer?.status ?? null, answer ? await answer.text() : '');
    const refused = await failure(requestApiJson(apiRoute('roles', 'broken'), { parse: parseRole, readError }));
    expect(refused).toBeInstanceOf(RoleError);
    expect(refused).toMatchObject({ status: 502, body: '<html>upstream error</html>' });

    network.use(http.all(`${ORIGIN}/api/roles/:id`, () => HttpResponse.error()));
    const unsent = await failure(requestApi(apiRoute('roles', 'r1'), { readError }));
    expect(unsent).toBeInstanceOf(RoleError);
    expect(unsent).toMatchObject({ status: null });
    const unsentJson = await failure(requestApiJson(apiRoute('roles', 'r1'), { parse: parseRole, readError: requestFailed('role') }));
    expect((unsentJson as Error).message).toBe('role request failed: no answer');
  });

  it('lets an abort through as an abort, so a superseded request is not shown as a failure', async () => {
    const controller = new AbortController();
    controller.abort();
    const error = await failure(requestApi(apiRoute('roles', 'r1'), { signal: controller.signal }));
    expect(error).not.toBeInstanceOf(ApiRequestError);
    expect((error as Error).name).toBe('AbortError');
    expect(seen).toEqual([]);
  });
});
