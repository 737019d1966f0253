// The upload manager in Chromium, on the uploads development page against the fake workspace
// server's HTTP server: a file uploads in parts with progress, a reload mid-upload shows it paused,
// choosing the same file again sends only the missing part, and a second page of the browser sees
// the server's result through the shared "upload-changed" stream. Screenshots of the page go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { randomBytes } from 'node:crypto';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../testing/fakeWorkspaceServer/httpServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';

const PAGE_PATH = '/dev/chat/uploadsPage/index.html';
const DRAFT_KEY_ITEM = 'qnt:upload-draft-key:uploads-dev';
const PART_SIZE = 64 * 1024;

let devPage: DevelopmentPage;
let api: FakeWorkspaceServer;
let apiServer: RunningFakeHttpServer;
let filesDir: string;
let screenshotDir: string;

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  api.uploads.partSize = PART_SIZE;
  apiServer = await startFakeHttpServer({ api });
  devPage = await openDevelopmentPage(PAGE_PATH);
  filesDir = await mkdtemp(join(tmpdir(), 'quarlent-uploads-files-'));
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-uploads-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`uploads page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
  await apiServer.close();
  await rm(filesDir, { recursive: true, force: true });
});

/** A browser profile signed in to the fake server. */
async function signedInContext(options: { viewport?: { width: number; height: number }; colorScheme?: 'light' | 'dark' } = {}): Promise<BrowserContext> {
  const user = api.addUser();
  const context = await devPage.browser.newContext({ reducedMotion: 'reduce', ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id), url: apiServer.origin }]);
  return context;
}

async function openUploads(page: Page): Promise<void> {
  await page.goto(`${devPage.pageUrl}?apiBase=${encodeURIComponent(`${apiServer.origin}/api`)}`);
  await page.getByLabel('Choose files').waitFor();
}

async function writeRandomFile(name: string, size: number): Promise<string> {
  const path = join(filesDir, name);
  await writeFile(path, randomBytes(size));
  return path;
}

const row = (page: Page, name: string) => page.getByRole('listitem', { name });

describe('the uploads page in a browser', () => {
  it('uploads a three-part file with progress, shows it paused after a reload, and resumes it with the missing part only', async () => {
    const path = await writeRandomFile('ledger.csv', 2 * PART_SIZE + 22_000);
    const context = await signedInContext();
    const page = await context.newPage();
    await openUploads(page);
    const hold = api.uploads.holdPart(3);
    await page.getByLabel('Choose files').setInputFiles(path);
    await hold.arrived;
    const [session] = [...api.uploads.sessions.values()].filter((candidate) => candidate.name === 'ledger.csv');
    await expect.poll(() => session?.parts.size).toBe(2);
    await expect.poll(() => row(page, 'ledger.csv').getAttribute('data-upload-phase')).toBe('transferring');
    await expect.poll(async () => Number(await page.getByRole('progressbar', { name: 'ledger.csv progress' }).getAttribute('aria-valuenow'))).toBeGreaterThanOrEqual(66);

    await page.reload();
    await expect.poll(() => row(page, 'ledger.csv').getAttribute('data-upload-phase')).toBe('paused');
    await expect.poll(() => row(page, 'ledger.csv').textContent()).toContain('Select the file again to resume the upload.');

    await page.getByLabel('Choose files').setInputFiles(path);
    await expect.poll(() => row(page, 'ledger.csv').getAttribute('data-upload-phase')).toBe('uploaded');
    expect(await page.getByRole('progressbar', { name: 'ledger.csv progress' }).getAttribute('aria-valuenow')).toBe('100');
    expect(session?.status).toBe('uploaded');
    const sent = api.uploads.partRequests.filter((request) => request.uploadId === session?.uploadId && request.status === 200);
    expect(sent.map((request) => request.partNumber).sort()).toEqual([1, 2, 3]);
    // Browser requests to the API carry the session cookie; the "/api/..." part targets too.
    expect(sent.every((request) => request.cookie?.includes(SESSION_COOKIE) && request.authorization === null)).toBe(true);
    hold.release();
    await context.close();
  });

  it('shows a second page of the browser the server’s result through one shared stream', async () => {
    const context = await signedInContext();
    const first = await context.newPage();
    await openUploads(first);
    const draftKey = await first.evaluate((item) => sessionStorage.getItem(item), DRAFT_KEY_ITEM);
    const second = await context.newPage();
    await second.addInitScript(([item, key]) => sessionStorage.setItem(item, key), [DRAFT_KEY_ITEM, draftKey ?? ''] as const);
    await openUploads(second);
    await expect.poll(() => api.uploads.events.connectionsTo(`draft:${draftKey ?? ''}`).length).toBe(1);

    await first.getByLabel('Choose files').setInputFiles(await writeRandomFile('notes.txt', 1000));
    await expect.poll(() => second.locator('[data-server-status]').getAttribute('data-server-status')).toBe('uploaded');
    await expect.poll(() => second.getByRole('list', { name: 'Server uploads' }).textContent()).toContain('notes.txt');
    expect(api.uploads.events.connectionsTo(`draft:${draftKey ?? ''}`)).toHaveLength(1);
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('shows files in every state ($colorScheme, $viewport.width x $viewport.height) and saves a screenshot', async ({ colorScheme, viewport }) => {
    const context = await signedInContext({ viewport, colorScheme });
    const page = await context.newPage();
    await openUploads(page);
    await page.getByLabel('Choose files').setInputFiles(await writeRandomFile('quarterly-summary.pdf', 30_000));
    await expect.poll(() => row(page, 'quarterly-summary.pdf').getAttribute('data-upload-phase')).toBe('uploaded');
    api.uploads.scriptInitItems({ code: 'storage_unavailable', message: 'Storage is busy. Try again in a minute.', retryable: true });
    await page.getByLabel('Choose files').setInputFiles(await writeRandomFile('bank-statement.csv', 5_000));
    await expect.poll(() => row(page, 'bank-statement.csv').getAttribute('data-upload-phase')).toBe('failed');
    const hold = api.uploads.holdPart(2);
    await page.getByLabel('Choose files').setInputFiles([await writeRandomFile('ledger-2024.xlsx', 3 * PART_SIZE), await writeRandomFile('empty.txt', 0)]);
    await hold.arrived;
    await expect.poll(() => row(page, 'ledger-2024.xlsx').getAttribute('data-upload-phase')).toBe('transferring');
    expect(await page.getByRole('alert').textContent()).toContain('empty.txt: empty_file');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // Keyboard focus on the first Remove button, so the screenshot shows its focus ring.
    await page.getByLabel('Choose files').focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => page.evaluate(() => document.activeElement?.textContent)).toBe('Remove');
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `uploads-${colorScheme}-${viewport.width}x${viewport.height}.png`), fullPage: true });
    hold.release();
    await context.close();
  });
});
