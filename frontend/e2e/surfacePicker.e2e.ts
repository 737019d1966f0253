// The project surfaces in Chromium, on the picker development page against the fake workspace
// server's HTTP server: a tab dragged from third place to the front reports the new order while
// it moves; the picker filters as one types and opens a document as a new, selected tab; the
// "Open tab" menu lists the project's tables. Screenshots go to QUARLENT_SCREENSHOT_DIR, or to a
// new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../testing/fakeWorkspaceServer/httpServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';

const PAGE_PATH = '/dev/workspace/pickerPage/index.html';

let devPage: DevelopmentPage;
let api: FakeWorkspaceServer;
let apiServer: RunningFakeHttpServer;
let screenshotDir: string;
let projectNumber = 0;

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  apiServer = await startFakeHttpServer({ api });
  devPage = await openDevelopmentPage(PAGE_PATH);
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-surface-picker-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`surface picker screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
  await apiServer.close();
});

/** A signed-in browser on the page, over a fresh project with an automation, Apps, tables and documents. */
async function openPage(options: { viewport?: { width: number; height: number }; colorScheme?: 'light' | 'dark' } = {}) {
  const user = api.addUser();
  const context = await devPage.browser.newContext({ reducedMotion: 'reduce', ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id), url: apiServer.origin }]);
  projectNumber += 1;
  const projectId = `surfaces-${String(projectNumber)}`;
  api.projectAutomations.addAutomation(projectId, { name: 'Conciliación Bancaria' });
  api.projectApps.addApp(projectId, { name: 'Budget planner' });
  api.projectApps.addParameterTable(projectId, { name: 'FX rates', slug: 'fx-rates-2025' });
  api.projectApps.addParameterTable(projectId, { name: 'Approval limits', slug: 'approval-limits', draft: true });
  api.documents.add({ projectId, path: 'Statements/jan.csv' });
  api.documents.add({ projectId, path: 'Statements/feb.csv' });
  api.documents.add({ projectId, path: 'Policies/treasury-policy.pdf' });
  const page = await context.newPage();
  await page.goto(`${devPage.pageUrl}?apiBase=${encodeURIComponent(`${apiServer.origin}/api`)}&project=${projectId}`);
  await page.locator('[data-surface-kind="documents"]').first().waitFor();
  return { context, page };
}

const tabOrder = (page: Page) => page.getByRole('tablist', { name: 'Project surfaces' }).getByRole('tab').evaluateAll((tabs) => tabs.map((tab) => tab.textContent));
const pickerItems = (page: Page) => page.locator('[data-surface-kind]').evaluateAll((items) => items.map((item) => (item as HTMLElement).title));

// Each test signs in and opens the page: on a busy machine that takes longer than the default limit.
describe('project surfaces in a browser', { timeout: 90_000 }, () => {
  it('drags the third tab to the front, reporting the order as it crosses each tab', async () => {
    const { context, page } = await openPage();
    expect(await tabOrder(page)).toEqual(['Documents', 'Closing notes', 'Close checklist']);
    const strip = page.getByRole('tablist', { name: 'Project surfaces' });
    const third = await strip.getByRole('tab', { name: 'Close checklist' }).boundingBox();
    const first = await strip.getByRole('tab', { name: 'Documents' }).boundingBox();
    if (!third || !first) throw new Error('the tabs are not laid out');
    await page.mouse.move(third.x + third.width / 2, third.y + third.height / 2);
    await page.mouse.down();
    await page.mouse.move(first.x + 4, first.y + first.height / 2, { steps: 12 });
    await page.mouse.up();
    expect(await tabOrder(page)).toEqual(['Close checklist', 'Documents', 'Closing notes']);
    const reported = await page.evaluate(() => window.reportedTabOrders);
    expect(reported.at(-1)).toEqual(['checklist', 'documents', 'notes']);
    expect(reported[0]).toEqual(['documents', 'checklist', 'notes']);
    // The release did not select the dragged tab: the picker is still shown.
    expect(await page.getByTestId('contextual-surface-empty').isVisible()).toBe(true);
    await context.close();
  });

  it('filters as one types and opens a document as a new selected tab', async () => {
    const { context, page } = await openPage();
    const search = page.getByRole('searchbox', { name: 'Search project surfaces' });
    await search.fill('conciliacion');
    await expect.poll(() => pickerItems(page)).toEqual(['Conciliación Bancaria']);
    await search.fill('statements');
    await expect.poll(() => pickerItems(page)).toEqual(['feb.csv', 'jan.csv']);
    await page.getByTitle('jan.csv').click();
    await expect.poll(() => tabOrder(page)).toEqual(['Documents', 'Closing notes', 'Close checklist', 'jan.csv']);
    expect(await page.getByRole('tab', { name: 'jan.csv' }).getAttribute('aria-selected')).toBe('true');
    expect(await page.getByTestId('contextual-active-surface').getByRole('heading').textContent()).toBe('jan.csv');
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('shows the picker and the "Open tab" menu ($colorScheme, $viewport.width x $viewport.height)', async ({ colorScheme, viewport }) => {
    const { context, page } = await openPage({ viewport, colorScheme });
    const look = `${colorScheme}-${String(viewport.width)}x${String(viewport.height)}`;
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('searchbox', { name: 'Search project surfaces' }).focus();
    await page.screenshot({ path: join(screenshotDir, `surface-picker-${look}.png`) });

    await page.getByRole('button', { name: 'Open tab' }).click();
    await page.getByRole('menuitem', { name: 'Parameter tables' }).hover();
    await page.getByRole('menuitem', { name: 'FX rates' }).waitFor();
    const tables = await page.getByRole('menu').last().getByRole('menuitem').allTextContents();
    expect(tables).toEqual(['Approval limits', 'FX rates']);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `open-tab-menu-${look}.png`) });
    await context.close();
  });
});
