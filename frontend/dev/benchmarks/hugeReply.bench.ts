// A very large reply in Chromium: the thread's development page, built for production, receives a
// 10 MB reply (paragraphs, lists, tables and code blocks) in parts of 1 KB, 1,000 parts a second;
// the finished turn is then stored and shown as a stored reply. Meanwhile a key is typed into the
// composer every 100 ms. Prints, while the reply streams and after it is stored, the worst input
// delay (from a key press to its handler) and the longest task of the main thread, and whether the
// page crashed or froze. Run from frontend/ (about two minutes):
//   npm run bench:huge-reply
// Goal: the page answers input within 200 ms throughout.
//
// The code highlighter compiles a language's grammar the first time a reply uses the language,
// which holds the page for a moment whatever the reply's size; a short reply with the huge reply's
// languages goes first, so the figures are those of the reply's size. That first use is printed
// apart.
import type { Page } from 'playwright-core';
import { percentile, withDevelopmentPage } from './developmentPageBench';

const REPLY_BYTES = 10 * 1024 * 1024;
const PART_LENGTH = 1024;
const PARTS_PER_SECOND = 1000;
const PROBE_INTERVAL_MS = 100;
/** How long the probes go on after the stored reply is in the page. */
const SETTLED_PROBE_MS = 3000;
/** A page that has not shown the stored reply by then counts as frozen. */
const STORED_REPLY_LIMIT_MS = 180_000;
/** The whole run stops there: a page still streaming or rendering counts as frozen. */
const RUN_LIMIT_MS = 420_000;
const GOAL_MS = 200;
const PAGE_PATH = 'dev/chat/threadPage/index.html';
const COMPOSER = '[data-slot="composer-input"]';
const HIGHLIGHTED = '[data-slot="code-block"] [data-highlighted]';

const CODE_BLOCKS = [
  '```ts\nconst open = lines.filter((line) => line.ledger !== line.bank);\nexport const total = open.reduce((sum, line) => sum + line.ledger - line.bank, 0);\n```',
  '```sql\nSELECT account, SUM(amount) AS total\nFROM ledger_lines\nWHERE period = \'2026-03\'\nGROUP BY account;\n```',
];

const SECTION = [
  '## Ledger lines of account group {n}',
  'The ledger and the bank statement agree on most lines of this group; the open amount is **{n}.00** and each difference was traced to a statement line, a card settlement or a payable booked twice.',
  '- Operating account: matched\n- Cards: two settlements a day late\n- Payables: one payment booked twice',
  '| Account | Ledger | Bank | Difference |\n| --- | ---: | ---: | ---: |\n| Operating | 41,250.00 | 41,250.00 | 0.00 |\n| Cards | 8,120.40 | 8,102.00 | 18.40 |\n| Payables | 12,500.00 | 11,250.00 | 1,250.00 |',
  ...CODE_BLOCKS,
].join('\n\n');

/** A reply of exactly `length` characters made of numbered sections. */
function hugeReply(length: number): string {
  const sections: string[] = [];
  let size = 0;
  for (let n = 1; size < length; n += 1) {
    const section = SECTION.replaceAll('{n}', String(n));
    sections.push(section);
    size += section.length + 2;
  }
  return sections.join('\n\n').slice(0, length);
}

type Phase = 'warm-up' | 'streaming' | 'stored';

interface InputTimings {
  phase: Phase;
  /** From each key press to the start of its handler, in ms, by phase. */
  delays: Record<Phase, number[]>;
  /** The longest task of the main thread, in ms, by phase. */
  longestTask: Record<Phase, number>;
}

declare global {
  interface Window {
    benchInput?: InputTimings;
  }
}

/** Records, in the page, the delay of every key press and the longest task of the main thread, by phase. */
function recordInput(): void {
  const timings: InputTimings = {
    phase: 'warm-up',
    delays: { 'warm-up': [], streaming: [], stored: [] },
    longestTask: { 'warm-up': 0, streaming: 0, stored: 0 },
  };
  window.benchInput = timings;
  document.addEventListener('keydown', (event) => timings.delays[timings.phase].push(performance.now() - event.timeStamp), { capture: true });
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries()) timings.longestTask[timings.phase] = Math.max(timings.longestTask[timings.phase], entry.duration);
  }).observe({ type: 'longtask' });
}

function enterPhase(page: Page, phase: Phase): Promise<void> {
  return page.evaluate((next) => {
    if (window.benchInput) window.benchInput.phase = next;
  }, phase);
}

/** Types one key into the composer every `PROBE_INTERVAL_MS` until `done` is true; notes each key's round trip. */
async function probeInput(page: Page, done: () => boolean, roundTrips: number[]): Promise<void> {
  while (!done()) {
    const started = Date.now();
    await page.keyboard.press('x');
    roundTrips.push(Date.now() - started);
    const wait = PROBE_INTERVAL_MS - (Date.now() - started);
    if (wait > 0) await new Promise((resolve) => setTimeout(resolve, wait));
  }
}

