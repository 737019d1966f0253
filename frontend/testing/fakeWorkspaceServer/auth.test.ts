// The user's own update on the fake server: a field of the wrong type or a language that is not
// supported is refused, and a refused update changes nothing; what is taken shows in the next
// session read.
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';
import type { FakeUser } from './fakeServerKit';

const API = 'https://api.example/api';
let server: FakeWorkspaceServer;
let user: FakeUser;
let token: string;

beforeEach(() => {
  server = new FakeWorkspaceServer();
  user = server.addUser({ locale: 'en', defaultEffort: 'low' });
  token = server.startSession(user.id);
});

async function send(method: string, path: string, body?: unknown): Promise<{ status: number; body: unknown }> {
  const init: RequestInit = { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' } };
  if (body !== undefined) init.body = JSON.stringify(body);
  const answer = await server.handle(new Request(`${API}${path}`, init));
  if (!answer) throw new Error(`no route for ${path}`);
  return { status: answer.status, body: await answer.json() };
}

describe("the user's own update", () => {
  it.each([
    { name: 'a supported language', fields: { locale: 'es' }, status: 200, stored: { locale: 'es', defaultEffort: 'low' } },
    { name: 'no language', fields: { locale: null }, status: 200, stored: { locale: null, defaultEffort: 'low' } },
    { name: 'a default effort', fields: { defaultEffort: 'high' }, status: 200, stored: { locale: 'en', defaultEffort: 'high' } },
    { name: 'an unsupported language', fields: { locale: 'fr', defaultEffort: 'high' }, status: 400, code: 'INVALID_LOCALE', stored: { locale: 'en', defaultEffort: 'low' } },
    { name: 'a language with a region', fields: { locale: 'es-MX' }, status: 400, code: 'INVALID_LOCALE', stored: { locale: 'en', defaultEffort: 'low' } },
    { name: 'an unknown default effort', fields: { defaultEffort: 'turbo' }, status: 400, code: 'INVALID_EFFORT', stored: { locale: 'en', defaultEffort: 'low' } },
    { name: 'a field of the wrong type', fields: { defaultEffort: 'high', locale: 3 }, status: 400, code: 'INVALID_REQUEST', stored: { locale: 'en', defaultEffort: 'low' } },
  ])('with $name answers $status and stores what it took', async ({ fields, status, code, stored }) => {
    const answer = await send('POST', '/auth/update-user', fields);
    expect(answer.status).toBe(status);
    if (code) expect(answer.body).toMatchObject({ code });
    const session = await send('GET', '/auth/get-session');
    expect(session.body).toMatchObject({ user: stored });
  });
});
