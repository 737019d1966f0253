// Typing a comment in ask mode while the drafts are kept in the browser: the annotation development
// page built for production in Chromium, four drafts each holding an 8 MiB screenshot (so every
// write of the drafts' record carries 32 MiB of files), and 200 characters typed one key at a time
// into the current draft's comment. Prints, with the machine's load average:
// - the time from each key event to the next frame painted after it (median, 95th percentile, worst);
// - the IndexedDB writes of the drafts' record while typing, and how many ran at once (at most one);
// - the writes begun after the last key (at most one: the waiting write, which took every change
//   made while the running one ran), and whether the stored comment is the typed text;
// - the time from each key event to the end of its input event's handling: the page's own work;
// - a floor: the same keys typed into a bare textarea added to the same page outside the app (no
//   annotation code runs on its keys), just before and just after the comment, so key to paint
//   there is what the browser and the machine's load allow;
// - the frames longer than 50 ms while typing, and what ran scripts in the comment's longest ones.
// Run from frontend/ (about a minute):
//   npm run --silent bench:annotations
// Goal: key to paint within 16 ms at the 95th percentile; never more than one write running and one waiting.
import { cpus, loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { percentile, withDevelopmentPage } from './developmentPageBench';

const PAGE_PATH = '/dev/chat/annotationsPage/index.html';
const DRAFTS = 4;
const IMAGE_BYTES = 8 * 1024 * 1024;
const KEYSTROKES = 200;
const GOAL_MS = 16;

interface WriteWatch {
  /** Readwrite transactions on the drafts' store. */
  writes: number;
  /** Database operations open now (each write or read opens and closes the database). */
  running: number;
  maxRunning: number;
  keyTimings: number[];
  /** From each key event to the end of its input event's handling (the page's own work on the key). */
  inputTimings: number[];
  /** Frames that took longer than 50 ms: their length and what ran scripts in them, longest first. */
  longFrames: { duration: number; scripts: string[] }[];
}

declare global {
  interface Window {
    annotationWriteWatch?: WriteWatch;
  }
}

/** Counts the drafts database's operations and writes, and times each key to the frame after it. */
function watchPage(): void {
  const watch: WriteWatch = { writes: 0, running: 0, maxRunning: 0, keyTimings: [], inputTimings: [], longFrames: [] };
  let keyDown = 0;
  window.annotationWriteWatch = watch;
  const factory = window.indexedDB;
  const open = factory.open.bind(factory);
  factory.open = (name: string, version?: number) => {
    const request = open(name, version);
    if (name !== 'quarlent.annotation-drafts') return request;
    watch.running += 1;
    watch.maxRunning = Math.max(watch.maxRunning, watch.running);
    let ended = false;
    const end = () => {
      if (ended) return;
      ended = true;
      watch.running -= 1;
    };
    request.addEventListener('error', end);
    request.addEventListener('success', () => {
      const database = request.result;
      const close = database.close.bind(database);
      database.close = () => {
        end();
        close();
      };
      const transaction = database.transaction.bind(database);
      database.transaction = (...args: Parameters<IDBDatabase['transaction']>) => {
        const [stores, mode] = args;
        if (mode === 'readwrite' && [stores].flat().includes('conversations')) watch.writes += 1;
        return transaction(...args);
      };
    });
    return request;
  };
  window.addEventListener(
    'keydown',
    (event) => {
      const started = event.timeStamp;
      keyDown = started;
      // The frame's callbacks run before it is painted; a message posted from them arrives after.
      requestAnimationFrame(() => {
        const channel = new MessageChannel();
        channel.port1.onmessage = () => watch.keyTimings.push(performance.now() - started);
        channel.port2.postMessage(null);
      });
    },
    true,
  );
  // The page's own listeners, and the renders they start, run before the window hears the event bubble up.
  window.addEventListener('input', () => watch.inputTimings.push(performance.now() - keyDown));
  interface ScriptTiming {
    duration: number;
    invoker: string;
  }
  new PerformanceObserver((list) => {
    for (const entry of list.getEntries() as (PerformanceEntry & { scripts?: ScriptTiming[] })[]) {
      const scripts = [...(entry.scripts ?? [])].sort((a, b) => b.duration - a.duration).map((script) => `${script.invoker} ${script.duration.toFixed(0)} ms`);
      watch.longFrames.push({ duration: entry.duration, scripts });
    }
  }).observe({ type: 'long-animation-frame' });
}

const milliseconds = (value: number) => `${value.toFixed(2)} ms`;

const summary = (timings: readonly number[]) =>
  `median ${milliseconds(percentile(timings, 0.5))}, 95th percentile ${milliseconds(percentile(timings, 0.95))}, worst ${milliseconds(Math.max(...timings))}`;

/** Types `text` one key at a time into a bare textarea outside the app and returns each key's time to paint and to handled input. */
async function floorTimings(page: Page, text: string): Promise<{ paint: number[]; work: number[]; longFrames: WriteWatch['longFrames'] }> {
  await page.evaluate(() => {
    let bare = document.querySelector<HTMLTextAreaElement>('textarea[data-bench-floor]');
    if (!bare) {
      bare = document.createElement('textarea');
      bare.dataset.benchFloor = '';
      bare.rows = 3;
      bare.style.cssText = 'position: fixed; left: 16px; bottom: 16px; width: 320px; z-index: 60';
      document.body.append(bare);
    }
    bare.value = '';
    bare.focus();
    window.annotationWriteWatch?.keyTimings.splice(0);
    window.annotationWriteWatch?.inputTimings.splice(0);
    window.annotationWriteWatch?.longFrames.splice(0);
  });
  for (const key of text) await page.keyboard.type(key);
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  return page.evaluate(() => ({
    paint: window.annotationWriteWatch?.keyTimings.splice(0) ?? [],
    work: window.annotationWriteWatch?.inputTimings.splice(0) ?? [],
    longFrames: window.annotationWriteWatch?.longFrames.splice(0) ?? [],
  }));
}

await withDevelopmentPage(PAGE_PATH, async (browser, origin) => {
  const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
  const page = await context.newPage();
  await page.addInitScript(watchPage);
  await page.goto(`${origin}${PAGE_PATH}`);
  await page.waitForFunction(() => window.annotationsDevPage !== undefined && !window.annotationsDevPage.session.getSnapshot().isRestoring);

  await page.evaluate(({ drafts, bytes }) => window.annotationsDevPage?.seedDrafts(drafts, bytes), { drafts: DRAFTS, bytes: IMAGE_BYTES });
  const input = page.getByTestId('annotation-comment-input');
  await input.waitFor();
  await page.waitForFunction(() => window.annotationsDevPage?.session.getSnapshot().isSaving === false, null, { timeout: 120_000 });
  const typed = 'Why is the revenue of this region so far above the forecast? '.repeat(4).slice(0, KEYSTROKES);
  const floorBefore = await floorTimings(page, typed);
  await input.click();
  await page.evaluate(() => {
    const watch = window.annotationWriteWatch;
    if (!watch) throw new Error('the page is not watched');
    watch.writes = 0;
    watch.maxRunning = watch.running;
    watch.keyTimings.splice(0);
    watch.inputTimings.splice(0);
    watch.longFrames.splice(0);
  });

  for (const key of typed) await page.keyboard.type(key);
  const atLastKey = await page.evaluate(() => window.annotationWriteWatch?.writes ?? 0);
  await page.waitForFunction(() => window.annotationsDevPage?.session.getSnapshot().isSaving === false, null, { timeout: 120_000 });
  // Two frames more, so the last key's timing is in.
  await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
  const watch = await page.evaluate(() => window.annotationWriteWatch);
  if (!watch) throw new Error('the page is not watched');

  const storedComment = await page.evaluate(
    () =>
      new Promise<string | null>((resolve, reject) => {
        const opening = indexedDB.open('quarlent.annotation-drafts');
        opening.onerror = () => reject(new Error('the drafts database did not open'));
        opening.onsuccess = () => {
          const database = opening.result;
          const request = database.transaction('conversations').objectStore('conversations').get('dev-user:dev-org:chat:new');
          request.onsuccess = () => {
            database.close();
            const record = request.result as { draft?: { annotation?: { comment?: string } } } | undefined;
            resolve(record?.draft?.annotation?.comment ?? null);
          };
          request.onerror = () => reject(new Error('the drafts record could not be read'));
        };
      }),
  );

  const timings = [...watch.keyTimings];
  const floorAfter = await floorTimings(page, typed);
  const floor = [...floorBefore.paint, ...floorAfter.paint];
  const floorWork = [...floorBefore.work, ...floorAfter.work];
  const p95 = percentile(timings, 0.95);
  const afterLastKey = watch.writes - atLastKey;
  console.log(`drafts: ${String(DRAFTS)}, each with a ${String(IMAGE_BYTES / 1024 / 1024)} MiB screenshot; ${String(KEYSTROKES)} characters typed into the comment`);
  console.log(`key to paint (${String(timings.length)} keys): ${summary(timings)} (goal 95th percentile within ${String(GOAL_MS)} ms: ${p95 <= GOAL_MS ? 'met' : 'missed'})`);
  console.log(`floor, a bare textarea on the same page (${String(floor.length)} keys, half before and half after): ${summary(floor)}`);
  console.log(`key to input handled, the page's own work: comment ${summary(watch.inputTimings)}; floor ${summary(floorWork)}`);
  const longest = [...watch.longFrames].sort((a, b) => b.duration - a.duration).slice(0, 3);
  console.log(
    `frames longer than 50 ms: comment ${String(watch.longFrames.length)}, floor ${String(floorBefore.longFrames.length + floorAfter.longFrames.length)}; ` +
      `the comment's longest: ${longest.map((frame) => `${frame.duration.toFixed(0)} ms [${frame.scripts.slice(0, 2).join('; ') || 'no script'}]`).join(', ') || 'none'}`,
  );
  console.log(`IndexedDB writes while typing: ${String(watch.writes)} for ${String(KEYSTROKES)} changes; at most ${String(watch.maxRunning)} running at once`);
  console.log(`writes begun after the last key: ${String(afterLastKey)} (at most 1: the one waiting)`);
  console.log(`stored comment is the typed text: ${storedComment === typed ? 'yes' : 'no'}`);
  const load = loadavg().map((value) => value.toFixed(2));
  console.log(`load average: ${load.join(' ')} on ${String(cpus().length)} processors`);
  if (watch.maxRunning > 1 || afterLastKey > 1 || storedComment !== typed) {
    console.error('the drafts storage ran more than one write at once, left more than one waiting, or did not store the last change');
    process.exitCode = 1;
  }
  await context.close();
});
