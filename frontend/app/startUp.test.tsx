import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { readFileSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { setupServer } from 'msw/node';
import type { Root } from 'react-dom/client';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { FakeShell } from '../testing/fakeShell';
import { FakeWorkspaceServer, mswHandlers } from '../testing/fakeWorkspaceServer';

const ORIGIN = 'https://app.quarlent.example';
const LINUX_FAILURE_TEXT =
  'Could not access your saved session. Allow Quarlent to access the system keyring, then press Retry.';

// Every root the page creates, so that each case unmounts its page before the next one starts and
// no page's timers (the new chat's rotating headline) run on after the document is gone.
const pageRoots = vi.hoisted(() => [] as Root[]);
vi.mock('react-dom/client', async (importActual) => {
  const actual = await importActual<typeof import('react-dom/client')>();
  return {
    ...actual,
    createRoot: (...args: Parameters<typeof actual.createRoot>) => {
      const root = actual.createRoot(...args);
      pageRoots.push(root);
      return root;
    },
  };
});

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
  // Let the last reads of the unmounted pages answer before the network closes.
  await new Promise((resolve) => setTimeout(resolve, 250));
  network.close();
});
// The first import transforms the whole route table; later cases re-evaluate it from the cache.
beforeAll(async () => {
  await import('./startUp');
});
beforeEach(() => {
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
  vi.resetModules();
  document.body.innerHTML = '<div id="root"></div>';
});
afterEach(() => {
  act(() => pageRoots.splice(0).forEach((root) => root.unmount()));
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
  it('shows the saved-session card when the session cannot be read, starts nothing, and a retry that reads the session starts the application', async () => {
    const user = server.addUser();
    const organization = server.addOrganization();
    server.auth.addMember(organization.id, user.id, 'owner');
    const shell = new FakeShell({ storedToken: server.startSession(user.id, organization.id) }).install();
    shell.setFailure('desktop_read_session', 'Could not read native credential storage');
    await startPage();
    const card = await screen.findByRole('alert');
    expect(card).toHaveTextContent(LINUX_FAILURE_TEXT);
    const steps = screen.getAllByRole('listitem').map((step) => step.textContent);
    expect(steps).toHaveLength(4);
    expect(steps[1]).toBe('Unlock the default keyring, usually named “Login”, with the password you sign in with.');
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(shell.calls.map((call) => call.command)).toEqual(['desktop_read_session']);
    expect(server.requests).toEqual([]);
    const { diagnosticsSnapshot } = await import('../platform/diagnostics');
    expect(diagnosticsSnapshot()).toMatchObject([
      { kind: 'console', level: 'error', message: 'Could not read the saved session: ShellCommandError: Could not read native credential storage' },
    ]);

    // Still locked: the press shows that it works, and the card stays.
    const retry = screen.getByRole('button', { name: 'Retry' });
    fireEvent.click(retry);
    expect(retry).toHaveAttribute('aria-busy', 'true');
    fireEvent.click(retry);
    await waitFor(() => expect(retry).toHaveAttribute('aria-busy', 'false'));
    expect(shell.callsOf('desktop_read_session')).toHaveLength(2);
    expect(screen.getByRole('alert')).toHaveTextContent(LINUX_FAILURE_TEXT);

    // Unlocked: the next press reads the session and the signed-in page follows.
    shell.setFailure('desktop_read_session', null);
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Retry' })).toBeNull();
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
    expect(await screen.findByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeInTheDocument();
    expect(window.location.pathname).toBe('/chat/new');

    await fetch('/api/auth/get-session');
    // Reads still in flight from earlier cases may land meanwhile; this page's reads are the point.
    expect(server.requestsTo('/auth/get-session')[0]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
  });

  it("counts the loading screen's minimum from the page's own loading screen, unless the saved-session card came between", async () => {
    const { setMinimumBootLoadingForTesting } = await import('../testing/loadingScreen');
    setMinimumBootLoadingForTesting(60_000);
    const user = server.addUser();
    const organization = server.addOrganization();
    server.auth.addMember(organization.id, user.id, 'owner');
    const shell = new FakeShell({ storedToken: server.startSession(user.id, organization.id) }).install();
    document.getElementById('root')!.setAttribute('data-loading-shown-at', String(Date.now() - 60_000));
    await startPage();
    expect(await screen.findByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeInTheDocument();

    act(() => pageRoots.splice(0).forEach((root) => root.unmount()));
    vi.resetModules();
    document.body.innerHTML = `<div id="root" data-loading-shown-at="${String(Date.now() - 60_000)}"></div>`;
    (await import('../testing/loadingScreen')).setMinimumBootLoadingForTesting(60_000);
    shell.setFailure('desktop_read_session', 'Could not read native credential storage');
    await startPage();
    shell.setFailure('desktop_read_session', null);
    const listReads = server.requestsTo('/auth/organization/list').length;
    fireEvent.click(await screen.findByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(server.requestsTo('/auth/organization/list').length).toBeGreaterThan(listReads));
    await new Promise((resolve) => setTimeout(resolve, 100));
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: /^What do you want to \w+ today\?$/ })).toBeNull();
  });

  it("reads when the index page's own loading screen first showed, as its script notes it on the root", async () => {
    const indexPage = readFileSync(join(dirname(fileURLToPath(import.meta.url)), '..', 'index.html'), 'utf8');
    document.body.innerHTML = /<body>([\s\S]*)<\/body>/.exec(indexPage)?.[1] ?? '';
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toHaveAttribute('aria-busy', 'true');
    const loadingScript = Array.from(document.body.querySelectorAll('script'), (script) => script.textContent).join('\n');
    vi.spyOn(window, 'requestAnimationFrame').mockImplementation((callback) => {
      callback(0);
      return 0;
    });
    const before = Date.now();
    // eslint-disable-next-line @typescript-eslint/no-implied-eval -- the page's own inline script, read from index.html
    (new Function(loadingScript) as () => void)();
    const { pageLoadingScreenShownAt } = await import('./startUp');
    const root = document.getElementById('root')!;
    expect(pageLoadingScreenShownAt(root)).toBeGreaterThanOrEqual(before);
    for (const noted of [null, '', 'soon', '-5']) {
      if (noted === null) root.removeAttribute('data-loading-shown-at');
      else root.setAttribute('data-loading-shown-at', noted);
      expect(pageLoadingScreenShownAt(root)).toBeNull();
    }
  });

  it('puts the bootstrap outside the recorder, so failures are recorded with the rebased URL', async () => {
    server.route('GET', '/moved', () => new Response(null, { status: 307, headers: { Location: 'https://elsewhere.example/' } }));
    new FakeShell({ storedToken: 'stored' }).install();
    await startPage();
    const { diagnosticsSnapshot } = await import('../platform/diagnostics');
    await fetch('/api/nothing-here?secret=1');
    await expect(fetch('/api/moved')).rejects.toThrow(TypeError);
    expect(diagnosticsSnapshot()).toMatchObject([
      { kind: 'network', method: 'GET', url: `${ORIGIN}/api/nothing-here`, status: 404 },
      { kind: 'network', method: 'GET', url: `${ORIGIN}/api/moved`, status: null },
    ]);
  });

  it('empties the resource cache on an organization change before any view reloads', async () => {
    await startPage();
    const { writeCachedResource, peekCachedResource } = await import('../platform/cache');
    writeCachedResource('sidebar:sessions', 'sessions of the previous organization');
    const seenByViews: unknown[] = [];
    const reload = () => seenByViews.push(peekCachedResource('sidebar:sessions'));
    window.addEventListener('organization-changed', reload);
    window.dispatchEvent(new Event('organization-changed'));
    window.removeEventListener('organization-changed', reload);
    expect(seenByViews).toEqual([undefined]);
  });

  it('renders in a browser without the shell, and a signed-out visitor lands on sign-in', async () => {
    await startPage();
    await waitFor(() => {
      expect(screen.getByRole('heading', { name: 'Sign in' })).toBeInTheDocument();
    });
    expect(window.location.pathname).toBe('/login');
    // Reads still in flight from earlier cases may land meanwhile, so only the shape of the reads is checked.
    const reads = server.requestsTo('/auth/get-session');
    expect(reads.length).toBeGreaterThan(0);
    expect(reads.map((request) => request.authorization)).toEqual(reads.map(() => null));
  });

  it("loads the browser language's texts before the first paint, so the page never shows English first", async () => {
    vi.spyOn(navigator, 'languages', 'get').mockReturnValue(['es-AR', 'en']);
    await startPage();
    const { i18n } = await import('../platform/i18n');
    // The language was in place when the application was handed to React.
    expect(i18n.language).toBe('es');
    expect(await screen.findByRole('heading', { name: 'Iniciar sesión' })).toBeInTheDocument();
    expect(screen.queryByRole('heading', { name: 'Sign in' })).toBeNull();
    expect(document.documentElement.lang).toBe('es');
  });
});
