// Pointing and capturing in ask mode: the annotation viewport's development page built for
// production in Chromium, a table of 10,000 cells in a 1,600 × 1,000 surface. The pointer moves
// over the table cell by cell; then a click on a cell, with screenshots on, captures the surface.
// The same moves go first over the page's bare variant, where a plain outline is moved by its own
// pointer listener: the floor that the browser alone sets. Prints, with the machine's load average:
// - for each move, the time from the pointer event to the painted frame in which the outline sits
//   over the pointed cell (median, 95th percentile, worst), for the floor and for ask mode, and
//   what ask mode adds over the floor;
// - how many frames were drawn until then (1: the very next frame), and the share of moves whose
//   outline was painted in the very next frame;
// - the time from the click to the draft's capture being ready (or failed, with its error), with
//   when the surface version was known, and the longest main-thread task meanwhile.
// Run from frontend/ (a minute or more):
//   npm run --silent bench:annotation-viewport
// With ANNOTATION_VIEWPORT_PNG=<file> the screenshot is also written to that file, to be looked at.
// Goals: the outline follows within 16 ms at the 95th percentile; a capture takes at most 2 s.
import { writeFile } from 'node:fs/promises';
import { cpus, loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { percentile, withDevelopmentPage } from './developmentPageBench';

const PAGE_PATH = '/dev/chat/annotationViewportPage/index.html';
const SURFACE = { width: 1600, height: 1000 };
// Rows below the guidance pill, and enough of them for a few hundred moves.
const FIRST_ROW = 4;
const ROWS_MOVED = 15;
const COLUMNS = 20;
const OUTLINE_GOAL_MS = 16;
const CAPTURE_GOAL_MS = 2_000;
const WAIT_MS = 60_000;

interface OutlineWatch {
  /** Per pointer move: the time to the first painted frame whose outline covers the pointed cell. */
  timings: number[];
  /** Per pointer move: the frames drawn until that one (1: the next frame). */
  frames: number[];
  /** Moves whose outline never matched before the next move. */
  missed: number;
  capture: { startedAt: number; versionAt: number | null; endedAt: number | null; state: string; error: string | null; longestTask: number } | null;
}

declare global {
  interface Window {
    outlineWatch?: OutlineWatch;
  }
}

/** Times each pointer move to the frame that shows its outline, and the click to the capture's end. */
function watchPage(): void {
  const watch: OutlineWatch = { timings: [], frames: [], missed: 0, capture: null };
  window.outlineWatch = watch;
  let pending: { started: number; cell: Element; frames: number } | null = null;
  const near = (a: number, b: number) => Math.abs(a - b) <= 1;
  const outlined = (cell: Element): boolean => {
    const outline = document.querySelector('[data-testid="annotation-highlight"]');
    if (!outline) return false;
    const got = outline.getBoundingClientRect();
    const want = cell.getBoundingClientRect();
    return near(got.x, want.x) && near(got.y, want.y) && near(got.width, want.width) && near(got.height, want.height);
  };
  const check = () => {
    const move = pending;
    if (!move) return;
    move.frames += 1;
    if (!outlined(move.cell)) {
      requestAnimationFrame(check);
      return;
    }
    // The frame's callbacks run before it is painted; a message posted from them arrives after.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      watch.timings.push(performance.now() - move.started);
      watch.frames.push(move.frames);
    };
    channel.port2.postMessage(null);
    pending = null;
  };
  window.addEventListener(
    'pointermove',
    (event) => {
      const cell = event.target instanceof Element ? event.target.closest('td') : null;
      if (!cell) return;
      if (pending) watch.missed += 1;
      const waiting = pending !== null;
      pending = { started: event.timeStamp, cell, frames: 0 };
      if (!waiting) requestAnimationFrame(check);
    },
    true,
  );
  window.addEventListener(
    'click',
    (event) => {
      const handle = window.annotationViewportPage;
      if (!handle) return;
      const capture: NonNullable<OutlineWatch['capture']> = { startedAt: event.timeStamp, versionAt: null, endedAt: null, state: 'pending', error: null, longestTask: 0 };
      watch.capture = capture;
      // The longest stretch the page's main thread was busy while capturing.
      const tasks = new PerformanceObserver((list) => {
        for (const entry of list.getEntries()) capture.longestTask = Math.max(capture.longestTask, entry.duration);
      });
      tasks.observe({ type: 'longtask' });
      const stop = handle.session.subscribe(() => {
        const draft = handle.session.getSnapshot().draft;
        const error = handle.session.getSnapshot().error;
        if (draft && draft.versionPending === false && capture.versionAt === null) capture.versionAt = performance.now();
        if (draft && (draft.captureState === 'ready' || draft.captureState === 'failed')) {
          capture.state = draft.captureState;
          capture.error = draft.error ?? null;
        } else if (!draft && error) {
          capture.state = 'refused';
          capture.error = error;
        } else return;
        capture.endedAt = performance.now();
        tasks.disconnect();
        stop();
      });
    },
    true,
  );
}

