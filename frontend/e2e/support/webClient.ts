// One browser test's world: the fake workspace server over HTTPS on a free port, the built client
// served from another port with its API base turned to that server's, and Debian's Chromium.
import { chromium, type Browser, type BrowserContext, type Page } from 'playwright-core';
import { inject } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../../testing/fakeWorkspaceServer';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';
import { makeTestCertificate } from '../../testing/fakeWorkspaceServer/testCertificate';

export const CHROMIUM_PATH = process.env.QUARLENT_CHROMIUM ?? '/usr/bin/chromium';

export interface WebClientWorld {
  api: FakeWorkspaceServer;
  apiOrigin: string;
  pageOrigin: string;
  browser: Browser;
  /**
   * A page in a fresh browser context; `locale` sets the browser's language (default en-US), and
   * `reducedMotion` "reduce" holds animations still.
   */
  newPage(options?: { colorScheme?: 'light' | 'dark'; locale?: string; reducedMotion?: 'reduce' }): Promise<{ context: BrowserContext; page: Page }>;
  close(): Promise<void>;
}

/** `browserArgs` are passed to Chromium besides the ones every world has (a fake microphone, say). */
export async function startWebClientWorld({ browserArgs = [] }: { browserArgs?: string[] } = {}): Promise<WebClientWorld> {
  const api = new FakeWorkspaceServer();
  const tls = makeTestCertificate();
  const apiServer: RunningFakeHttpServer = await startFakeHttpServer({ api, tls });
  // The page is served over HTTPS too, so that it and the API are one site and a browser would
  // send the API's cookies with a request that asks for them. As the web application's host does,
  // it also answers the API under "/api" (requests written with a fixed "/api/..." path go there).
  const pageServer = await startFakeHttpServer({
    api,
    staticRoot: inject('webClientDir'),
    textReplacements: [[inject('builtApiBase'), `${apiServer.origin}/api`]],
    tls,
  });
  const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--no-sandbox', ...browserArgs] });
  return {
    api,
    apiOrigin: apiServer.origin,
    pageOrigin: pageServer.origin,
    browser,
    async newPage(options = {}) {
      // The certificate is made for this run; the browser is told to accept it.
      const context = await browser.newContext({
        ignoreHTTPSErrors: true,
        colorScheme: options.colorScheme ?? 'light',
        locale: options.locale ?? 'en-US',
        ...(options.reducedMotion ? { reducedMotion: options.reducedMotion } : {}),
      });
      return { context, page: await context.newPage() };
    },
    async close() {
      await browser.close();
      await Promise.all([apiServer.close(), pageServer.close()]);
    },
  };
}

export interface StandInShell {
  storedToken: string | null;
  readFailure?: string;
}

/**
 * Puts a minimal shell script interface into the page before its scripts run, as the desktop shell
 * does: it answers the session commands from the given state and records every command name in
 * window.__shellCalls.
 */
export async function addStandInShell(page: Page, shell: StandInShell): Promise<void> {
  /* eslint-disable @typescript-eslint/prefer-promise-reject-errors -- the shell rejects with plain text */
  await page.addInitScript((state: StandInShell) => {
    const calls: string[] = [];
    Object.assign(window, { __shellCalls: calls });
    const bridge = {
      invoke(command: string, args?: { token?: string | null }) {
        calls.push(command);
        if (command === 'desktop_read_session') {
          return state.readFailure ? Promise.reject(state.readFailure) : Promise.resolve(state.storedToken);
        }
        if (command === 'desktop_write_session') {
          state.storedToken = args?.token ?? null;
          return Promise.resolve(null);
        }
        return Promise.reject(`Command ${command} not found`);
      },
      transformCallback: () => 0,
      Channel: function Channel() {},
      listen: () => Promise.resolve(() => Promise.resolve()),
      emit: () => Promise.resolve(null),
    };
    Object.defineProperty(window, '__QUARLENT_BRIDGE__', { value: bridge });
  }, shell);
  /* eslint-enable @typescript-eslint/prefer-promise-reject-errors */
}

export interface SignedInPageOptions {
  colorScheme?: 'light' | 'dark';
  viewport?: { width: number; height: number };
}

/**
 * A new member, owner of "Northwind Finance", signed in by the session cookie on a page of a fresh
 * browser context with reduced motion (nothing opened yet).
 */
export async function signedInOwnerPage(
  world: WebClientWorld,
  { colorScheme = 'light', viewport = { width: 1440, height: 900 } }: SignedInPageOptions = {},
): Promise<{ page: Page; organizationId: string }> {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, colorScheme, viewport, reducedMotion: 'reduce' });
  await context.addCookies([{ name: SESSION_COOKIE, value: world.api.startSession(user.id, organization.id), url: world.apiOrigin }]);
  return { page: await context.newPage(), organizationId: organization.id };
}

/** Opens the path on a page of a fresh browser context with reduced motion, signed in by the session token. */
export async function openSignedInPage(world: WebClientWorld, token: string, path: string, look: SignedInPageOptions = {}): Promise<Page> {
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, reducedMotion: 'reduce', ...look });
  await context.addCookies([{ name: SESSION_COOKIE, value: token, url: world.apiOrigin }]);
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}${path}`);
  return page;
}
