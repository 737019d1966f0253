import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { FakeWorkspaceServer, json, mswHandlers } from '../../testing/fakeWorkspaceServer';

// The build's API base in tests is the default one.
const ORIGIN = 'https://app.quarlent.example';

let server = new FakeWorkspaceServer();
const network = setupServer();
let networkFetch: typeof fetch;

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
  networkFetch = globalThis.fetch;
});
afterAll(() => {
  network.close();
});
beforeEach(() => {
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
  vi.resetModules();
});
afterEach(() => {
  network.resetHandlers();
  globalThis.fetch = networkFetch;
  FakeShell.uninstall();
});

const loadSession = () => import('./desktopSessionBootstrap');

describe('installing the bootstrap', () => {
  it('changes nothing in a browser', async () => {
    const { installDesktopSessionBootstrap, isDesktopSessionMode } = await loadSession();
    await installDesktopSessionBootstrap();
    expect(isDesktopSessionMode()).toBe(false);
    expect(globalThis.fetch).toBe(networkFetch);
  });

  it('changes nothing inside the shell when the API base is not https, and reads no token', async () => {
    vi.doMock('../config/buildSettings', () => ({ API_BASE: 'http://localhost:3000/api', DESKTOP_UPDATES_ENABLED: true }));
    const shell = new FakeShell({ storedToken: 'stored' }).install();
    const { installDesktopSessionBootstrap, isDesktopSessionMode } = await loadSession();
    await installDesktopSessionBootstrap();
    expect(isDesktopSessionMode()).toBe(false);
    expect(globalThis.fetch).toBe(networkFetch);
    expect(shell.calls).toEqual([]);
    vi.doUnmock('../config/buildSettings');
  });

  it('inside the shell, sends the stored token to the server with no cookie', async () => {
    const user = server.addUser();
    const token = server.startSession(user.id);
    new FakeShell({ storedToken: token }).install();
    const { installDesktopSessionBootstrap, isDesktopSessionMode } = await loadSession();
    await installDesktopSessionBootstrap();
    expect(isDesktopSessionMode()).toBe(true);

    const answer = (await (await fetch('/api/auth/get-session')).json()) as { user: { id: string } };
    expect(answer.user.id).toBe(user.id);
    expect(server.requests[0]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
  });

  it('rejects with the shell’s text when the token cannot be read, and replaces nothing', async () => {
    const shell = new FakeShell().install();
    shell.setFailure('desktop_read_session', 'Could not access native credential storage');
    const { installDesktopSessionBootstrap } = await loadSession();
    await expect(installDesktopSessionBootstrap()).rejects.toThrow('Could not access native credential storage');
    expect(globalThis.fetch).toBe(networkFetch);
  });

  it('makes a redirect under the API base fail as a network error', async () => {
    server.route('GET', '/moved', () => new Response(null, { status: 302, headers: { Location: `${ORIGIN}/api/auth/get-session` } }));
    new FakeShell({ storedToken: 'stored' }).install();
    const { installDesktopSessionBootstrap } = await loadSession();
    await installDesktopSessionBootstrap();
    await expect(fetch('/api/moved')).rejects.toThrow(TypeError);
    expect(server.requests.map((request) => request.path)).toEqual(['/moved']);
  });
});

describe('completeDesktopSignIn', () => {
  const code = 'C'.repeat(43);
  const verifier = 'V'.repeat(43);

  async function signedOutDesktop() {
    const shell = new FakeShell().install();
    shell.browserLoginResult = { code, verifier };
    const session = await loadSession();
    await session.installDesktopSessionBootstrap();
    return { shell, ...session };
  }

  it('exchanges the browser result, stores the new token and sends it from then on', async () => {
    const user = server.addUser();
    await server.desktopSignIn.expectDesktopSignIn(code, verifier, user.id);
    const { shell, completeDesktopSignIn } = await signedOutDesktop();

    await completeDesktopSignIn();

    const [exchange] = server.requestsTo('/auth/desktop/exchange');
    expect(exchange?.body).toBe(JSON.stringify({ code, verifier }));
    expect(exchange?.authorization).toBeNull();
    expect(shell.storedToken).toMatch(/^token-/);
    await fetch('/api/auth/get-session');
    expect(server.requests.at(-1)?.authorization).toBe(`Bearer ${shell.storedToken ?? ''}`);
  });

  it('passes on the shell’s sign-in failure text', async () => {
    const { shell, completeDesktopSignIn } = await signedOutDesktop();
    shell.setFailure('desktop_browser_login', 'Sign-in timed out. Try again.');
    await expect(completeDesktopSignIn()).rejects.toThrow('Sign-in timed out. Try again.');
    expect(server.requests).toEqual([]);
  });

  it.each([
    { name: 'a refused exchange', answer: () => json({ code: 'DESKTOP_SIGN_IN_INVALID' }, { status: 401 }) },
    { name: 'a success without set-auth-token', answer: () => json({ success: true }) },
  ])('fails with the fixed text on $name', async ({ answer }) => {
    server.route('POST', '/auth/desktop/exchange', answer);
    const { shell, completeDesktopSignIn } = await signedOutDesktop();
    await expect(completeDesktopSignIn()).rejects.toThrow('Desktop sign-in could not finish. Try again.');
    expect(shell.storedToken).toBeNull();
  });
});
