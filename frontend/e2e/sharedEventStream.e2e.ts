import type { Page } from 'playwright-core';
import { build } from 'vite';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { addStandInShell, startWebClientWorld, type WebClientWorld } from './support/webClient';

declare global {
  interface Window {
    eventsUnderTest: typeof import('./support/eventsUnderTest');
    heard: string[];
    refreshes: number;
  }
}

let world: WebClientWorld;
let eventsBundle: string;

/** The event modules as one script for the pages, built for the API base of this world. */
async function bundleEvents(apiBase: string): Promise<string> {
  const output = await build({
    configFile: false,
    logLevel: 'warn',
    define: {
      __QUARLENT_API_BASE__: JSON.stringify(apiBase),
      __QUARLENT_DESKTOP_UPDATES_ENABLED__: 'false',
      __QUARLENT_BUILD_VERSION__: JSON.stringify('0.0.0-test'),
      'process.env.NODE_ENV': JSON.stringify('production'),
    },
    build: {
      write: false,
      target: 'es2022',
      lib: { entry: new URL('./support/eventsUnderTest.ts', import.meta.url).pathname, formats: ['iife'], name: 'eventsUnderTest' },
    },
  });
  const [result] = Array.isArray(output) ? output : [output];
  if (!('output' in result)) throw new Error('the bundle was not built');
  return result.output[0].code;
}

beforeAll(async () => {
  world = await startWebClientWorld();
  eventsBundle = await bundleEvents(`${world.apiOrigin}/api`);
});
afterAll(async () => {
  await world.close();
});

/** A browser profile whose pages accept the test's inline script despite the page's policy. */
const newContext = () => world.browser.newContext({ ignoreHTTPSErrors: true, bypassCSP: true });

/** Loads the client (in a signed-in profile), then follows project "p1": a raw shared stream and a bus subscription. */
async function followProject(page: Page, withRawSource = true): Promise<void> {
  await page.goto(`${world.pageOrigin}/chat/new`);
  // The client renders after its session start-up, which in the shell puts the wrapped fetch in place.
  await page.waitForFunction(() => (document.getElementById('root')?.childElementCount ?? 0) > 0);
  await page.addScriptTag({ content: eventsBundle });
  await page.evaluate((raw) => {
    const events = window.eventsUnderTest;
    window.heard = [];
    window.refreshes = 0;
    // The raw source never reopens by itself; only the bus replaces a stream that gave up.
    const source = raw ? events.openSharedEventSource(events.workspaceEventsUrl('p1'), [...events.WORKSPACE_EVENT_NAMES]) : null;
    source?.addEventListener('resource-invalidated', (event) => window.heard.push((event as MessageEvent<string>).data));
    events.subscribeWorkspaceEvents({
      projectId: 'p1',
      kinds: ['apps'],
      refresh: () => {
        window.refreshes += 1;
        return Promise.resolve();
      },
    });
  }, withRawSource);
}

async function until(condition: () => boolean, what: string): Promise<void> {
  const deadline = Date.now() + 10_000;
  while (!condition()) {
    if (Date.now() > deadline) throw new Error(`timed out waiting for ${what}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

const heard = (page: Page) => page.evaluate(() => window.heard);
const refreshes = (page: Page) => page.evaluate(() => window.refreshes);

describe('the invalidation stream in a browser', () => {
  it('shares one connection between the pages of a profile and hands it over when the leader closes', async () => {
    const user = world.api.addUser();
    const token = world.api.startSession(user.id);
    const context = await newContext();
    await context.addCookies([{ name: SESSION_COOKIE, value: token, url: world.apiOrigin }]);
    const pages = [await context.newPage(), await context.newPage(), await context.newPage()];
    const hub = world.api.workspaceEvents;
    const connectionsBefore = hub.history.length;

    for (const page of pages) await followProject(page);
    await until(() => hub.connectionsTo('p1').length === 1, 'the stream');
    for (const page of pages) await page.waitForFunction(() => window.refreshes >= 1);
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(hub.history.length - connectionsBefore).toBe(1);
    expect(hub.connectionsTo('p1')[0]).toMatchObject({ cookie: `${SESSION_COOKIE}=${token}`, authorization: null });

    const before = await Promise.all(pages.map(refreshes));
    hub.announce('apps', 'p1');
    for (const [index, page] of pages.entries()) await page.waitForFunction((count) => window.refreshes > count, before[index] ?? 0);
    await new Promise((resolve) => setTimeout(resolve, 300));
    for (const page of pages) expect(await heard(page)).toEqual(['{"kind":"apps"}']);

    // The first page asked for the lock first, so it leads; closing it hands the stream over.
    const first = hub.connectionsTo('p1')[0];
    await pages[0]!.close();
    await until(() => hub.connectionsTo('p1').length === 1 && hub.connectionsTo('p1')[0] !== first, 'the hand-over');
    expect(hub.history.length - connectionsBefore).toBe(2);

    hub.announce('apps', 'p1');
    for (const page of pages.slice(1)) await page.waitForFunction(() => window.heard.length === 2);
    await new Promise((resolve) => setTimeout(resolve, 300));
    for (const page of pages.slice(1)) expect(await heard(page)).toEqual(['{"kind":"apps"}', '{"kind":"apps"}']);
    expect(hub.connectionsTo('p1')).toHaveLength(1);
    await context.close();
  });

  it('inside the desktop shell, reads the stream with the bearer token and reconnects', async () => {
    const user = world.api.addUser();
    const token = world.api.startSession(user.id);
    const context = await newContext();
    const page = await context.newPage();
    await context.addCookies([{ name: SESSION_COOKIE, value: 'cookie-token', url: world.apiOrigin }]);
    await addStandInShell(page, { storedToken: token });
    const hub = world.api.workspaceEvents;
    const connectionsBefore = hub.history.length;

    await followProject(page, false);
    await until(() => hub.connectionsTo('p1').length === 1, 'the stream');
    expect(hub.connectionsTo('p1')[0]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    await page.waitForFunction(() => window.refreshes === 1);
    hub.announce('apps', 'p1');
    await page.waitForFunction(() => window.refreshes === 2);

    hub.closeAll();
    await until(() => hub.connectionsTo('p1').length === 1, 'the reconnection');
    expect(hub.history.slice(connectionsBefore)).toHaveLength(2);
    expect(hub.connectionsTo('p1')[0]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    // The reopened stream's "open" refreshes once; the next invalidation once more.
    await page.waitForFunction(() => window.refreshes === 3);
    hub.announce('apps', 'p1');
    await page.waitForFunction(() => window.refreshes === 4);
    await context.close();
  });
});
