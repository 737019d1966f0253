// Prints, for a signed-in member opening "/chat/new" in Chromium with an empty cache, the time from
// the navigation's start to the moment the composer accepts typing: its editor is in the page and
// editable. Each round then types a character and waits for it to show, so a composer that looks
// ready but drops keys would not count. The client is built as users get it, against the fake
// workspace server over HTTPS. Run from frontend/:
//   npm run --silent bench:new-chat
// Goal: within 1,000 ms. The page's loading screen stays at least 800 ms from its first paint and
// the page renders hidden behind it, so the script also prints when that minimum ended and how long
// after it the composer could be typed in (goal: within 50 ms), and the size of the start route.
// The composer counts as typeable once its editor is editable and shown (not hidden behind the
// loading screen).
// With QUARLENT_TRACE_DIR set, the client is built unminified and the first measured round is
// recorded as a Chromium trace there (new-chat-start.json: open it in the browser's performance
// panel); the script then prints the main thread's work from the minimum's end to the typeable
// composer. Tracing slows the page, so the figures of such a run are not the ones to compare.
import { mkdir, writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { BUDGET_BROTLI_JS, START_ROUTE, kb, measureStartRoute } from '../../tools/bundleReport.mjs';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';
import { TRACE_CATEGORIES, mainThreadBreakdown } from './mainThreadBreakdown';

const ROUNDS = 10;
const GOAL_MS = 1_000;
const AFTER_MINIMUM_GOAL_MS = 50;
const LOADING_SCREEN_MINIMUM_MS = 800;
const INPUT = '[data-testid="new-chat-composer-input"]';
const TRACE_DIR = process.env.QUARLENT_TRACE_DIR;
const READY_MARK = 'bench-composer-ready';
const MINIMUM_MARK = 'bench-minimum-ended';
const EDITABLE_MARK = 'bench-composer-editable';

declare global {
  interface Window {
    __composerReadyAt?: number;
    __composerEditableAt?: number;
  }
}

/** Notes, in the page, the first moment its composer's editor is editable and shown. */
function watchComposer(marks: { selector: string; mark: string; editableMark: string; minimumMark: string; minimum: number }): void {
  const { selector, mark, editableMark, minimumMark, minimum } = marks;
  const check = () => {
    if (window.__composerReadyAt !== undefined) return;
    const input = document.querySelector(selector);
    if (window.__composerEditableAt === undefined && input instanceof HTMLElement && input.isContentEditable) {
      window.__composerEditableAt = performance.now();
      performance.mark(editableMark);
    }
    if (input instanceof HTMLElement && input.isContentEditable && input.checkVisibility({ visibilityProperty: true })) {
      window.__composerReadyAt = performance.now();
      performance.mark(mark);
    }
  };
  // Any attribute: the page behind the loading screen is shown by a change of its style.
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true });
  // A mark where the loading screen's minimum ends, for the trace.
  const noteMinimum = new MutationObserver(() => {
    const shownAt = Number(document.getElementById('root')?.getAttribute('data-loading-shown-at') ?? Number.NaN);
    if (Number.isNaN(shownAt)) return;
    noteMinimum.disconnect();
    setTimeout(() => performance.mark(minimumMark), shownAt + minimum - Date.now());
  });
  noteMinimum.observe(document, { subtree: true, attributes: true, attributeFilter: ['data-loading-shown-at'] });
}

const format = (milliseconds: number) => `${milliseconds.toFixed(0)} ms`;

/**
 * Saves the traced round and prints its main thread's work up to the typeable composer, from the
 * later of the minimum's end and the composer's editor being editable behind the screen.
 */
async function printTrace(trace: Buffer | undefined, fromMark: string): Promise<void> {
  if (trace === undefined || TRACE_DIR === undefined) return;
  await mkdir(TRACE_DIR, { recursive: true });
  await writeFile(join(TRACE_DIR, 'new-chat-start.json'), trace);
  const { traceEvents } = JSON.parse(trace.toString('utf8')) as { traceEvents: Parameters<typeof mainThreadBreakdown>[0] };
  const breakdown = mainThreadBreakdown(traceEvents, fromMark, READY_MARK);
  const line = ([name, milliseconds]: [string, number]) => `    ${milliseconds.toFixed(1).padStart(7)} ms  ${name}`;
  console.log(`traced round: main thread from ${fromMark} to the typeable composer (${format(breakdown.windowMs)})`);
  console.log('  tasks of 0.5 ms or more (start after the minimum, length: largest parts):');
  for (const task of breakdown.tasks.filter(({ durationMs }) => durationMs >= 0.5)) {
    console.log(`    +${task.startMs.toFixed(1)} ms  ${task.durationMs.toFixed(1)} ms: ${task.parts}`);
  }
  console.log('  self time by event:');
  breakdown.events.filter(([, ms]) => ms >= 0.1).slice(0, 20).forEach((entry) => console.log(line(entry)));
  console.log('  self time by script function:');
  breakdown.functions.slice(0, 25).forEach((entry) => console.log(line(entry)));
}

