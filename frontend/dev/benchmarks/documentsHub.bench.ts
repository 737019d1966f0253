// The documents hub in Chromium: the documents hub development page built for production against
// the fake workspace server, with a project of 10,000 documents in 400 folders. A search that
// every folder and document matches puts all of them in the table; the listing's answer carries
// every document at once (as if one page held them all), so the figures are the table's own and
// not the paging's. Prints, with the machine's load average:
// - the time to compose and sort the table in the page (the browser's own functions, run alone);
// - the time from the listing's answer in the page to the painted table;
// - a sort change, from the chosen order to the painted table, and a type filter change and its
//   clearing, each from the listing's answer to the painted table;
// - the longest frame while the table scrolls from top to bottom.
// Run from frontend/ (a few minutes):
//   npm run --silent bench:documents-hub
// Goal: composition under 50 ms, a sort or filter change drawn within 100 ms, no frame over 50 ms while scrolling.
import { mkdtemp, rm } from 'node:fs/promises';
import { loadavg, tmpdir } from 'node:os';
import { join } from 'node:path';
import { chromium, type Page } from 'playwright-core';
import { build } from 'vite';
import { buildDevelopmentPage } from '../../e2e/support/builtPage';
import { CHROMIUM_PATH } from '../../e2e/support/webClient';
import { FakeWorkspaceServer, SESSION_COOKIE } from '../../testing/fakeWorkspaceServer';
import { startFakeHttpServer } from '../../testing/fakeWorkspaceServer/httpServer';
import type { CompositionTimes } from './documentTableBenchPage';
import { percentile } from './developmentPageBench';

