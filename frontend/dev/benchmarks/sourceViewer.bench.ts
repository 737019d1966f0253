// The chat's source viewer in Chromium: the client built as users get it, against the fake
// workspace server over HTTPS, with a chat holding a 2 MiB HTML file and a 2 MiB text file. Each
// round starts in a fresh browser on the chat's page. Prints, with the machine's load average:
// - the HTML file opened in code mode: from the navigation to its tab, through a click on "Code" as
//   soon as the tab shows it, to the first screen of code highlighted;
// - the text file: from the navigation to its first screen of text drawn, and to the whole text;
// - the code jumped through to 40 places from top to bottom: the time of each jump until the block
//   in view is highlighted;
// - the longest main-thread task seen while each opens, and while the code is jumped through.
// Run from frontend/ (a few minutes):
//   npm run --silent bench:source-viewer
// With QUARLENT_TRACE_DIR set, the first round of each kind is recorded as a Chromium trace there
// (code.json, text.json: open in the browser's performance panel); tracing slows the page, so the
// figures of such a run are not the ones to compare.
// Goal: the first highlighted screen and the text within 1,500 ms of the navigation; no task over 100 ms.
import { mkdir } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';
import { ledgerReportHtml } from './ledgerReportHtml';

const FILE_BYTES = 2 * 1024 * 1024;
const ROUNDS = 3;
const WAIT_TIMEOUT_MS = 120_000;

const figure = (values: readonly number[]) => `median ${percentile(values, 0.5).toFixed(1)} ms, worst ${Math.max(...values).toFixed(1)} ms`;

/** A long report page with a script at its end, of the byte count. */
const reportHtml = (bytes: number) =>
  ledgerReportHtml(bytes, ['<script>document.title = "Ledger report (" + document.querySelectorAll("section").length + ")";</script>']).slice(0, bytes);

function ledgerText(bytes: number): string {
  const lines: string[] = [];
  let length = 0;
  for (let index = 1; length < bytes; index += 1) {
    const line = `${String(index).padStart(7, '0')}  2026-11-${String((index % 28) + 1).padStart(2, '0')}  4010 Bank fees  EUR ${String((index * 37) % 10_000).padStart(5, ' ')}.${String(index % 100).padStart(2, '0')}`;
    lines.push(line);
    length += line.length + 1;
  }
  return lines.join('\n').slice(0, bytes);
}

/** Starts recording the longest main-thread task; `longestTask()` in the page reads and resets it. */
async function watchLongTasks(page: Page): Promise<void> {
  await page.evaluate(() => {
    const state = window as unknown as { longest: number; longestTask: () => number };
    state.longest = 0;
    state.longestTask = () => {
      const longest = state.longest;
      state.longest = 0;
      return longest;
    };
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) state.longest = Math.max(state.longest, entry.duration);
    }).observe({ type: 'longtask' });
  });
}

const TRACE_DIR = process.env.QUARLENT_TRACE_DIR;
const TRACE_CATEGORIES = [
  'devtools.timeline',
  'disabled-by-default-devtools.timeline',
  'disabled-by-default-devtools.timeline.stack',
  'disabled-by-default-v8.cpu_profiler',
  'v8.execute',
  'blink.user_timing',
  'toplevel',
];

/** Runs `step`, recorded as a trace in TRACE_DIR/<name>.json when a folder is given. */
async function traced<T>(page: Page, name: string, step: () => Promise<T>): Promise<T> {
  const browser = page.context().browser();
  if (TRACE_DIR === undefined || browser === null) return step();
  await mkdir(TRACE_DIR, { recursive: true });
  await browser.startTracing(page, { path: join(TRACE_DIR, `${name}.json`), categories: TRACE_CATEGORIES });
  try {
    return await step();
  } finally {
    await browser.stopTracing();
  }
}

const longestTask = (page: Page) => page.evaluate(() => (window as unknown as { longestTask: () => number }).longestTask());

// Source tabs take upload ids, which are UUIDs.
const REPORT_ID = '5b0f7a52-8c1d-4e3f-9a6b-2c4d6e8f0a01';
const LEDGER_ID = '5b0f7a52-8c1d-4e3f-9a6b-2c4d6e8f0a02';

interface OpenedSource {
  chatId: string;
  source: { id: string; name: string; bytes: number; viewerKind: string };
}

