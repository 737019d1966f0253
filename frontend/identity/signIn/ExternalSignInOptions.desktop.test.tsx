import { fireEvent, screen, waitFor } from '@testing-library/react';
import { afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { installDesktopSessionBootstrap } from '../../platform/session';
import { FakeShell } from '../../testing/fakeShell';
import { json } from '../../testing/fakeWorkspaceServer';
import { authClient } from '../auth/authClient';
import { renderPageAt, setUpPageWorld } from '../../testing/pageWorld';
import { LoginPage } from './LoginPage';

// Inside the desktop shell with an https API base: the Google button signs in through the
// system browser and the session bootstrap keeps the token.
const world = setUpPageWorld();
const CODE = 'D'.repeat(43);
const VERIFIER = 'V'.repeat(43);
let shell: FakeShell;
let networkFetch: typeof fetch;

beforeAll(async () => {
  networkFetch = globalThis.fetch;
  new FakeShell().install();
  await installDesktopSessionBootstrap();
  FakeShell.uninstall();
});
beforeEach(() => {
  shell = new FakeShell().install();
  shell.browserLoginResult = { code: CODE, verifier: VERIFIER };
});
afterEach(() => FakeShell.uninstall());

function pressGoogle() {
  fireEvent.click(screen.getByRole('button', { name: 'Continue with Google' }));
}

const GOOGLE_FAILED = 'We could not continue with Google. Try again in a few seconds.';

describe('Google sign-in inside the desktop shell', () => {
  it('waits for the browser, stores the exchanged token and loads the next page with it', async () => {
    expect(globalThis.fetch).not.toBe(networkFetch);
    const user = world.server.addUser();
    await world.server.desktopSignIn.expectDesktopSignIn(CODE, VERIFIER, user.id);
    const release = shell.hold('desktop_browser_login');
    renderPageAt(<LoginPage />, '/login?next=%2Fs%2Fmonth-end');

    pressGoogle();
    const waiting = await screen.findByRole('button', { name: 'Waiting for browser…' });
    expect(waiting).toBeDisabled();
    fireEvent.click(waiting);
    release();

    await waitFor(() => expect(world.pageLoads).toEqual([{ kind: 'assign', address: '/s/month-end' }]));
    expect(shell.callsOf('desktop_browser_login')).toHaveLength(1);
    const [exchange] = world.server.requestsTo('/auth/desktop/exchange');
    expect(JSON.parse(exchange!.body)).toEqual({ code: CODE, verifier: VERIFIER });
    expect(exchange!.cookie).toBeNull();
    expect(world.server.sessions.get(shell.storedToken ?? '')?.userId).toBe(user.id);
    expect(world.server.requestsTo('/auth/get-session').at(-1)?.authorization).toBe(`Bearer ${shell.storedToken ?? ''}`);
    expect(world.server.requestsTo('/auth/sign-in/social')).toEqual([]);

    // Signing out removes the stored credential and ends the server's session.
    const token = shell.storedToken ?? '';
    expect((await authClient.signOut()).error).toBeNull();
    await waitFor(() => expect(shell.storedToken).toBeNull());
    expect(shell.callsOf('desktop_write_session').at(-1)?.args).toEqual({ token: null });
    expect(world.server.sessions.has(token)).toBe(false);
  });

  it.each<{ name: string; arrange: () => void | Promise<void> }>([
    { name: 'the native sign-in times out', arrange: () => shell.setFailure('desktop_browser_login', 'Sign-in timed out. Try again.') },
    { name: 'another sign-in is in progress', arrange: () => shell.setFailure('desktop_browser_login', 'Sign-in is already in progress') },
    {
      name: 'the exchange answers without a token',
      arrange: () => {
        world.server.route('POST', '/auth/desktop/exchange', () => json({ success: true }));
      },
    },
    { name: 'the exchange is refused', arrange: () => undefined },
    {
      name: 'no session can be read after the exchange',
      arrange: async () => {
        await world.server.desktopSignIn.expectDesktopSignIn(CODE, VERIFIER, world.server.addUser().id);
        world.server.route('GET', '/auth/get-session', () => json(null));
      },
    },
  ])('shows the Google failure when $name, and loads nothing', async ({ arrange }) => {
    await arrange();
    renderPageAt(<LoginPage />, '/login');
    pressGoogle();
    expect(await screen.findByRole('alert')).toHaveTextContent(GOOGLE_FAILED);
    expect(world.pageLoads).toEqual([]);
    expect(screen.getByRole('button', { name: 'Continue with Google' })).toBeEnabled();
  });
});
