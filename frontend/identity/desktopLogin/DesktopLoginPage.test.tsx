import { fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { refetchSession } from '../auth/authStores';
import { TEST_ORIGIN, renderPageAt, setUpPageWorld, signInBrowser, signOutBrowser } from '../../testing/pageWorld';
import { DesktopLoginPage } from './DesktopLoginPage';

const world = setUpPageWorld();

const VERIFIER = 'verifier-made-by-the-desktop-program-0123456';
const STATE = 'state-made-by-the-desktop-program-012345678';

async function challengeOf(verifier: string): Promise<string> {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', new TextEncoder().encode(verifier)));
  return btoa(String.fromCharCode(...digest)).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

async function linkAddress(fields: Partial<Record<'port' | 'state' | 'challenge' | 'error', string>> = {}): Promise<string> {
  const query = new URLSearchParams({ port: '49152', state: STATE, challenge: await challengeOf(VERIFIER), ...fields });
  return `/desktop-login?${query.toString()}`;
}

describe('an invalid desktop-login link', () => {
  it.each([
    { name: 'port 1023', fields: { port: '1023' } },
    { name: 'port 65536', fields: { port: '65536' } },
    { name: 'a state of 42 characters', fields: { state: STATE.slice(1) } },
    { name: 'a challenge with "="', fields: { challenge: `${'c'.repeat(42)}=` } },
  ])('with $name shows the invalid-link text and a disabled button', async ({ fields }) => {
    await signOutBrowser(world);
    renderPageAt(<DesktopLoginPage />, await linkAddress(fields));
    expect(screen.getByRole('alert')).toHaveTextContent('This sign-in link is invalid. Start again from Quarlent.');
    expect(screen.getByRole('button')).toBeDisabled();
  });
});

describe('a signed-in browser', () => {
  it('sends one authorize request for two presses and hands a code to the desktop that only its verifier can exchange', async () => {
    const user = world.server.addUser({ email: 'ada@example.com' });
    await signInBrowser(world, user);
    renderPageAt(<DesktopLoginPage />, await linkAddress());
    expect(await screen.findByText('ada@example.com')).toBeInTheDocument();

    const button = screen.getByRole('button', { name: 'Continue to desktop' });
    fireEvent.click(button);
    fireEvent.click(button);
    await waitFor(() => expect(world.pageLoads).toHaveLength(1));

    expect(world.server.requestsTo('/auth/desktop/authorize')).toHaveLength(1);
    const callback = new URL(world.pageLoads[0]!.address);
    expect(world.pageLoads[0]!.kind).toBe('replace');
    expect(`${callback.origin}${callback.pathname}`).toBe('http://127.0.0.1:49152/desktop-callback');
    expect([...callback.searchParams.keys()]).toEqual(['state', 'code']);
    expect(callback.searchParams.get('state')).toBe(STATE);
    const code = callback.searchParams.get('code')!;
    expect(code).toMatch(/^[A-Za-z0-9_-]{43}$/);

    // The desktop program's side: a wrong verifier is refused, the right one gets a token.
    const exchange = (verifier: string) =>
      fetch(`${TEST_ORIGIN}/api/auth/desktop/exchange`, {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', Authorization: 'Bearer none' },
        body: JSON.stringify({ code, verifier }),
      });
    expect((await exchange('x'.repeat(43))).status).toBe(401);
    const accepted = await exchange(VERIFIER);
    expect(accepted.status).toBe(200);
    const token = accepted.headers.get('set-auth-token')!;
    expect(world.server.sessions.get(token)?.userId).toBe(user.id);
  });

  it.each([
    { name: 'a code of 44 characters', answer: () => json({ code: 'a'.repeat(44) }) },
    { name: 'no code', answer: () => json({}) },
    { name: 'a refusal', answer: () => json({ code: 'UNAUTHORIZED' }, { status: 401 }) },
  ])('stays on the page with the failure text after $name', async ({ answer }) => {
    await signInBrowser(world, world.server.addUser());
    world.server.route('POST', '/auth/desktop/authorize', answer);
    renderPageAt(<DesktopLoginPage />, await linkAddress());
    fireEvent.click(await screen.findByRole('button', { name: 'Continue to desktop' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not complete desktop sign-in. Return to Quarlent and try again.');
    expect(world.pageLoads).toEqual([]);
    expect(screen.getByRole('button', { name: 'Continue to desktop' })).toBeEnabled();
  });
});

describe('a signed-out browser', () => {
  it('goes to Google and comes back to the same link, now offering to continue', async () => {
    await signOutBrowser(world);
    const user = world.server.addUser({ email: 'grace@example.com' });
    world.server.desktopSignIn.googleUserId = user.id;
    const address = await linkAddress({ error: 'access_denied' });
    const view = renderPageAt(<DesktopLoginPage />, address);
    expect(screen.getByRole('alert')).toHaveTextContent('Google sign-in could not finish. Try again.');

    fireEvent.click(screen.getByRole('button', { name: 'Continue with Google' }));
    await waitFor(() => expect(world.pageLoads).toHaveLength(1));
    const [social] = world.server.requestsTo('/auth/sign-in/social');
    const expectedReturn = `${window.location.origin}${await linkAddress()}`;
    expect(JSON.parse(social!.body)).toMatchObject({ provider: 'google', callbackURL: expectedReturn, errorCallbackURL: expectedReturn });

    // The browser follows the provider, which signs the user in and sends it back.
    const providerAnswer = await fetch(world.pageLoads[0]!.address, { redirect: 'manual' });
    expect(providerAnswer.headers.get('Location')).toBe(expectedReturn);
    expect(world.cookie).not.toBeNull();
    view.unmount();
    await refetchSession();
    renderPageAt(<DesktopLoginPage />, await linkAddress());
    expect(await screen.findByText('grace@example.com')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Continue to desktop' })).toBeEnabled();
    expect(screen.queryByRole('alert')).toBeNull();
  });
});