const seconds = (ms: number) => `${(ms / 1000).toFixed(1)} s`;

function delayLine(name: string, delays: readonly number[], longestTask: number): string {
  const worst = Math.max(0, ...delays);
  return `  ${name}: ${String(delays.length)} keys, worst input delay ${worst.toFixed(0)} ms (95th percentile ${percentile(delays, 0.95).toFixed(0)} ms), longest task ${longestTask.toFixed(0)} ms`;
}

async function main(): Promise<void> {
  await withDevelopmentPage(PAGE_PATH, async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    let crashed = false;
    page.on('crash', () => (crashed = true));
    await page.goto(`${origin}/${PAGE_PATH}?turns=12`);
    await page.waitForFunction(() => window.threadDev !== undefined);
    await page.evaluate(recordInput);
    await page.click(COMPOSER);

    // The highlighter's first use of the reply's languages.
    let warmedUp = false;
    const warmUp = page
      .evaluate((reply) => window.threadDev?.sendReply(reply), `Two samples:\n\n${CODE_BLOCKS.join('\n\n')}`)
      .then(() => page.waitForFunction((selector) => document.querySelectorAll(selector).length >= 2, HIGHLIGHTED, { timeout: 60_000 }))
      .finally(() => (warmedUp = true));
    const warmUpTrips: number[] = [];
    await probeInput(page, () => warmedUp, warmUpTrips);
    await warmUp;

    await enterPhase(page, 'streaming');
    const reply = hugeReply(REPLY_BYTES);
    const started = Date.now();
    let streamedAt = 0;
    let storedAt = 0;
    const streamed = page
      .evaluate(([text, length, rate]) => window.threadDev?.streamInParts(text, length, rate), [reply, PART_LENGTH, PARTS_PER_SECOND] as const)
      .then(async () => {
        streamedAt = Date.now();
        await enterPhase(page, 'stored');
      });
    // The stored reply is in the page once the live turn has gone and no reply waits for the renderer.
    const stored = streamed
      .then(() =>
        page.waitForFunction(
          () => document.querySelector('#message-__agent-turn-live__') === null && document.querySelector('[data-slot="markdown-pending"]') === null,
          undefined,
          { timeout: STORED_REPLY_LIMIT_MS, polling: 200 },
        ),
      )
      .then(() => (storedAt = Date.now()))
      .then(() => new Promise((resolve) => setTimeout(resolve, SETTLED_PROBE_MS)));
    const limit = new Promise<never>((_resolve, reject) => setTimeout(() => reject(new Error('the page did not finish in time')), RUN_LIMIT_MS));
    // What went wrong, or null when the stored reply was shown.
    const outcome = Promise.race([stored, limit]).then(
      () => null,
      (error: unknown) => (crashed ? 'the page crashed' : `the page failed: ${error instanceof Error ? (error.message.split('\n')[0] ?? '') : String(error)}`),
    );
    let finished = false;
    void outcome.then(() => (finished = true));
    const roundTrips: number[] = [];
    await probeInput(page, () => finished || crashed, roundTrips).catch(() => undefined);
    const failure = await outcome;

    console.log(
      `huge reply benchmark: a ${String(REPLY_BYTES / 1024 / 1024)} MB reply in ${String(PART_LENGTH)}-character parts, ${String(PARTS_PER_SECOND)} a second, then stored (production build)`,
    );
    if (failure !== null) {
      console.log(`  keys typed: ${String(roundTrips.length)}; worst key round trip from the benchmark ${String(Math.max(0, ...roundTrips))} ms`);
      console.log(`  ${failure} after ${seconds(Date.now() - started)}${streamedAt ? `; the stream ended at ${seconds(streamedAt - started)}` : '; the stream had not ended'}`);
      await context.close().catch(() => undefined);
      return;
    }
    const timings = await page.evaluate(() => window.benchInput);
    if (!timings) throw new Error('the page kept no timings');
    console.log(`  streamed in ${seconds(streamedAt - started)}; the stored reply shown ${seconds(storedAt - streamedAt)} after the stream ended`);
    console.log(delayLine('while it streams', timings.delays.streaming, timings.longestTask.streaming));
    console.log(delayLine('once it is stored', timings.delays.stored, timings.longestTask.stored));
    console.log(`  goal: every input delay within ${String(GOAL_MS)} ms`);
    console.log(delayLine('apart: the highlighter’s first use of two languages', timings.delays['warm-up'], timings.longestTask['warm-up']));
    await context.close();
  });
}

await main();
