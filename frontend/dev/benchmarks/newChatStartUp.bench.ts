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
import { loadavg } from 'node:os';
import { BUDGET_BROTLI_JS, START_ROUTE, kb, measureStartRoute } from '../../tools/bundleReport.mjs';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const ROUNDS = 10;
const GOAL_MS = 1_000;
const AFTER_MINIMUM_GOAL_MS = 50;
const START_ROUTE_GOAL_BYTES = 300 * 1024;
const LOADING_SCREEN_MINIMUM_MS = 800;
const INPUT = '[data-testid="new-chat-composer-input"]';

declare global {
  interface Window {
    __composerReadyAt?: number;
  }
}

/** Notes, in the page, the first moment its composer's editor is editable and shown. */
function watchComposer(selector: string): void {
  const check = () => {
    if (window.__composerReadyAt !== undefined) return;
    const input = document.querySelector(selector);
    if (input instanceof HTMLElement && input.isContentEditable && input.checkVisibility({ visibilityProperty: true })) window.__composerReadyAt = performance.now();
  };
  // Any attribute: the page behind the loading screen is shown by a change of its style.
  new MutationObserver(check).observe(document, { subtree: true, childList: true, attributes: true });
}

const format = (milliseconds: number) => `${milliseconds.toFixed(0)} ms`;

async function main(): Promise<void> {
  await withBuiltClient('quarlent-new-chat-bench-', async ({ pageOrigin, clientDir, signedInContext }) => {
    const readyTimes: number[] = [];
    const minimumEndTimes: number[] = [];
    const afterMinimumTimes: number[] = [];
    const typedTimes: number[] = [];
    // The API paths read more than once before the typed key showed, in any measured round.
    const repeatedReads = new Set<string>();
    // One round to warm the servers and the browser's own start, then the measured rounds, each in
    // a fresh context: no cache, no stored draft.
    for (let round = 0; round <= ROUNDS; round += 1) {
      const context = await signedInContext();
      await context.addInitScript(watchComposer, INPUT);
      const page = await context.newPage();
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
      if (round > 0) {
        for (const [read, count] of reads) if (count > 1) repeatedReads.add(read);
        readyTimes.push(readyAt);
        minimumEndTimes.push(minimumEndedAt);
        afterMinimumTimes.push(readyAt - minimumEndedAt);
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
    console.log(`  API paths read more than once before the typed key showed: ${repeatedReads.size === 0 ? 'none' : [...repeatedReads].join(', ')}`);
    const startRoute = measureStartRoute(clientDir);
    console.log(
      `  start route ${START_ROUTE}: ${kb(startRoute.js.brotli)} Brotli JavaScript (${kb(startRoute.js.plain)} plain); ` +
        `goal: within ${kb(START_ROUTE_GOAL_BYTES)}: ${startRoute.js.brotli <= START_ROUTE_GOAL_BYTES ? 'met' : 'NOT met'}; ` +
        `budget ${kb(BUDGET_BROTLI_JS)}`,
    );
    const [one, five, fifteen] = loadavg().map((load) => load.toFixed(2));
    console.log(`  load average: ${String(one)} ${String(five)} ${String(fifteen)}`);
  });
}

await main();
