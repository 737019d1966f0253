// Thread rendering in Chromium: the thread's development page, built for production, paints a
// conversation of 1,000 turns (tool groups, long texts), then a live turn takes 100 text deltas a
// second for 20 s. Prints the time to the first paint of the conversation (its newest turns, with
// the older ones put in above them while the page is idle) and to the moment all of it is in the
// page, the JavaScript heap, the 95th-percentile frame time while the turn streams and how often
// finished messages rendered again meanwhile. Run from frontend/ (about a minute):
//   npm run bench:thread
// Goal: paint within 1,000 ms, 95th percentile within 16.7 ms, no finished message rendered again.
import type { Browser, Page } from 'playwright-core';
import { percentile, withDevelopmentPage } from './developmentPageBench';

const TURNS = 1000;
const FLOOR_TURNS = 10;
const LATE_FRAME_MS = 20;
const DELTAS_PER_SECOND = 100;
const STREAM_SECONDS = 20;
const PAGE_PATH = 'dev/chat/threadPage/index.html';
const LIVE_ELEMENT = '#message-__agent-turn-live__';

declare global {
  interface Window {
    benchPaintedAt?: number;
    benchMountedAt?: number;
  }
}

/**
 * Notes the first frame after the one in which the conversation's last agent message is in the
 * page (painted), and the first frame after the one in which all `turns` agent messages are.
 */
function notePaint(turns: number): void {
  const agentMessages = () => document.querySelectorAll('[data-slot="assistant-message"]').length;
  const afterNextFrame = (note: (time: number) => void) => requestAnimationFrame(() => note(performance.now()));
  const check = () => {
    const shown = agentMessages();
    if (shown > 0 && window.benchPaintedAt === undefined) afterNextFrame((time) => (window.benchPaintedAt ??= time));
    if (shown >= turns) afterNextFrame((time) => (window.benchMountedAt = time));
    else requestAnimationFrame(check);
  };
  requestAnimationFrame(check);
}

/** Records the start time of every frame until the live turn stops running. */
function recordFrames(liveSelector: string): Promise<number[]> {
  const frames: number[] = [];
  return new Promise((resolve) => {
    const tick = (time: number) => {
      frames.push(time);
      if (document.querySelector(liveSelector)?.getAttribute('data-status') === 'running') requestAnimationFrame(tick);
      else resolve(frames);
    };
    requestAnimationFrame(tick);
  });
}

/** Opens the page with a conversation of `turns` turns; answers once all of it is in the page. */
async function paintConversation(browser: Browser, origin: string, turns: number) {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(notePaint, turns);
  await page.goto(`${origin}/${PAGE_PATH}?turns=${String(turns)}`);
  const mountedMs = (await (await page.waitForFunction(() => window.benchMountedAt, undefined, { timeout: 120_000 })).jsonValue()) ?? Number.NaN;
  const paintMs = (await page.evaluate(() => window.benchPaintedAt)) ?? Number.NaN;
  return { context, page, paintMs, mountedMs };
}

const renderCounts = (page: Page) => page.evaluate(() => window.threadDev?.renderCounts() ?? {});
const mib = (bytes: number) => (bytes / (1024 * 1024)).toFixed(1);

async function main(): Promise<void> {
  await withDevelopmentPage(PAGE_PATH, async (browser, origin) => {
    // The page's own start-up (its script, styles and fonts) with a short conversation, for scale.
    const floor = await paintConversation(browser, origin, FLOOR_TURNS);
    await floor.context.close();
    const { context, page, paintMs, mountedMs } = await paintConversation(browser, origin, TURNS);
    const session = await context.newCDPSession(page);
    await session.send('HeapProfiler.collectGarbage');
    const { usedSize: heapAfterPaint } = await session.send('Runtime.getHeapUsage');
    const finishedIds = await page.evaluate(() => window.threadDev?.messageIds() ?? []);

    const streamed = page.evaluate(([perSecond, seconds]) => window.threadDev?.stream(perSecond, seconds), [DELTAS_PER_SECOND, STREAM_SECONDS] as const);
    await page.waitForSelector(`${LIVE_ELEMENT}[data-status="running"]`);
    const before = await renderCounts(page);
    const frames = await page.evaluate(recordFrames, LIVE_ELEMENT);
    const after = await renderCounts(page);
    await streamed;
    await session.send('HeapProfiler.collectGarbage');
    const { usedSize: heapAfterStream } = await session.send('Runtime.getHeapUsage');

    const frameTimes = frames.slice(1).map((time, index) => time - (frames[index] ?? time));
    const p95 = percentile(frameTimes, 0.95);
    const rendersAgain = finishedIds.filter((id) => (after[id] ?? 0) > (before[id] ?? 0)).length;
    const liveRenders = (after['__agent-turn-live__'] ?? 0) - (before['__agent-turn-live__'] ?? 0);

    console.log(`thread benchmark: ${String(TURNS)} turns, then ${String(DELTAS_PER_SECOND)} deltas a second for ${String(STREAM_SECONDS)} s (production build)`);
    console.log(`  time to paint the conversation: ${paintMs.toFixed(0)} ms (goal within 1000 ms; the page with ${String(FLOOR_TURNS)} turns: ${floor.paintMs.toFixed(0)} ms)`);
    console.log(`  time until all ${String(TURNS)} turns are in the page: ${mountedMs.toFixed(0)} ms`);
    console.log(`  heap after painting: ${mib(heapAfterPaint)} MiB; after streaming: ${mib(heapAfterStream)} MiB`);
    // At 60 Hz a frame on time measures 16.7 ms give or take a tenth; a late one at least a refresh more.
    const late = frameTimes.filter((time) => time > LATE_FRAME_MS).length;
    console.log(`  frames while streaming: ${String(frameTimes.length)}, 95th percentile ${p95.toFixed(1)} ms (goal within 16.7 ms), ${String(late)} later than ${String(LATE_FRAME_MS)} ms`);
    console.log(`  renders of the live message: ${String(liveRenders)}`);
    console.log(`  finished messages rendered again while streaming: ${String(rendersAgain)} of ${String(finishedIds.length)} (goal 0)`);
    await context.close();
  });
}

await main();
