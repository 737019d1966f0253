// The global search dialog in Chromium: the client built as users get it, against the fake
// workspace server over HTTPS, whose search answers 7 kinds with 50 results each (the folders among
// them are received and never drawn). Each round opens the dialog with Ctrl+J, waits for the recent
// items, then types a 20-character query at one key every 30 ms, which every result matches.
// Prints, with the machine's load average:
// - each typed key's time from its event to the next painted frame (the frame after the page has
//   handled the key and drawn the new query with the loading rows), and of it the time until the
//   key's input was handled, the dialog's update rendered with it;
// - the time from the search's answer in the page (the end of its response) to its results
//   painted, for the opening search and for the typed query.
// Run from frontend/ (a minute or two):
//   npm run --silent bench:search
// Goal: every key painted within 16 ms; results painted within 50 ms of their answer.
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import type { FakeSearchItem } from '../../testing/fakeWorkspaceServer/search';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const KINDS = ['session', 'project', 'automation', 'app', 'document', 'folder', 'parameter-table'] as const;
const RESULTS_PER_KIND = 50;
/** Every result but the folders is drawn. */
const DRAWN_RESULTS = RESULTS_PER_KIND * (KINDS.length - 1);
const QUERY = 'northwind ledger 202';
const KEY_INTERVAL_MS = 30;
const ROUNDS = 5;
const KEY_GOAL_MS = 16;

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;

declare global {
  interface Window {
    /** Each typed key's time from its event to the next painted frame, in milliseconds. */
    searchBenchKeys?: number[];
    /** Each typed key's time from its event to its input event handled, in milliseconds. */
    searchBenchHandled?: number[];
  }
}

function searchItems(): FakeSearchItem[] {
  return KINDS.flatMap((kind) =>
    Array.from({ length: RESULTS_PER_KIND }, (_, index) => {
      const number = String(index + 1).padStart(2, '0');
      return {
        kind,
        id: `${kind}-${number}`,
        name: `Northwind ledger 2026 ${kind} ${number}`,
        context: 'Month-end close',
        snippet: kind === 'document' ? `Bank statement lines for period ${number}, reconciled against the ledger` : undefined,
        projectId: 'bench-project',
        path: kind === 'folder' || kind === 'document' ? `ledgers/${kind}-${number}` : undefined,
      };
    }),
  );
}

/**
 * Waits in the page for every drawn result, then two frames (the second begins once the first is
 * painted); answers the time from the end of the latest search answer to that paint.
 */
async function resultsPaintedAfterAnswer(page: Page): Promise<number> {
  return page.evaluate(async (expected) => {
    const painted = await new Promise<number>((resolve) => {
      const check = () => {
        const list = document.querySelector('[data-testid="global-search-dialog"] [role="listbox"]');
        const drawn = list !== null && !(list as HTMLElement).hidden ? list.querySelectorAll('[id^="global-search-result-"]').length : 0;
        if (drawn === expected) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
        else requestAnimationFrame(check);
      };
      check();
    });
    const answer = performance
      .getEntriesByType('resource')
      .filter((entry) => entry.name.includes('/api/search'))
      .at(-1) as PerformanceResourceTiming | undefined;
    return painted - (answer?.responseEnd ?? Number.NaN);
  }, DRAWN_RESULTS);
}

