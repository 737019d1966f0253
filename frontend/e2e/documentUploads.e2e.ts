// The document upload dialog and queue in Chromium, on the documents development page against the
// fake workspace server's HTTP server: a folder dropped on the page (with a subfolder, an empty
// folder and a .DS_Store) is reviewed, its name clash answered with "Keep both files", its folders
// created before any upload, and its files uploaded three at a time; "Upload folder" takes a chosen
// folder with its relative paths. Screenshots of the dialog go to QUARLENT_SCREENSHOT_DIR, or to a
// new temporary folder.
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

const PAGE_PATH = '/dev/workspace/documentsPage/index.html';

let devPage: DevelopmentPage;
let api: FakeWorkspaceServer;
let apiServer: RunningFakeHttpServer;
let filesDir: string;
let screenshotDir: string;
let projectNumber = 0;

/** Statements/ with four statements, x/may.csv, an empty folder and a .DS_Store. */
async function writeStatementsFolder(): Promise<string> {
  const root = await mkdtemp(join(filesDir, 'drop-'));
  const folder = join(root, 'Statements');
  await mkdir(join(folder, 'x'), { recursive: true });
  await mkdir(join(folder, 'empty'));
  for (const month of ['jan', 'feb', 'mar', 'apr']) await writeFile(join(folder, `${month}.csv`), `date,amount\n2025-01-01,${month}\n`);
  await writeFile(join(folder, 'x', 'may.csv'), 'date,amount\n2025-05-01,5\n');
  await writeFile(join(folder, '.DS_Store'), 'junk');
  return folder;
}