const PAGE_PATH = 'dev/workspace/documentsHubPage/index.html';
const PROJECT = 'bench-project';
const FOLDERS = 400;
const DOCUMENTS = 10_000;
const QUERY = 'ledger';
const COMPOSE_ROUNDS = 10;
const ROUNDS = 3;
const EXTENSIONS = [
  ['pdf', 'application/pdf'],
  ['csv', 'text/csv'],
  ['xlsx', 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet'],
  ['md', 'text/markdown'],
] as const;

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;

declare global {
  interface Window {
    documentTableBench: { composeAndSort: (listing: unknown, folders: unknown, query: string, rounds: number) => CompositionTimes };
  }
}

async function bundlePage(): Promise<string> {
  // The client's own build settings, for the texts and modules the platform imports.
  const output = await build({
    root: process.cwd(),
    configFile: join(process.cwd(), 'vite.config.ts'),
    logLevel: 'error',
    define: { 'process.env.NODE_ENV': JSON.stringify('production') },
    build: {
      write: false,
      emptyOutDir: false,
      target: 'es2022',
      lib: { entry: new URL('./documentTableBenchPage.ts', import.meta.url).pathname, formats: ['iife'], name: 'documentTableBench' },
    },
  });
  const [result] = Array.isArray(output) ? output : [output];
  if (!('output' in result)) throw new Error('the page was not built');
  return result.output[0].code;
}

/** Waits in the page for the footer to count `count` items, then two frames; answers when, and when the latest listing answer ended. */
async function paintedAfterAnswer(page: Page, count: number): Promise<number> {
  return page.evaluate(async (expected) => {
    const painted = await new Promise<number>((resolve) => {
      const check = () => {
        if (document.querySelector('[data-testid="project-documents-footer"]')?.textContent === `${expected} items`) {
          requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
        } else requestAnimationFrame(check);
      };
      check();
    });
    const answer = performance
      .getEntriesByType('resource')
      .filter((entry) => /\/documents\?/.test(entry.name))
      .at(-1) as PerformanceResourceTiming | undefined;
    return painted - (answer?.responseEnd ?? Number.NaN);
  }, count.toLocaleString('en'));
}

const api = new FakeWorkspaceServer();
for (let folder = 0; folder < FOLDERS; folder += 1) api.documents.addFolder(PROJECT, `Ledger ${String(folder + 1).padStart(3, '0')}`);
for (let index = 0; index < DOCUMENTS; index += 1) {
  const [extension, contentType] = EXTENSIONS[index % EXTENSIONS.length] ?? EXTENSIONS[0];
  const folder = `Ledger ${String((index % FOLDERS) + 1).padStart(3, '0')}`;
  api.documents.add({ projectId: PROJECT, path: `${folder}/ledger entry ${String(index + 1).padStart(5, '0')}.${extension}`, contentType, bytes: 1_000 + ((index * 7_919) % 5_000_000) });
}
const records = api.documents.documentsOf(PROJECT).map((document) => api.documents.record(document));
const rowsShown = DOCUMENTS + FOLDERS;
const pdfRows = records.filter((record) => String(record.path).endsWith('.pdf')).length;

const site = await mkdtemp(join(tmpdir(), 'quarlent-bench-documents-hub-'));
const [bundle] = await Promise.all([bundlePage(), buildDevelopmentPage(PAGE_PATH, site)]);
const server = await startFakeHttpServer({ api, staticRoot: site });
const browser = await chromium.launch({ executablePath: CHROMIUM_PATH, args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking'] });
try {
  const user = api.addUser();
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  await context.addCookies([{ name: SESSION_COOKIE, value: api.startSession(user.id), url: server.origin }]);
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  // The listing's answer: every document that the request's search and extension keep, in one page.
  await page.route(/\/api\/projects\/[^/]+\/documents\?/, async (route) => {
    const url = new URL(route.request().url());
    const q = (url.searchParams.get('q') ?? '').toLowerCase();
    const extension = url.searchParams.get('extension') ?? '';
    const folder = url.searchParams.get('folder');
    const items = records.filter(
      (record) =>
        (folder === null || String(record.folder).toLowerCase() === folder.toLowerCase()) &&
        String(record.path).toLowerCase().includes(q) &&
        (extension === '' || String(record.path).endsWith(`.${extension}`)),
    );
    await route.fulfill({ status: 200, contentType: 'application/json', body: JSON.stringify({ items, nextCursor: null }) });
  });

  await page.goto(`${server.origin}/${PAGE_PATH}?apiBase=${encodeURIComponent(`${server.origin}/api`)}&project=${PROJECT}`);
  await page.getByTestId('project-documents-table').waitFor({ timeout: 60_000 });

  // Composition and sorting alone, on the same listing and folders.
  await page.addScriptTag({ content: bundle });
  const composition = await page.evaluate(
    async ({ listing, project, query, rounds }) => {
      // A direct fetch: this runs inside the measured page, where the client's modules are not loaded.
      const folders = (await (await fetch(`/api/projects/${project}/documents/folders`, { credentials: 'include' })).json()) as { items: unknown };
      return window.documentTableBench.composeAndSort(listing, folders.items, query, rounds);
    },
    { listing: records, project: PROJECT, query: QUERY, rounds: COMPOSE_ROUNDS },
  );
  if (composition.rows !== rowsShown) throw new Error(`the composed table has ${String(composition.rows)} rows, not ${String(rowsShown)}`);

  const search = page.getByRole('searchbox', { name: 'Search all documents and folders' });
  const toTable: number[] = [];
  const toSorted: number[] = [];
  const toFiltered: number[] = [];
  const toCleared: number[] = [];
  const longestFrames: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    // The whole library: the search every row matches.
    const opener = page.getByRole('button', { name: 'Search all documents and folders', exact: true });
    if ((await opener.getAttribute('aria-expanded')) !== 'true') await opener.click();
    await page.evaluate(() => performance.clearResourceTimings());
    await search.fill(QUERY);
    toTable.push(await paintedAfterAnswer(page, rowsShown));

    // A sort change: from the chosen order to the painted table, whose first row then changes.
    await page.getByRole('button', { name: 'Sort by Size' }).click();
    toSorted.push(
      await page.evaluate(async (direction) => {
        const firstName = () => document.querySelector('[data-testid="project-documents-table"] tbody tr td:nth-child(2)')?.textContent ?? '';
        const before = firstName();
        const item = Array.from(document.querySelectorAll<HTMLElement>('[role="menuitem"]')).find((element) => element.textContent.trim() === direction);
        if (item === undefined) throw new Error('no sort menu');
        const started = performance.now();
        item.click();
        const painted = await new Promise<number>((resolve) => {
          const check = () => {
            if (firstName() !== before) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
            else requestAnimationFrame(check);
          };
          check();
        });
        return painted - started;
      }, round % 2 === 0 ? 'Descending' : 'Ascending'),
    );

    // A type filter change, then its clearing; each from the listing's answer to the painted table.
    await page.evaluate(() => performance.clearResourceTimings());
    await page.getByRole('button', { name: 'Filter by type' }).click();
    await page.getByRole('textbox', { name: 'Search formats' }).fill('.pdf');
    await page.getByRole('textbox', { name: 'Search formats' }).press('ArrowDown');
    await page.keyboard.press('Enter');
    toFiltered.push(await paintedAfterAnswer(page, pdfRows));
    await page.evaluate(() => performance.clearResourceTimings());
    await page.getByRole('button', { name: 'Filter by type' }).click();
    await page.getByRole('textbox', { name: 'Search formats' }).fill('');
    await page.getByRole('textbox', { name: 'Search formats' }).press('ArrowDown');
    await page.keyboard.press('Enter');
    toCleared.push(await paintedAfterAnswer(page, rowsShown));

    // Scrolling: 400 px a frame from the top to the bottom; the longest gap between frames.
    longestFrames.push(
      await page.evaluate(async () => {
        const table = document.querySelector('[data-testid="project-documents-table"]');
        const scroller = table?.parentElement;
        if (!scroller) throw new Error('no scrolling area');
        scroller.scrollTop = 0;
        await new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve)));
        let longest = 0;
        let last = performance.now();
        await new Promise<void>((resolve) => {
          const step = (now: number) => {
            longest = Math.max(longest, now - last);
            last = now;
            if (scroller.scrollTop + scroller.clientHeight >= scroller.scrollHeight - 1) resolve();
            else {
              scroller.scrollTop += 400;
              requestAnimationFrame(step);
            }
          };
          requestAnimationFrame(step);
        });
        scroller.scrollTop = 0;
        return longest;
      }),
    );
    await search.fill('');
  }
  await context.close();

  console.log(`documents: ${DOCUMENTS.toLocaleString('en')} in ${String(FOLDERS)} folders; rows shown: ${rowsShown.toLocaleString('en')}; rounds: ${String(ROUNDS)}`);
  console.log(`compose the table: ${figure(composition.composeMs)}; sort it by name: ${figure(composition.sortMs)} (goal together under 50 ms)`);
  console.log(`listing's answer to painted table: ${figure(toTable)}`);
  console.log(`sort change to painted table: ${figure(toSorted)} (goal 100 ms)`);
  console.log(`type filter (PDF, ${pdfRows.toLocaleString('en')} rows), answer to painted table: ${figure(toFiltered)}; cleared, answer to painted table: ${figure(toCleared)} (goal 100 ms)`);
  console.log(`longest frame while scrolling top to bottom: ${figure(longestFrames)} (goal 50 ms)`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
} finally {
  await browser.close();
  await server.close();
  await rm(site, { recursive: true, force: true });
}
