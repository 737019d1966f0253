// "Upload folder" inside the real shell: the documents development page runs at the app origin with
// the shell's session, a person's click (through the X server's test extension) chooses the upload
// dialog's "Upload folder", the program's own dialog answers in folder mode (a scripted answer that
// answers no other kind of dialog), and the folder's files are queued with their relative paths and
// uploaded with the bearer token and no cookie. A web view driven through WebDriver hands its
// choosers to the driver instead of the program, so this test drives the page with a page script.
import { execFile } from 'node:child_process';
import { mkdir, mkdtemp, rm, writeFile } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { promisify } from 'node:util';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { buildPageForShell, type ShellDevelopmentPage } from './support/developmentPage';
import { forgetStoredToken, startDesktopWorld, storeNewUserSession, type DesktopWorld } from './support/desktopWorld';
import { SHELL_UNDER_TEST, startShell, type RunningShell } from './support/shellUnderTest';

const runFile = promisify(execFile);
// The project that the development page opens without a query.
const PROJECT_ID = 'demo-project';

// Opens the upload dialog and its menu, then lays a cover over the window whose click chooses
// "Upload folder": a chooser opens only for a person's gesture. The cover keeps its press from
// reaching the menu, which would close on a press outside it. Reports {ready}, then {selection}
// once the dialog took the folder, and submits it.
const PAGE_SCRIPT = `(function () {
  'use strict';
  const report = (value) => window.webkit.messageHandlers.testReport.postMessage(JSON.stringify(value));
  const byText = (selector, text) => Array.from(document.querySelectorAll(selector)).find((element) => element.textContent.trim() === text);
  const when = (find) => new Promise((resolve) => {
    const look = () => { const found = find(); if (found) resolve(found); else setTimeout(look, 50); };
    look();
  });
  (async () => {
    (await when(() => byText('button', 'Upload Document'))).click();
    const trigger = await when(() => byText('dialog[open] button', 'Upload'));
    trigger.dispatchEvent(new PointerEvent('pointerdown', { bubbles: true, cancelable: true, button: 0, pointerType: 'mouse' }));
    const item = await when(() => byText('[role=menuitem]', 'Upload folder'));
    const cover = document.createElement('div');
    cover.style.cssText = 'position: fixed; inset: 0; z-index: 2147483647';
    for (const name of ['pointerdown', 'mousedown']) {
      cover.addEventListener(name, (event) => { event.preventDefault(); event.stopPropagation(); });
    }
    cover.addEventListener('click', () => { cover.remove(); item.click(); });
    document.querySelector('dialog[open]').append(cover);
    report({ ready: true });
    const selection = await when(() => {
      const found = document.querySelector('[data-testid=project-hub-upload-selection]');
      return found && found.textContent.includes('selected') ? found : null;
    });
    report({ selection: selection.textContent });
    document.querySelector('[data-testid=project-hub-create-document-submit]').click();
  })();
})();`;

/** Statements/ with jan.csv, feb.csv and x/may.csv. */
async function writeStatementsFolder(root: string): Promise<string> {
  const folder = join(root, 'Statements');
  await mkdir(join(folder, 'x'), { recursive: true });
  await writeFile(join(folder, 'jan.csv'), 'date,amount\n2025-01-01,1\n');
  await writeFile(join(folder, 'feb.csv'), 'date,amount\n2025-02-01,2\n');
  await writeFile(join(folder, 'x', 'may.csv'), 'date,amount\n2025-05-01,5\n');
  return folder;
}

/** A person's click inside the shell's window, through the X server's test extension. */
async function clickInWindow(): Promise<void> {
  await runFile('xdotool', ['search', '--sync', '--onlyvisible', '--name', '^Quarlent$', 'mousemove', '--window', '%1', '200', '200', 'click', '1']);
}

const isReady = (report: unknown): report is { ready: true } => typeof report === 'object' && report !== null && 'ready' in report;
const isSelection = (report: unknown): report is { selection: string } => typeof report === 'object' && report !== null && 'selection' in report;

describe.skipIf(SHELL_UNDER_TEST === '')('"Upload folder" in the shell', () => {
  let world: DesktopWorld;
  let page: ShellDevelopmentPage | undefined;
  let filesDir: string;
  let token: string;
  let shell: RunningShell | null = null;

  beforeAll(async () => {
    [world, page, filesDir] = await Promise.all([
      startDesktopWorld(),
      buildPageForShell('/dev/workspace/documentsPage/index.html'),
      mkdtemp(join(tmpdir(), 'quarlent-folder-upload-')),
    ]);
    token = await storeNewUserSession(world.api);
    // Building the page takes a minute or more, and on a loaded machine several.
  }, 600_000);
  afterAll(async () => {
    await shell?.close();
    await page?.remove();
    if (filesDir) await rm(filesDir, { recursive: true, force: true });
    await world.close();
    await forgetStoredToken();
  });

  it('queues the chosen folder’s files with their relative paths and uploads them with the bearer token', async () => {
    if (!page) throw new Error('the page was not built');
    const folder = await writeStatementsFolder(filesDir);
    shell = startShell({
      pageScript: PAGE_SCRIPT,
      environment: { ...world.shellEnvironment, ...page.environment, QUARLENT_TEST_DIALOG_ANSWERS: JSON.stringify([{ folder }]) },
    });
    await shell.waitForReport(isReady, 60_000);
    await clickInWindow();
    expect(await shell.waitForReport(isSelection)).toEqual({ selection: '3 files selected · 2 folders' });

    await expect.poll(() => world.api.documents.documentsOf(PROJECT_ID).map((document) => document.path).sort(), { timeout: 30_000 }).toEqual([
      'Statements/feb.csv',
      'Statements/jan.csv',
      'Statements/x/may.csv',
    ]);
    const uploads = world.api.requests.filter((request) => request.method === 'POST' && request.path === `/projects/${PROJECT_ID}/documents`);
    expect(uploads).toHaveLength(3);
    for (const upload of uploads) expect(upload).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
  });
});
