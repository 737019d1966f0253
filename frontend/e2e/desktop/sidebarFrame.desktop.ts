// The signed-in frame inside the real shell, driven through WebKitWebDriver: the column hides
// (0 px, never the rail) and comes back with Ctrl+B, the title bar's Back and Forward step the
// history, the top bars carry the window drag attribute, and with the updater pointed at a feed
// this test serves over TLS the footer offers the feed's version.
import { createServer, type Server } from 'node:https';
import { mkdtempSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { makeTestCertificate } from '../../testing/fakeWorkspaceServer/testCertificate';
import { forgetStoredToken, startDesktopWorld, storeToken, waitFor, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST } from './support/shellUnderTest';
import { startDrivenShell, type DrivenShell } from './support/webDriver';

const OFFERED_VERSION = '99.1.0';
const CONTROL = '\uE009';
const DRAG_ATTRIBUTE = 'data-quarlent-drag-region';

/** A feed over TLS that offers one version for every platform; its certificate is made for 127.0.0.1. */
async function startUpdateFeed(): Promise<{ url: string; caFile: string; close: () => Promise<void> }> {
  const tls = makeTestCertificate();
  const folder = mkdtempSync(join(tmpdir(), 'quarlent-feed-'));
  const caFile = join(folder, 'ca.pem');
  writeFileSync(caFile, tls.cert);
  const entry = { url: 'https://127.0.0.1:9/package', signature: 'c2lnbmF0dXJl' };
  const manifest = JSON.stringify({
    version: OFFERED_VERSION,
    notes: 'A test release',
    pub_date: '2026-01-01T00:00:00Z',
    platforms: { 'linux-x86_64': entry, 'linux-aarch64': entry },
  });
  const server: Server = createServer({ key: tls.key, cert: tls.cert }, (_request, response) => {
    response.writeHead(200, { 'Content-Type': 'application/json' });
    response.end(manifest);
  });
  await new Promise<void>((resolve) => server.listen(0, '127.0.0.1', resolve));
  const address = server.address();
  const port = typeof address === 'object' && address ? address.port : 0;
  return {
    url: `https://127.0.0.1:${String(port)}/latest.json`,
    caFile,
    close: async () => {
      await new Promise<void>((resolve) => server.close(() => resolve()));
      rmSync(folder, { recursive: true, force: true });
    },
  };
}

describe.skipIf(SHELL_UNDER_TEST === '')('the signed-in frame in the shell', () => {
  let world: DesktopWorld;
  let feed: Awaited<ReturnType<typeof startUpdateFeed>>;
  let shell: DrivenShell | null = null;

  beforeAll(async () => {
    world = await startDesktopWorld();
    feed = await startUpdateFeed();
    const organization = world.api.addOrganization({ name: 'Northwind Finance' });
    const user = world.api.addUser({ name: 'Ada Lovelace' });
    world.api.auth.addMember(organization.id, user.id, 'owner');
    await forgetStoredToken();
    await storeToken(world.api.startSession(user.id, organization.id));
  });
  afterAll(async () => {
    await shell?.close();
    await feed.close();
    await world.close();
    await forgetStoredToken();
  });

  it('hides and restores the column, steps the history, marks the drag regions and offers the update', async () => {
    shell = await startDrivenShell({
      ...world.shellEnvironment,
      QUARLENT_TEST_UPDATER_SETTINGS: JSON.stringify({ endpoints: [feed.url], pubkey: 'a2V5' }),
      QUARLENT_TEST_UPDATE_CA_FILE: feed.caFile,
      // The shell's test home leaves the updater out; this test gives it a feed.
      QUARLENT_TEST_WITHOUT_UPDATER: null,
    });
    const driven = shell;
    const columnWidth = () => driven.execute<number>("return document.querySelector('[data-testid=\"sidebar\"]').getBoundingClientRect().width");
    const path = () => driven.execute<string>('return location.pathname');

    await shell.waitForElement('[data-testid="sidebar"]', 'css selector', 60_000);
    expect(await path()).toBe('/chat/new');
    expect(await columnWidth()).toBe(280);
    // The column's top bar moves the window by its empty room.
    expect(await shell.execute<boolean>(`return document.querySelector('[data-testid="sidebar-top-bar"] [${DRAG_ATTRIBUTE}]') !== null`)).toBe(true);

    // The updater's check finds the feed's version, and the footer offers it.
    const update = await shell.waitForElement(`//button[@data-slot="desktop-update-button" and contains(@aria-label, "${OFFERED_VERSION}")]`, 'xpath', 60_000);
    expect(await shell.execute<string>('return arguments[0].getAttribute("aria-label")', { 'element-6066-11e4-a52e-4f735466cecf': update })).toBe(`Update to ${OFFERED_VERSION}`);

    // Back and Forward in the title bar step the history.
    await shell.clickElement('[data-testid="sidebar-nav-marketplaces"]');
    await waitFor(async () => ((await path()) === '/marketplaces' ? true : null), 'the marketplace page');
    await shell.clickElement('[data-testid="window-nav-back"]');
    await waitFor(async () => ((await path()) === '/chat/new' ? true : null), 'the step back');
    await shell.clickElement('[data-testid="window-nav-forward"]');
    await waitFor(async () => ((await path()) === '/marketplaces' ? true : null), 'the step forward');

    // Collapsed, the column takes no width and the rail never shows; off the workspace routes a
    // floating button and the window's drag strip take its place.
    await shell.pressKeys(CONTROL, 'b');
    await waitFor(async () => ((await columnWidth()) === 0 ? true : null), 'the column to hide');
    expect(await shell.execute<string>("return document.querySelector('[data-testid=\"sidebar\"]').getAttribute('data-rendered-mode')")).toBe('expanded');
    expect(await shell.execute<boolean>(`return document.querySelector('[data-testid="desktop-drag-region"][${DRAG_ATTRIBUTE}]') !== null`)).toBe(true);
    await shell.waitForElement('[data-testid="sidebar-floating-open"]');

    await shell.pressKeys(CONTROL, 'b');
    await waitFor(async () => ((await columnWidth()) === 280 ? true : null), 'the column to come back');
  });
});
