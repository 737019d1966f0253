import { screen, waitFor } from '@testing-library/react';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { FakeWorkspaceServer, mswHandlers } from '../../testing/fakeWorkspaceServer';

const ORIGIN = 'https://app.quarlent.example';
const SAVED_SESSION_TEXT =
  'Could not access your saved session. Allow Quarlent to access macOS Keychain, then restart the app.';

let server = new FakeWorkspaceServer();
const network = setupServer();
let networkFetch: typeof fetch;
let pageConsole: Pick<Console, 'error' | 'warn'>;

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
  networkFetch = globalThis.fetch;
  pageConsole = { error: console.error, warn: console.warn };
});
afterAll(async () => {
  // The pages of every case stay mounted; let their last reads answer before the document goes.
  await new Promise((resolve) => setTimeout(resolve, 250));
  network.close();
});
// The first import transforms the whole route table; later cases re-evaluate it from the cache.
beforeAll(async () => {
  await import('./startUp');
}, 60_000);
beforeEach(() => {
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
  vi.resetModules();
  document.body.innerHTML = '<div id="root"></div>';
});
afterEach(() => {
  network.resetHandlers();
  globalThis.fetch = networkFetch;
  Object.assign(console, pageConsole);
  FakeShell.uninstall();
  document.body.innerHTML = '';
});

async function startPage() {
  const { startUp } = await import('./startUp');
  await startUp();
  return document.getElementById('root')!;
}

describe('start-up', () => {
  it('shows only the saved-session text when the session cannot be read, and starts nothing', async () => {
    const shell = new FakeShell().install();
    shell.setFailure('desktop_read_session', 'Could not read native credential storage');
    const root = await startPage();
    expect(root.textContent).toBe(SAVED_SESSION_TEXT);
    expect(root.children).toHaveLength(0);
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(shell.calls.map((call) => call.command)).toEqual(['desktop_read_session']);
    expect(server.requests).toEqual([]);
  });

  it('renders the application after reading the session, and requests carry the stored token', async () => {
    const user = server.addUser();
    const organization = server.addOrganization();
    server.auth.addMember(organization.id, user.id, 'owner');
    const token = server.startSession(user.id, organization.id);
    new FakeShell({ storedToken: token }).install();
    await startPage();
    // "/" leads to the new chat, which the signed-in session may see once the loading screen has
    // had its minimum time.
    expect(await screen.findByRole('heading', { name: 'NewChatPage' }, { timeout: 3000 })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/chat/new');

    await fetch('/api/auth/get-session');
    expect(server.requests[0]).toMatchObject({ path: '/auth/get-session', authorization: `Bearer ${token}`, cookie: null });
  });

  it('puts the bootstrap outside the recorder, so failures are recorded with the rebased URL', async () => {
    server.route('GET', '/moved', () => new Response(null, { status: 307, headers: { Location: 'https://elsewhere.example/' } }));
    new FakeShell({ storedToken: 'stored' }).install();
    await startPage();
    const { diagnosticsSnapshot } = await import('../diagnostics/diagnosticsBuffer');
    await fetch('/api/nothing-here?secret=1');
    await expect(fetch('/api/moved')).rejects.toThrow(TypeError);
    expect(diagnosticsSnapshot()).toMatchObject([
      { kind: 'network', method: 'GET', url: `${ORIGIN}/api/nothing-here`, status: 404 },
      { kind: 'network', method: 'GET', url: `${ORIGIN}/api/moved`, status: null },
    ]);
  });

  it('renders in a browser without the shell, and a signed-out visitor lands on sign-in', async () => {
    await startPage();
    await waitFor(() => {
      expect(screen.getByRole('heading', { name: 'Sign in' })).toBeInTheDocument();
    });
    expect(window.location.pathname).toBe('/login');
    // Pages of earlier cases stay mounted in this document, so only the shape of the reads is checked.
    const reads = server.requestsTo('/auth/get-session');
    expect(reads.length).toBeGreaterThan(0);
    expect(reads.map((request) => request.authorization)).toEqual(reads.map(() => null));
  });
});