/**
 * Opens the text source's tab as another part of the chat asks for it and answers the times until
 * its first screen of text is drawn and until the whole text is (the view draws a long text in
 * steps and is busy until the last), each two frames later.
 */
async function openText(page: Page, opened: OpenedSource): Promise<{ firstScreen: number; whole: number }> {
  return page.evaluate(
    async ({ opened, timeoutMs }) => {
      const started = performance.now();
      dispatchEvent(new CustomEvent('qnt:session-source-opened', { detail: opened }));
      const viewer = () => document.querySelector('[data-testid="session-source-text-viewer"]');
      const paintedWhen = (drawn: () => boolean) =>
        new Promise<number>((resolve, reject) => {
          const check = () => {
            if (drawn()) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now() - started)));
            else if (performance.now() - started > timeoutMs) reject(new Error(`no text at ${location.href}: ${document.querySelector('[data-testid="session-source-viewer"]')?.textContent.slice(0, 300) ?? 'no viewer'}`));
            else requestAnimationFrame(check);
          };
          check();
        });
      const firstScreen = await paintedWhen(() => (viewer()?.textContent.length ?? 0) > 0);
      const whole = await paintedWhen(() => (viewer()?.textContent.length ?? 0) > 0 && !viewer()?.hasAttribute('aria-busy'));
      return { firstScreen, whole };
    },
    { opened, timeoutMs: WAIT_TIMEOUT_MS },
  );
}

/**
 * Opens the HTML source's tab as another part of the chat asks for it, clicks "Code" as soon as the
 * tab shows it, and answers the times from the opening to the click and to the first block of code
 * highlighted, two frames later.
 */
async function openCode(page: Page, opened: OpenedSource): Promise<{ clicked: number; highlighted: number }> {
  return page.evaluate(
    async ({ opened, timeoutMs }) => {
      const started = performance.now();
      const waitFor = (what: string, found: () => boolean) =>
        new Promise<number>((resolve, reject) => {
          const check = () => {
            if (found()) resolve(performance.now());
            else if (performance.now() - started > timeoutMs) reject(new Error(`no ${what} at ${location.href}: ${document.querySelector('[data-testid="session-source-viewer"]')?.textContent.slice(0, 300) ?? 'no viewer'}`));
            else requestAnimationFrame(check);
          };
          check();
        });
      dispatchEvent(new CustomEvent('qnt:session-source-opened', { detail: opened }));
      const clicked = await waitFor('"Code" toggle', () => document.querySelector('[data-testid="session-source-html-code-toggle"]') !== null);
      document.querySelector<HTMLButtonElement>('[data-testid="session-source-html-code-toggle"]')?.click();
      await waitFor('highlighted code', () => document.querySelector('[data-testid="session-source-html-code"] [data-highlighted]') !== null);
      const painted = await new Promise<number>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now()))));
      return { clicked: clicked - started, highlighted: painted - started };
    },
    { opened, timeoutMs: WAIT_TIMEOUT_MS },
  );
}

/** Places in the code the scroll-through jumps to, evenly spread from top to bottom. */
const SCROLL_JUMPS = 40;

/**
 * Jumps through the code to SCROLL_JUMPS places, as a reader dragging the scroll bar does, each time
 * waiting until the block in the middle of the view is highlighted; answers the time of each jump.
 * (A screen per frame would be over a thousand frames for 2 MiB, each new block's drawing holding
 * up its frame: minutes per round, and no more telling than these jumps.)
 */
async function scrollCode(page: Page): Promise<number[]> {
  return page.evaluate(
    async ({ jumps, timeoutMs }) => {
      const box = document.querySelector<HTMLElement>('[data-testid="session-source-html-code"]');
      if (box === null) throw new Error('no code to scroll');
      const middleHighlighted = () => {
        const view = box.getBoundingClientRect();
        const hit = document.elementFromPoint(view.left + view.width / 2, view.top + view.height / 2);
        return hit?.closest('[data-testid="session-source-html-code"] > div > div')?.hasAttribute('data-highlighted') ?? false;
      };
      const times: number[] = [];
      for (let jump = 1; jump <= jumps; jump += 1) {
        const started = performance.now();
        box.scrollTop = ((box.scrollHeight - box.clientHeight) * jump) / jumps;
        const painted = await new Promise<number>((resolve, reject) => {
          const check = () => {
            if (middleHighlighted()) requestAnimationFrame(() => requestAnimationFrame(() => resolve(performance.now())));
            else if (performance.now() - started > timeoutMs) reject(new Error(`no highlighted code in view after jump ${String(jump)}`));
            else requestAnimationFrame(check);
          };
          check();
        });
        times.push(painted - started);
      }
      return times;
    },
    { jumps: SCROLL_JUMPS, timeoutMs: WAIT_TIMEOUT_MS },
  );
}

