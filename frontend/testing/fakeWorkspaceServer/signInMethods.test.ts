// The fake server's sign-in methods refuse, with a message, every change the security page would
// not offer: without a fresh proof for that very change, the only method away, or a password change
// or disconnection before the e-mail is verified. What it allows changes what GET answers.
import { beforeEach, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from './FakeWorkspaceServer';
import type { FakeUser } from './fakeServerKit';
import { PROOF_LIFETIME_MS } from './signInMethods';

const API = 'https://api.example/api';
let server: FakeWorkspaceServer;
let user: FakeUser;
let token: string;
let clock: number;

beforeEach(() => {
  server = new FakeWorkspaceServer();
  clock = 1_000_000;
  server.signInMethods.now = () => clock;
  user = server.addUser();
  server.auth.passwords.set(user.id, 'old password');
  server.signInMethods.googleAccounts.set(user.id, user.email);
  token = server.startSession(user.id);
});

async function send(method: string, path: string, body?: unknown): Promise<{ status: number; body: Record<string, unknown> }> {
  const init: RequestInit = { method, headers: { Authorization: `Bearer ${token}`, 'Content-Type': 'application/json' } };
  if (body !== undefined) init.body = JSON.stringify(body);
  const answer = await server.handle(new Request(`${API}${path}`, init));
  if (!answer) throw new Error(`no route for ${path}`);
  return { status: answer.status, body: (await answer.json()) as Record<string, unknown> };
}

async function proofFor(action: string): Promise<string> {
  const answer = await send('POST', '/auth-methods/confirm-password', { action, password: 'old password' });
  expect(answer.status).toBe(200);
  return answer.body.proof as string;
}

describe('the sign-in methods of the fake server', () => {
  it('answers the methods, takes a new password with a fresh proof once, and the new password signs in', async () => {
    expect((await send('GET', '/auth-methods')).body).toEqual({
      google: true,
      googleAvailable: true,
      password: true,
      emailVerified: true,
      currentSessionProvider: 'credential',
    });
    const proof = await proofFor('password');
    expect((await send('POST', '/auth-methods/password', { proof, password: 'new password' })).status).toBe(200);
    const reused = await send('POST', '/auth-methods/password', { proof, password: 'third password' });
    expect(reused).toMatchObject({ status: 403, body: { message: 'This confirmation is not valid. Confirm your identity again.' } });
    const signIn = await send('POST', '/auth/sign-in/email', { email: user.email, password: 'new password' });
    expect(signIn.status).toBe(200);
    expect(server.signInMethods.changes).toEqual([{ userId: user.id, action: 'password' }]);
  });

  it.each([
    { name: 'a wrong current password', prepare: () => send('POST', '/auth-methods/confirm-password', { action: 'password', password: 'guess' }), status: 403 },
    { name: 'no proof', prepare: () => send('POST', '/auth-methods/password', { password: 'new password' }), status: 403 },
    {
      name: 'an expired proof',
      prepare: async () => {
        const proof = await proofFor('password');
        clock += PROOF_LIFETIME_MS;
        return send('POST', '/auth-methods/password', { proof, password: 'new password' });
      },
      status: 403,
    },
    {
      name: "another change's proof",
      prepare: async () => send('POST', '/auth-methods/password', { proof: await proofFor('disconnect-google'), password: 'new password' }),
      status: 403,
    },
    {
      name: 'a password of 7 characters',
      prepare: async () => send('POST', '/auth-methods/password', { proof: await proofFor('password'), password: '1234567' }),
      status: 400,
    },
    {
      name: 'an unverified e-mail',
      prepare: async () => {
        const proof = await proofFor('password');
        user.emailVerified = false;
        return send('POST', '/auth-methods/password', { proof, password: 'new password' });
      },
      status: 403,
    },
  ])('refuses a password change with $name and keeps the old password', async ({ prepare, status }) => {
    const answer = await prepare();
    expect(answer.status).toBe(status);
    expect(answer.body.message).toEqual(expect.any(String));
    expect(server.auth.passwords.get(user.id)).toBe('old password');
    expect(server.signInMethods.changes).toEqual([]);
  });

  it.each([
    {
      name: 'the only method',
      prepare: () => server.auth.passwords.delete(user.id),
      status: 400,
      message: 'Set a password before disconnecting your only sign-in method.',
    },
    {
      name: 'an unverified e-mail',
      prepare: () => void (user.emailVerified = false),
      status: 403,
      message: 'Verify your account email before changing your sign-in methods.',
    },
  ])('refuses to disconnect Google as $name', async ({ prepare, status, message }) => {
    await send('POST', '/auth-methods/google/start', { action: 'disconnect-google', mode: 'confirm', proof: null });
    expect(server.signInMethods.completeGoogleVisit(user.id)).toBe('/settings/security?authResult=confirmed&action=disconnect-google');
    prepare();
    const answer = await send('POST', '/auth-methods/disconnect-google', { proof: 'cookie' });
    expect(answer).toMatchObject({ status, body: { message } });
    expect(server.signInMethods.googleAccounts.has(user.id)).toBe(true);
  });

  it('connects the Google account chosen at Google, unverified, and the connection verifies the address', async () => {
    server.signInMethods.googleAccounts.delete(user.id);
    user.emailVerified = false;
    // A proof of the password alone names no Google account.
    expect((await send('POST', '/auth-methods/connect-google', { proof: await proofFor('connect-google') })).status).toBe(400);
    const proof = await proofFor('connect-google');

    const start = await send('POST', '/auth-methods/google/start', { action: 'connect-google', mode: 'connect', proof });
    expect(new URL(start.body.url as string).origin).toBe('https://accounts.google.com');
    expect(server.signInMethods.completeGoogleVisit(user.id)).toBe('/settings/security?authResult=connection-ready&action=connect-google');
    expect((await send('POST', '/auth-methods/connect-google', { proof: 'cookie' })).status).toBe(200);
    expect((await send('GET', '/auth-methods')).body).toMatchObject({ google: true, emailVerified: true });
    expect((await send('POST', '/auth-methods/connect-google', { proof: 'cookie' })).status).toBe(403);
  });

  it('records the address a verification e-mail links back to, and offers a mailbox only when switched on', async () => {
    await send('POST', '/auth/send-verification-email', { email: user.email, callbackURL: 'https://app.example/settings/security' });
    expect(server.signInMethods.verificationEmails).toEqual([{ userId: user.id, email: user.email, callbackURL: 'https://app.example/settings/security' }]);
    expect((await send('GET', '/auth-methods/verification-mailbox')).status).toBe(404);
    server.signInMethods.verificationMailboxUrl = 'https://api.example/api/dev-mailbox/latest';
    expect((await send('GET', '/auth-methods/verification-mailbox')).body).toEqual({ url: 'https://api.example/api/dev-mailbox/latest' });
  });
});
