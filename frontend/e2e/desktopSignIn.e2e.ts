// The browser half of desktop sign-in in a real browser: the link that the desktop program opens,
// Google sign-in through the fake server's stand-in provider (real cookies and redirects over
// TLS), the explicit press that hands a one-time code to a loopback listener, and the exchange
// that only the desktop's verifier completes.
import { createHash, randomBytes } from 'node:crypto';
import { createServer, type Server } from 'node:http';
import type { AddressInfo } from 'node:net';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let loopback: Server;
let loopbackPort = 0;
const callbacks: URL[] = [];

function base64Url(bytes: Buffer): string {
  return bytes.toString('base64').replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

beforeAll(async () => {
  world = await startWebClientWorld();
  // Stands in for the desktop program's listener: records the callback and answers a page.
  loopback = createServer((request, reply) => {
    const address = new URL(request.url ?? '/', `http://127.0.0.1:${loopbackPort}`);
    // The browser also asks for an icon; only the callback counts.
    if (address.pathname !== '/favicon.ico') callbacks.push(address);
    reply.writeHead(200, { 'Content-Type': 'text/html' });
    reply.end('<!doctype html><title>Signed in</title><h1>You can return to the app</h1>');
  });
  await new Promise<void>((resolve) => loopback.listen(0, '127.0.0.1', resolve));
  loopbackPort = (loopback.address() as AddressInfo).port;
});
afterAll(async () => {
  await new Promise<void>((resolve) => loopback.close(() => resolve()));
  await world.close();
});

describe('desktop sign-in in the browser', () => {
  it('signs in with Google, then on an explicit press sends a code that only the verifier exchanges', async () => {
    const user = world.api.addUser({ email: 'ada@example.com' });
    world.api.desktopSignIn.googleUserId = user.id;
    const verifier = base64Url(randomBytes(32));
    const challenge = base64Url(createHash('sha256').update(verifier).digest());
    const state = base64Url(randomBytes(32));
    const link = `${world.pageOrigin}/desktop-login?port=${loopbackPort}&state=${state}&challenge=${challenge}`;

    const { context, page } = await world.newPage();
    await page.goto(link);
    await page.getByRole('heading', { name: 'Sign in to Quarlent desktop' }).waitFor();
    await page.getByRole('button', { name: 'Continue with Google' }).click();

    // Back from the provider on the same link, signed in; nothing happens until the press.
    await page.getByRole('button', { name: 'Continue to desktop' }).waitFor();
    expect(page.url()).toBe(link);
    await page.getByText('ada@example.com').waitFor();
    expect(world.api.requestsTo('/auth/desktop/authorize')).toEqual([]);

    await page.getByRole('button', { name: 'Continue to desktop' }).click();
    await page.getByRole('heading', { name: 'You can return to the app' }).waitFor();
    expect(callbacks).toHaveLength(1);
    const callback = callbacks[0]!;
    expect(callback.pathname).toBe('/desktop-callback');
    expect([...callback.searchParams.keys()]).toEqual(['state', 'code']);
    expect(callback.searchParams.get('state')).toBe(state);
    const code = callback.searchParams.get('code')!;
    expect(world.api.requestsTo('/auth/desktop/authorize')).toHaveLength(1);

    const exchange = (withVerifier: string) =>
      world.api.handle(
        new Request(`${world.apiOrigin}/api/auth/desktop/exchange`, {
          method: 'POST',
          headers: { 'Content-Type': 'application/json' },
          body: JSON.stringify({ code, verifier: withVerifier }),
        }),
      );
    expect((await exchange(base64Url(randomBytes(32))))?.status).toBe(401);
    const accepted = await exchange(verifier);
    expect(accepted?.status).toBe(200);
    expect(world.api.sessions.get(accepted?.headers.get('set-auth-token') ?? '')?.userId).toBe(user.id);
    await context.close();
  });
});