await withBuiltClient('quarlent-bench-source-viewer-', async ({ api, organizationId, signedInContext, pageOrigin }) => {
  const chat = api.chats.add({
    organizationId,
    title: 'November ledger',
    messages: [
      { role: 'user', content: 'Export the November ledger.' },
      { role: 'assistant', content: 'The report and the export are among the sources.' },
    ],
  });
  const html = reportHtml(FILE_BYTES);
  const text = ledgerText(FILE_BYTES);
  api.messageQueues.sources.set(chat.id, [
    { id: REPORT_ID, name: 'ledger report.html', contentType: 'text/html', content: html, viewerKind: 'html' },
    { id: LEDGER_ID, name: 'ledger export.txt', contentType: 'text/plain', content: text, viewerKind: 'text' },
  ]);
  const report: OpenedSource = { chatId: chat.id, source: { id: REPORT_ID, name: 'ledger report.html', bytes: html.length, viewerKind: 'html' } };
  const ledger: OpenedSource = { chatId: chat.id, source: { id: LEDGER_ID, name: 'ledger export.txt', bytes: text.length, viewerKind: 'text' } };

  const codeFirstScreen: number[] = [];
  const codeClick: number[] = [];
  const textFirstScreen: number[] = [];
  const textWhole: number[] = [];
  const scrollJumps: number[] = [];
  const longest = { code: 0, scroll: 0, text: 0 };
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const kind of ['code', 'text'] as const) {
      const context = await signedInContext();
      const page = await context.newPage();
      page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
      await page.goto(`${pageOrigin}/chats/${chat.id}`);
      await page.getByTestId('chat-thread-title').waitFor({ timeout: 60_000 });
      // The band's panel, which listens for sources to open, arrives on demand with its session info.
      await page.getByTestId('session-information-button').first().waitFor({ timeout: 60_000 });
      await watchLongTasks(page);
      if (kind === 'code') {
        const { clicked, highlighted } = await (round === 0 ? traced(page, 'code', () => openCode(page, report)) : openCode(page, report));
        codeClick.push(clicked);
        codeFirstScreen.push(highlighted);
        longest.code = Math.max(longest.code, await longestTask(page));
        scrollJumps.push(...(await scrollCode(page)));
        longest.scroll = Math.max(longest.scroll, await longestTask(page));
      } else {
        const { firstScreen, whole } = await (round === 0 ? traced(page, 'text', () => openText(page, ledger)) : openText(page, ledger));
        textFirstScreen.push(firstScreen);
        textWhole.push(whole);
        longest.text = Math.max(longest.text, await longestTask(page));
      }
      await context.close();
    }
  }

  console.log(`sources: HTML ${(html.length / 1024 / 1024).toFixed(1)} MiB (${String(html.split('\n').length)} lines), text ${(text.length / 1024 / 1024).toFixed(1)} MiB; rounds: ${String(ROUNDS)}, each in a fresh browser`);
  console.log(`HTML in code mode, navigation to the first highlighted screen: ${figure(codeFirstScreen)} (goal 1,500 ms); of which to the click on "Code": ${figure(codeClick)}`);
  console.log(`HTML in code mode, a jump to another place to its block highlighted (${String(SCROLL_JUMPS)} places per round, top to bottom): ${figure(scrollJumps)}`);
  console.log(`text, navigation to its first screen drawn: ${figure(textFirstScreen)} (goal 1,500 ms); to the whole text drawn: ${figure(textWhole)}`);
  // The browser reports only tasks of 50 ms and more, so none seen means every task was shorter.
  const task = (ms: number) => (ms === 0 ? 'none of 50 ms or more' : `${ms.toFixed(0)} ms`);
  console.log(`longest main-thread task: opening the code ${task(longest.code)}, jumping through it ${task(longest.scroll)}, opening the text ${task(longest.text)} (goal 100 ms)`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