await withBuiltClient('quarlent-bench-search-', async ({ api, organizationId, signedInContext, pageOrigin }) => {
  api.search.pageSize = RESULTS_PER_KIND;
  api.search.add(organizationId, ...searchItems());

  const context = await signedInContext();
  const page = await context.newPage();
  page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
  await page.goto(`${pageOrigin}/chat/new`);
  await page.getByTestId('new-chat-page').waitFor({ timeout: 60_000 });
  // Each typed key's time to the next painted frame: the frame callback after the key's task runs
  // before that frame's paint; a message posted from it is handled once the frame is painted. The
  // time until the input event has been handled (the dialog's update is rendered at once for it)
  // tells the page's own work from the wait for the frame.
  await page.evaluate(() => {
    window.searchBenchKeys = [];
    window.searchBenchHandled = [];
    const inCombobox = (event: Event) => event.target instanceof HTMLInputElement && event.target.getAttribute('role') === 'combobox';
    let pressed = Number.NaN;
    document.addEventListener(
      'keydown',
      (event) => {
        if (!inCombobox(event) || event.key.length !== 1) return;
        const started = event.timeStamp;
        pressed = started;
        requestAnimationFrame(() => {
          const channel = new MessageChannel();
          channel.port1.onmessage = () => window.searchBenchKeys?.push(performance.now() - started);
          channel.port2.postMessage(null);
        });
      },
      { capture: true },
    );
    document.addEventListener('input', (event) => {
      if (inCombobox(event) && !Number.isNaN(pressed)) window.searchBenchHandled?.push(performance.now() - pressed);
      pressed = Number.NaN;
    });
  });

  const dialog = page.getByTestId('global-search-dialog');
  const input = dialog.getByRole('combobox', { name: 'Search' });
  const openingAnswers: number[] = [];
  const queryAnswers: number[] = [];
  const roundWorst: number[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    await page.evaluate(() => performance.clearResourceTimings());
    await page.keyboard.press('Control+j');
    await input.waitFor({ timeout: 60_000 });
    await page.waitForFunction(() => document.activeElement?.getAttribute('role') === 'combobox');
    openingAnswers.push(await resultsPaintedAfterAnswer(page));

    const keysBefore = await page.evaluate(() => window.searchBenchKeys?.length ?? 0);
    await page.evaluate(() => performance.clearResourceTimings());
    const started = Date.now();
    for (let index = 0; index < QUERY.length; index += 1) {
      const due = started + index * KEY_INTERVAL_MS;
      if (Date.now() < due) await new Promise((resolve) => setTimeout(resolve, due - Date.now()));
      await page.keyboard.type(QUERY.charAt(index));
    }
    queryAnswers.push(await resultsPaintedAfterAnswer(page));
    if ((await input.inputValue()) !== QUERY) throw new Error(`the dialog holds "${await input.inputValue()}", not the typed query`);
    const keys = await page.evaluate((from) => window.searchBenchKeys?.slice(from) ?? [], keysBefore);
    if (keys.length !== QUERY.length) throw new Error(`${String(keys.length)} keys were timed, not ${String(QUERY.length)}`);
    roundWorst.push(Math.max(...keys));

    await page.keyboard.press('Escape');
    await dialog.waitFor({ state: 'hidden' });
  }
  const keys = await page.evaluate(() => window.searchBenchKeys ?? []);
  const handled = await page.evaluate(() => window.searchBenchHandled ?? []);
  await context.close();

  const searches = api.search.requests.filter((request) => request.has('q')).length;
  console.log(`search answers ${String(KINDS.length)} kinds with ${String(RESULTS_PER_KIND)} results each (${String(DRAWN_RESULTS)} drawn); rounds: ${String(ROUNDS)}; query "${QUERY}" typed at ${String(KEY_INTERVAL_MS)} ms a key`);
  console.log(
    `key to next painted frame (${String(keys.length)} keys): ${figure(keys)}, 95th percentile ${percentile(keys, 0.95).toFixed(1)} ms, ` +
      `${String(keys.filter((value) => value > KEY_GOAL_MS).length)} over ${String(KEY_GOAL_MS)} ms (goal every key within ${String(KEY_GOAL_MS)} ms)`,
  );
  console.log(`  of which the key's input handled and the dialog rendered: ${figure(handled)}`);
  console.log(`  worst key of each round: ${roundWorst.map((value) => value.toFixed(1)).join(', ')} ms`);
  console.log(`typed query's answer to painted results: ${figure(queryAnswers)} (goal 50 ms)`);
  console.log(`opening search's answer to painted results: ${figure(openingAnswers)} (goal 50 ms)`);
  console.log(`searches with a query sent while typing: ${String(searches)} in ${String(ROUNDS)} rounds`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