const milliseconds = (value: number) => `${value.toFixed(2)} ms`;
const signedMilliseconds = (value: number) => `${value < 0 ? '−' : '+'}${milliseconds(Math.abs(value))}`;

interface OutlineFigures {
  timings: number[];
  frames: number[];
  missed: number;
}

/** Moves the pointer cell by cell over the shown table and answers how its outline followed. */
async function pointAcrossCells(page: Page): Promise<{ centres: { x: number; y: number }[]; figures: OutlineFigures }> {
  const rows = page.locator('tbody tr');
  const centres: { x: number; y: number }[] = [];
  for (let row = FIRST_ROW; row < FIRST_ROW + ROWS_MOVED; row += 1) {
    const cells = rows.nth(row).locator('td');
    for (let column = 0; column < COLUMNS; column += 1) {
      const box = await cells.nth(column).boundingBox();
      if (box && box.y + box.height <= SURFACE.height && box.x + box.width <= SURFACE.width) centres.push({ x: box.x + box.width / 2, y: box.y + box.height / 2 });
    }
  }
  // A first move loads the outline's code; it is not counted.
  const [first] = centres;
  if (!first) throw new Error('no cell of the table is shown');
  await page.mouse.move(first.x, first.y);
  await page.waitForFunction(() => (window.outlineWatch?.timings.length ?? 0) > 0, null, { timeout: WAIT_MS });
  await page.evaluate(() => {
    window.outlineWatch?.timings.splice(0);
    window.outlineWatch?.frames.splice(0);
    if (window.outlineWatch) window.outlineWatch.missed = 0;
  });
  for (const centre of centres.slice(1)) {
    await page.mouse.move(centre.x, centre.y);
    // One frame between moves, as a pointer crossing cells at a steady pace gives.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  }
  const moved = centres.length - 1;
  await page.waitForFunction((count) => (window.outlineWatch?.timings.length ?? 0) + (window.outlineWatch?.missed ?? 0) >= count, moved, { timeout: WAIT_MS });
  const watched = await page.evaluate(() => window.outlineWatch);
  if (!watched) throw new Error('the page is not watched');
  return { centres, figures: { timings: watched.timings, frames: watched.frames, missed: watched.missed } };
}

function printOutline(name: string, { timings, frames, missed }: OutlineFigures): void {
  const nextFrame = frames.filter((count) => count === 1).length;
  const share = frames.length === 0 ? 0 : (100 * nextFrame) / frames.length;
  console.log(
    `${name}: pointer to painted outline (${String(timings.length)} moves, ${String(missed)} overtaken by the next move): median ${milliseconds(percentile(timings, 0.5))}, ` +
      `95th percentile ${milliseconds(percentile(timings, 0.95))}, worst ${milliseconds(Math.max(...timings))}; ` +
      `painted in the very next frame for ${String(nextFrame)} of ${String(frames.length)} moves (${share.toFixed(1)} %), ` +
      `frames until painted at the 95th percentile ${String(percentile(frames, 0.95))}, worst ${String(Math.max(...frames))}`,
  );
}

await withDevelopmentPage(PAGE_PATH, async (browser, origin) => {
  const context = await browser.newContext({ viewport: SURFACE });
  await context.addInitScript(watchPage);

  const bare = await context.newPage();
  await bare.goto(`${origin}${PAGE_PATH}?outline=bare`);
  await bare.getByTestId('annotation-highlight').waitFor({ state: 'attached', timeout: WAIT_MS });
  const floor = (await pointAcrossCells(bare)).figures;
  await bare.close();

  const page = await context.newPage();
  await page.goto(`${origin}${PAGE_PATH}`);
  await page.waitForFunction(() => window.annotationViewportPage !== undefined);
  await page.evaluate(() => window.annotationViewportPage?.startChoosing(true));
  await page.getByTestId('annotation-guidance').waitFor({ timeout: WAIT_MS });
  const { centres, figures } = await pointAcrossCells(page);
  const [first] = centres;
  if (!first) throw new Error('no cell of the table is shown');

  console.log(`surface ${String(SURFACE.width)} × ${String(SURFACE.height)}, table of 500 rows × 20 columns; ${String(centres.length - 1)} pointer moves cell by cell`);
  printOutline('bare outline (the floor)', floor);
  printOutline('ask mode', figures);
  const p95 = percentile(figures.timings, 0.95);
  console.log(
    `ask mode over the floor: median ${signedMilliseconds(percentile(figures.timings, 0.5) - percentile(floor.timings, 0.5))}, ` +
      `95th percentile ${signedMilliseconds(p95 - percentile(floor.timings, 0.95))} (goal 95th percentile within ${String(OUTLINE_GOAL_MS)} ms: ${p95 <= OUTLINE_GOAL_MS ? 'met' : 'missed'})`,
  );

  const target = centres[Math.floor(centres.length / 2)] ?? first;
  await page.mouse.click(target.x, target.y);
  await page.waitForFunction(() => window.outlineWatch?.capture?.endedAt != null, null, { timeout: WAIT_MS }).catch(() => undefined);
  const capture = await page.evaluate(() => window.outlineWatch?.capture ?? null);
  if (!capture) console.log('capture: the click did not reach the page');
  else if (capture.endedAt === null) console.log(`capture: still ${capture.state} after ${String(WAIT_MS / 1000)} s (goal at most ${String(CAPTURE_GOAL_MS)} ms: missed)`);
  else {
    const took = capture.endedAt - capture.startedAt;
    const outcome = capture.state === 'ready' ? 'ready' : `${capture.state}: ${capture.error ?? 'no error given'}`;
    const met = capture.state === 'ready' && took <= CAPTURE_GOAL_MS;
    console.log(`click to capture ${outcome} in ${milliseconds(took)} (goal at most ${String(CAPTURE_GOAL_MS)} ms: ${met ? 'met' : 'missed'})`);
    const version = capture.versionAt === null ? 'never' : milliseconds(capture.versionAt - capture.startedAt);
    console.log(`of which: surface version known after ${version}; longest main-thread task ${milliseconds(capture.longestTask)}`);
    if (capture.state === 'ready') {
      const size = await page.evaluate(() => window.annotationViewportPage?.session.getSnapshot().draft?.image?.size ?? 0);
      console.log(`screenshot: ${(size / 1024).toFixed(0)} KiB`);
      const file = process.env.ANNOTATION_VIEWPORT_PNG;
      if (file) {
        const bytes = await page.evaluate(async () => [...new Uint8Array((await window.annotationViewportPage?.session.getSnapshot().draft?.image?.arrayBuffer()) ?? new ArrayBuffer(0))]);
        await writeFile(file, Uint8Array.from(bytes));
        console.log(`screenshot written to ${file}`);
      }
    }
  }
  const load = loadavg().map((value) => value.toFixed(2));
  console.log(`load average: ${load.join(' ')} on ${String(cpus().length)} processors`);
  await context.close();
});