beforeAll(async () => {
  api = new FakeWorkspaceServer();
  apiServer = await startFakeHttpServer({ api });
  devPage = await openDevelopmentPage(PAGE_PATH);
  filesDir = await mkdtemp(join(tmpdir(), 'quarlent-documents-files-'));
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-documents-page-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`document upload screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await devPage.close();
  await apiServer.close();
  await rm(filesDir, { recursive: true, force: true });
});

/** A browser profile signed in to the fake server, and a fresh project holding Statements/jan.csv. */
async function signedIn(options: { viewport?: { width: number; height: number }; colorScheme?: 'light' | 'dark' } = {}) {
  const user = api.addUser();
  const context: BrowserContext = await devPage.browser.newContext({ reducedMotion: 'reduce', ...options });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id), url: apiServer.origin }]);
  projectNumber += 1;
  const projectId = `documents-${String(projectNumber)}`;
  api.documents.add({ projectId, path: 'Statements/jan.csv' });
  const page = await context.newPage();
  await page.goto(`${devPage.pageUrl}?apiBase=${encodeURIComponent(`${apiServer.origin}/api`)}&project=${projectId}`);
  await page.getByRole('list', { name: 'Documents' }).waitFor();
  return { context, page, projectId };
}

/** Drops the folder on the page as the desktop's file manager would. */
async function dropFolder(page: Page, folder: string): Promise<void> {
  const session = await page.context().newCDPSession(page);
  const data = { items: [], files: [folder], dragOperationsMask: 1 };
  const box = await page.getByRole('heading', { name: 'Documents' }).boundingBox();
  const [x, y] = [box?.x ?? 0, (box?.y ?? 0) + (box?.height ?? 0) + 40];
  for (const type of ['dragEnter', 'dragOver', 'drop'] as const) await session.send('Input.dispatchDragEvent', { type, x, y, data });
}

const dialog = (page: Page) => page.getByTestId('project-hub-create-document-dialog');
const selectionText = (page: Page) => page.getByTestId('project-hub-upload-selection').textContent();

// Each test signs in, opens the page and waits for uploads: on a busy machine that takes longer
// than the default limit.
describe('uploading documents in a browser', { timeout: 90_000 }, () => {
  it('takes a dropped folder, keeps both files on a clash, creates the folders first and uploads three at a time', async () => {
    const { context, page, projectId } = await signedIn();
    api.documents.uploadDelayMs = 300;
    await dropFolder(page, await writeStatementsFolder());
    await expect.poll(() => selectionText(page)).toBe('5 files selected · 3 folders');

    await page.getByTestId('project-hub-create-document-submit').click();
    await expect.poll(() => dialog(page).getByRole('heading').textContent()).toBe('Upload options');
    expect(await page.getByTestId('project-hub-upload-conflicts').textContent()).toContain('Statements/jan.csv');
    expect(await page.getByRole('radio', { name: 'Keep both files' }).getAttribute('aria-checked')).toBe('true');
    await page.getByTestId('project-hub-create-document-submit').click();
    await expect.poll(() => dialog(page).isVisible()).toBe(false);

    // Completed uploads leave the queue's list once the listing shows their documents.
    await expect.poll(() => api.documents.documentsOf(projectId).length, { timeout: 15_000 }).toBe(6);
    await expect.poll(() => page.getByRole('list', { name: 'Uploads' }).count()).toBe(0);
    const paths = api.documents.documentsOf(projectId).map((document) => document.path);
    expect(paths).toEqual(expect.arrayContaining(['Statements/jan.csv', 'Statements/jan (2).csv', 'Statements/x/may.csv']));
    expect(paths.some((path) => path.includes('.DS_Store'))).toBe(false);
    // Shallow before deep; folders of one depth in the order the drop listed them.
    const folders = api.documents.foldersOf(projectId).map((folder) => folder.path);
    expect([folders[0], [...folders.slice(1)].sort()]).toEqual(['Statements', ['Statements/empty', 'Statements/x']]);
    const order = api.requests.filter((request) => request.method === 'POST' && request.path.startsWith(`/projects/${projectId}/documents`)).map((request) => request.path);
    expect(order.lastIndexOf(`/projects/${projectId}/documents/folders`)).toBeLessThan(order.indexOf(`/projects/${projectId}/documents`));
    expect(api.documents.maxUploadsInFlight).toBe(3);
    api.documents.uploadDelayMs = 0;
    await context.close();
  });

  it('takes a chosen folder through "Upload folder" with its relative paths', async () => {
    const { context, page, projectId } = await signedIn();
    await page.getByRole('button', { name: 'Upload Document' }).click();
    await page.getByTestId('project-hub-upload-folder-input').setInputFiles(await writeStatementsFolder());
    await expect.poll(() => selectionText(page)).toBe('5 files selected · 2 folders');
    await page.getByRole('button', { name: 'Change', exact: true }).click();
    await page.getByRole('combobox', { name: 'Destination' }).click();
    await page.getByRole('option', { name: 'New folder…' }).click();
    await page.getByRole('textbox', { name: 'New folder name' }).fill('2025');
    await page.getByTestId('project-hub-create-document-submit').click();
    await expect.poll(() => api.documents.documentsOf(projectId).length, { timeout: 15_000 }).toBe(6);
    expect(api.documents.documentsOf(projectId).map((document) => document.path)).toEqual(
      expect.arrayContaining(['2025/Statements/jan.csv', '2025/Statements/x/may.csv']),
    );
    await context.close();
  });

  it.each(SCREENSHOT_LOOKS)('shows the dialog with a clash to answer ($colorScheme, $viewport.width x $viewport.height) and saves a screenshot', async ({ colorScheme, viewport }) => {
    const { context, page } = await signedIn({ viewport, colorScheme });
    await dropFolder(page, await writeStatementsFolder());
    await expect.poll(() => selectionText(page)).toBe('5 files selected · 3 folders');
    await page.screenshot({ path: join(screenshotDir, `upload-dialog-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
    await page.getByTestId('project-hub-create-document-submit').click();
    await expect.poll(() => dialog(page).getByRole('heading').textContent()).toBe('Upload options');
    // The pointer leaves the button it clicked, so the check sees the page at rest.
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // Keyboard focus on the options, so the screenshot shows its focus ring.
    await page.getByRole('radio', { name: 'Keep both files' }).focus();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `upload-options-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
    await context.close();
  });
});
