// The documents browser in Chromium, on the documents hub development page against the fake
// workspace server's HTTP server: folders open, a search finds documents of every folder, the
// type filter narrows to one format, a bulk delete with one refusal keeps only that document, a
// document dragged onto a folder moves there, dropped files open the upload dialog, and a document
// being indexed turns ready. Screenshots go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContext, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { apiError } from '../testing/fakeWorkspaceServer/fakeServerKit';
import { startFakeHttpServer, type RunningFakeHttpServer } from '../testing/fakeWorkspaceServer/httpServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';

const PAGE_PATH = '/dev/workspace/documentsHubPage/index.html';

let devPage: DevelopmentPage;
let api: FakeWorkspaceServer;
let apiServer: RunningFakeHttpServer;
let filesDir: string;
let screenshotDir: string;
let projectNumber = 0;

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  apiServer = await startFakeHttpServer({ api });
  devPage = await openDevelopmentPage(PAGE_PATH);
  filesDir = await mkdtemp(join(tmpdir(), 'quarlent-documents-hub-files-'));
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-documents-hub-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`documents hub screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
  await apiServer.close();
  await rm(filesDir, { recursive: true, force: true });
});

const bytes = (text: string) => new TextEncoder().encode(text);

/** A fresh project with a small library: two folders, a nested one, and files of several types. */
function seedProject(projectId: string) {
  const add = (path: string, contentType: string, size: number) => api.documents.add({ projectId, path, contentType, content: bytes('x'.repeat(size)) });
  api.documents.addFolder(projectId, 'Bank statements');
  api.documents.addFolder(projectId, 'Bank statements/2025');
  api.documents.addFolder(projectId, 'Ledger');
  return {
    readme: add('Close checklist.md', 'text/markdown', 2048),
    january: add('Bank statements/2025/january.csv', 'text/csv', 18_000),
    february: add('Bank statements/2025/february.csv', 'text/csv', 21_000),
    policy: add('Bank statements/Reconciliation policy.pdf', 'application/pdf', 2_400_000),
    trial: add('Ledger/trial balance.xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet', 64_000),
    notes: add('Ledger/notes.txt', 'text/plain', 300),
  };
}

async function signedIn(options: { viewport?: { width: number; height: number }; colorScheme?: 'light' | 'dark' } = {}) {
  const user = api.addUser();
  const context: BrowserContext = await devPage.browser.newContext({ reducedMotion: 'reduce', viewport: { width: 1440, height: 900 }, ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id), url: apiServer.origin }]);
  projectNumber += 1;
  const projectId = `hub-${String(projectNumber)}`;
  const documents = seedProject(projectId);
  const page = await context.newPage();
  await page.goto(`${devPage.pageUrl}?apiBase=${encodeURIComponent(`${apiServer.origin}/api`)}&project=${projectId}`);
  await page.getByTestId('project-documents-table').waitFor();
  return { context, page, projectId, documents };
}

const rowNames = (page: Page) => page.getByTestId('project-documents-table').locator('tbody tr').evaluateAll((rows) => rows.map((row) => row.querySelector('td:nth-child(2)')?.textContent ?? ''));

describe('the documents browser in a browser', { timeout: 90_000 }, () => {
  it('opens folders, searches across them, filters by type, and deletes two documents with one refused', async () => {
    const { context, page, projectId, documents } = await signedIn();
    await expect.poll(() => rowNames(page)).toEqual(['Bank statements', 'Close checklist.md', 'Ledger']);

    await page.getByRole('button', { name: 'Open folder Bank statements' }).click();
    await expect.poll(() => rowNames(page)).toEqual(['2025', 'Reconciliation policy.pdf']);
    await page.getByRole('row', { name: /2025/ }).locator('td').nth(3).click();
    await expect.poll(() => rowNames(page)).toEqual(['february.csv', 'january.csv']);
    await page.getByRole('button', { name: 'Back to Bank statements' }).click();
    await page.getByRole('navigation', { name: 'Document folders' }).getByRole('button', { name: 'Documents' }).click();

    await page.getByRole('button', { name: 'Search all documents and folders', exact: true }).click();
    await page.getByRole('searchbox', { name: 'Search all documents and folders' }).fill('an');
    // Every document whose path holds the text, from every folder, and the folders of the whole tree.
    await expect.poll(() => rowNames(page)).toEqual(['2025', 'Bank statements', 'february.csv', 'january.csv', 'Reconciliation policy.pdf', 'trial balance.xlsx']);
    await page.getByRole('searchbox', { name: 'Search all documents and folders' }).fill('');

    await page.getByRole('button', { name: 'Filter by type' }).click();
    await page.getByRole('textbox', { name: 'Search formats' }).fill('.cs');
    await page.getByRole('textbox', { name: 'Search formats' }).press('ArrowDown');
    await page.keyboard.press('Enter');
    await expect.poll(() => page.getByRole('button', { name: 'Filter by type' }).textContent()).toBe('Type: CSV');
    await expect.poll(() => rowNames(page)).toEqual(['february.csv', 'january.csv']);

    api.refuseNext('DELETE', `/projects/${projectId}/documents/${documents.february.id}`, () => apiError(403, 'FORBIDDEN', 'Not allowed'));
    await page.getByRole('checkbox', { name: 'Select all displayed files' }).click();
    await page.getByRole('toolbar', { name: 'Selected files' }).getByRole('button', { name: 'Delete' }).click();
    await page.getByRole('button', { name: 'Delete files' }).click();
    const dialog = page.getByTestId('bulk-documents-dialog');
    await expect.poll(() => dialog.getByTestId('bulk-documents-paths').textContent()).toBe('Bank statements/2025/february.csv');
    expect(await dialog.getByRole('alert').textContent()).toContain('february.csv: ');
    await expect.poll(() => rowNames(page)).toEqual(['february.csv']);
    expect(await page.getByRole('toolbar', { name: 'Selected files' }).textContent()).toContain('1 selected');
    expect(api.documents.documentsOf(projectId).some((document) => document.id === documents.january.id)).toBe(false);
    await context.close();
  });

  it('moves a document dragged onto a folder, opens the upload dialog for dropped files, and shows indexing until ready', async () => {
    const { context, page, projectId, documents } = await signedIn();
    await page.getByTestId(`project-hub-document-card-${documents.readme.id}`).dragTo(page.getByTestId('project-hub-document-folder-Ledger'));
    await expect.poll(() => api.documents.documents.get(documents.readme.id)?.path).toBe('Ledger/Close checklist.md');
    await expect.poll(() => rowNames(page)).toEqual(['Bank statements', 'Ledger']);

    const file = join(filesDir, 'march.csv');
    await writeFile(file, 'date,amount\n2025-03-01,3\n');
    const session = await context.newCDPSession(page);
    const data = { items: [], files: [file], dragOperationsMask: 1 };
    const box = await page.getByTestId('project-documents-table').boundingBox();
    const [x, y] = [(box?.x ?? 0) + 200, (box?.y ?? 0) + 60];
    for (const type of ['dragEnter', 'dragOver', 'drop'] as const) await session.send('Input.dispatchDragEvent', { type, x, y, data });
    await page.getByTestId('project-hub-create-document-dialog').waitFor();
    await page.keyboard.press('Escape');

    api.documents.newSearchStatus = 'processing';
    const fresh = api.documents.add({ projectId, path: 'fresh.pdf', contentType: 'application/pdf', content: bytes('%PDF') });
    api.documents.newSearchStatus = 'ready';
    await page.evaluate((id) => window.dispatchEvent(new CustomEvent('qnt:project-documents-changed', { detail: { projectId: id } })), projectId);
    const link = page.getByRole('link', { name: 'Open document fresh.pdf, Indexing…' });
    await link.waitFor();
    api.documents.setSearchStatus(fresh.id, 'ready');
    await page.getByRole('link', { name: 'Open document fresh.pdf', exact: true }).waitFor({ timeout: 15_000 });
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('draws the table ($colorScheme, $viewport.width x $viewport.height) and passes the accessibility check', async ({ colorScheme, viewport }) => {
    const { context, page } = await signedIn({ viewport, colorScheme });
    await page.getByRole('button', { name: 'Open folder Bank statements' }).click();
    await page.getByRole('button', { name: 'Open folder 2025' }).click();
    await page.getByRole('checkbox', { name: 'Select january.csv' }).click();
    await page.getByRole('checkbox', { name: 'Select february.csv' }).focus();
    await page.mouse.move(0, 0);
    await page.screenshot({ path: join(screenshotDir, `documents-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('button', { name: 'Clear selection' }).click();
    await page.getByRole('navigation', { name: 'Document folders' }).getByRole('button', { name: 'Documents' }).click();
    await page.getByRole('button', { name: 'Open folder Ledger' }).focus();
    await page.screenshot({ path: join(screenshotDir, `documents-root-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
    await context.close();
  });
});