async function main(): Promise<void> {
  await withBuiltClient('quarlent-new-chat-bench-', async ({ pageOrigin, clientDir, signedInContext }) => {
    const readyTimes: number[] = [];
    const minimumEndTimes: number[] = [];
    const afterMinimumTimes: number[] = [];
    // When the editor was editable, shown or not; and from the later of that and the minimum's end
    // to the typeable composer: the reveal's own cost, apart from a page not ready in time.
    const editableTimes: number[] = [];
    const revealTimes: number[] = [];
    const typedTimes: number[] = [];
    // The API paths read more than once before the typed key showed, in any measured round.
    const repeatedReads = new Set<string>();
    // One round to warm the servers and the browser's own start, then the measured rounds, each in
    // a fresh context: no cache, no stored draft.
    for (let round = 0; round <= ROUNDS; round += 1) {
      const context = await signedInContext();
      await context.addInitScript(watchComposer, {
        selector: INPUT,
        mark: READY_MARK,
        editableMark: EDITABLE_MARK,
        minimumMark: MINIMUM_MARK,
        minimum: LOADING_SCREEN_MINIMUM_MS,
      });
      const page = await context.newPage();
      const traced = TRACE_DIR !== undefined && round === 1;
      if (traced) await context.browser()?.startTracing(page, { categories: TRACE_CATEGORIES });
      const reads = new Map<string, number>();
      page.on('request', (request) => {
        // By path: a poll's query may change from one round to the next.
        const { pathname } = new URL(request.url());
        if (!pathname.startsWith('/api/')) return;
        const read = `${request.method()} ${pathname}`;
        reads.set(read, (reads.get(read) ?? 0) + 1);
      });
      await page.goto(`${pageOrigin}/chat/new`, { waitUntil: 'commit' });
      await page.waitForFunction(() => window.__composerReadyAt !== undefined, undefined, { polling: 'raf', timeout: 30_000 });
      await page.locator(INPUT).click();
      await page.keyboard.type('x');
      await page.waitForFunction((selector) => document.querySelector(selector)?.textContent === 'x', INPUT, { polling: 'raf' });
      const typedAt = await page.evaluate(() => performance.now());
      const readyAt = await page.evaluate(() => window.__composerReadyAt ?? Number.NaN);
      // The page notes on its root when its loading screen first showed; the minimum runs from there.
      const minimumEndedAt = await page.evaluate(
        (minimum) => Number(document.getElementById('root')?.getAttribute('data-loading-shown-at') ?? Number.NaN) - performance.timeOrigin + minimum,
        LOADING_SCREEN_MINIMUM_MS,
      );
      const editableAt = await page.evaluate(() => window.__composerEditableAt ?? Number.NaN);
      if (traced) await printTrace(await context.browser()?.stopTracing(), editableAt > minimumEndedAt ? EDITABLE_MARK : MINIMUM_MARK);
      if (round > 0) {
        for (const [read, count] of reads) if (count > 1) repeatedReads.add(read);
        readyTimes.push(readyAt);
        minimumEndTimes.push(minimumEndedAt);
        afterMinimumTimes.push(readyAt - minimumEndedAt);
        editableTimes.push(editableAt);
        revealTimes.push(readyAt - Math.max(minimumEndedAt, editableAt));
        typedTimes.push(typedAt);
      }
      await context.close();
    }
    const median = percentile(readyTimes, 0.5);
    console.log(`new chat page: navigation to a composer that accepts typing, ${String(ROUNDS)} rounds with an empty cache`);
    console.log(`  editable composer: median ${format(median)}, 90th percentile ${format(percentile(readyTimes, 0.9))}, slowest ${format(Math.max(...readyTimes))}`);
    console.log(`  typed key shown (through the driver): median ${format(percentile(typedTimes, 0.5))}`);
    console.log(`  the loading screen's ${format(LOADING_SCREEN_MINIMUM_MS)} minimum ended: median ${format(percentile(minimumEndTimes, 0.5))}`);
    console.log(`  goal: within ${format(GOAL_MS)}: ${median <= GOAL_MS ? 'met' : 'NOT met'} (median)`);
    const afterMinimum = percentile(afterMinimumTimes, 0.5);
    console.log(
      `  typeable composer after the loading screen's minimum ended: median ${format(afterMinimum)}, ` +
        `90th percentile ${format(percentile(afterMinimumTimes, 0.9))}; goal: within ${format(AFTER_MINIMUM_GOAL_MS)}: ` +
        (afterMinimum <= AFTER_MINIMUM_GOAL_MS ? 'met' : 'NOT met'),
    );
    console.log(`  composer editable (shown or not): median ${format(percentile(editableTimes, 0.5))}`);
    console.log(
      `  from the later of the minimum's end and an editable composer to a typeable one (the reveal): ` +
        `median ${format(percentile(revealTimes, 0.5))}, 90th percentile ${format(percentile(revealTimes, 0.9))}`,
    );
    console.log(`  API paths read more than once before the typed key showed: ${repeatedReads.size === 0 ? 'none' : [...repeatedReads].join(', ')}`);
    const startRoute = measureStartRoute(clientDir);
    console.log(
      `  start route ${START_ROUTE}: ${kb(startRoute.js.brotli)} Brotli JavaScript (${kb(startRoute.js.plain)} plain); ` +
        `budget: within ${kb(BUDGET_BROTLI_JS)}: ${startRoute.js.brotli <= BUDGET_BROTLI_JS ? 'met' : 'NOT met'}`,
    );
    const [one, five, fifteen] = loadavg().map((load) => load.toFixed(2));
    console.log(`  load average: ${String(one)} ${String(five)} ${String(fifteen)}`);
  });
}

await main();
