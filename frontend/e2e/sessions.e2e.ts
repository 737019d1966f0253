// The sessions list and the pinned chats in Chromium, on the sessions development page against the
// fake workspace server's HTTP server: a chat that the server creates appears in two pages of one
// browser after the server announces "chat-activity" on the one shared stream; a pin shows only
// after the server took it and the list reloaded; a refused pin says so. Screenshots of the page go
// to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE, apiError } from '../testing/fakeWorkspaceServer';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../testing/fakeWorkspaceServer/httpServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';

const PAGE_PATH = '/dev/chat/sessionsPage/index.html';

let devPage: DevelopmentPage;
let api: FakeWorkspaceServer;
let apiServer: RunningFakeHttpServer;
let screenshotDir: string;
let nextOrganization = 1;

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  apiServer = await startFakeHttpServer({ api });
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-sessions-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`sessions page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
  await apiServer.close();
});

/** A browser profile signed in to an organization of its own on the fake server. */
async function signedInContext(options: { viewport?: { width: number; height: number }; colorScheme?: 'light' | 'dark' } = {}) {
  const organization = api.addOrganization({ id: `org-e2e-${String(nextOrganization++)}`, name: 'Northwind Finance' });
  const user = api.addUser();
  const context: BrowserContext = await devPage.browser.newContext({ reducedMotion: 'reduce', ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id, organization.id), url: apiServer.origin }]);
  return { context, organizationId: organization.id };
}

async function openSessions(page: Page): Promise<void> {
  await page.goto(`${devPage.pageUrl}?apiBase=${encodeURIComponent(`${apiServer.origin}/api`)}`);
  await page.getByRole('heading', { name: 'Sessions', level: 1 }).waitFor();
}

const sessionTitles = (page: Page) => page.getByRole('list', { name: 'Sessions' }).getByRole('listitem').evaluateAll((rows) => rows.map((row) => row.getAttribute('aria-label')));
const pinnedTitles = async (page: Page) => {
  const list = page.getByRole('list', { name: 'Pinned chats' });
  return (await list.count()) === 0 ? [] : list.getByRole('listitem').evaluateAll((rows) => rows.map((row) => row.getAttribute('aria-label')));
};

describe('the sessions page in a browser', () => {
  it('shows a chat the server created, in two pages of one browser, after the server announces chat activity', async () => {
    const { context, organizationId } = await signedInContext();
    api.chats.add({ organizationId, title: 'Bank reconciliation' });
    const first = await context.newPage();
    const second = await context.newPage();
    await openSessions(first);
    await openSessions(second);
    await expect.poll(() => sessionTitles(first)).toEqual(['Bank reconciliation']);
    await expect.poll(() => sessionTitles(second)).toEqual(['Bank reconciliation']);
    // The two pages follow the organization's stream through one connection.
    await expect.poll(() => api.workspaceEvents.connectionsTo(null).length).toBe(1);

    api.chats.add({ organizationId, title: 'Vendor payments run' });
    api.workspaceEvents.announce('chat-activity');
    await expect.poll(() => sessionTitles(first)).toEqual(['Vendor payments run', 'Bank reconciliation']);
    await expect.poll(() => sessionTitles(second)).toEqual(['Vendor payments run', 'Bank reconciliation']);
    await context.close();
  });

  it('shows a pin only after the server took it and the pinned list reloaded, and says when a pin was refused', async () => {
    const { context, organizationId } = await signedInContext();
    const chat = api.chats.add({ organizationId, title: 'Cash forecast' });
    const refused = api.chats.add({ organizationId, title: 'Payroll check' });
    const page = await context.newPage();
    await openSessions(page);
    await expect.poll(() => sessionTitles(page)).toEqual(['Payroll check', 'Cash forecast']);
    await page.getByText('Nothing pinned yet.').waitFor();

    const accepted = api.holdNext('PUT', `/chats/${chat.id}/pin`);
    await page.getByRole('button', { name: 'Pin Cash forecast' }).click();
    await accepted.arrived;
    await expect.poll(() => page.getByRole('listitem', { name: 'Cash forecast' }).getByRole('button').textContent()).toBe('Updating pin…');
    const reload = api.holdNext('GET', '/chats/pinned');
    accepted.release();
    await reload.arrived;
    expect(chat.pinnedAt).not.toBeNull();
    expect(await pinnedTitles(page)).toEqual([]);
    reload.release();
    await expect.poll(() => pinnedTitles(page)).toEqual(['Cash forecast']);
    await expect.poll(() => page.getByRole('button', { name: 'Unpin Cash forecast' }).count()).toBe(2);

    api.refuseNext('PUT', `/chats/${refused.id}/pin`, () => apiError(500, 'INTERNAL', 'The pin service is down'));
    await page.getByRole('button', { name: 'Pin Payroll check' }).click();
    await page.getByText('Chat not pinned').waitFor();
    expect(await page.getByText('Please try again.').count()).toBe(1);
    expect(await pinnedTitles(page)).toEqual(['Cash forecast']);
    expect(refused.pinnedAt).toBeNull();
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('passes the accessibility check ($colorScheme, $viewport.width x $viewport.height) and saves a screenshot', async ({ colorScheme, viewport }) => {
    const { context, organizationId } = await signedInContext({ viewport, colorScheme });
    api.projects.add({ id: `close-${organizationId}`, name: 'Month-end close', organizationId });
    api.chats.add({ organizationId, title: 'Reconcile the March bank statement', projectId: `close-${organizationId}`, pinnedAt: '2025-03-31T09:00:00Z' });
    api.chats.add({ organizationId, title: 'Vendor payments for April' });
    api.chats.add({ organizationId, title: 'Why did travel spend rise 20% against the plan this quarter?', projectId: `close-${organizationId}` });
    const page = await context.newPage();
    await openSessions(page);
    await expect.poll(async () => (await sessionTitles(page)).length).toBe(3);
    await expect.poll(() => pinnedTitles(page)).toEqual(['Reconcile the March bank statement']);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // Keyboard focus on the first pin button, so the screenshot shows its focus ring.
    await page.keyboard.press('Tab');
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Unpin');
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `sessions-${colorScheme}-${viewport.width}x${viewport.height}.png`), fullPage: true });
    await context.close();
  });
});
