// Opening a feedback report in Chromium: the client built as users get it, against the fake
// workspace server over HTTPS, on a project's chat page of 40 turns with a long Markdown document
// open in the contextual panel. Each round opens that page in a fresh browser context at
// 1440 × 900, clicks the feedback button and prints, with the machine's load average:
// - the time from the page's handling of the click to the frame that draws the busy state (the button
//   busy and the status announced): the capture starts once that frame is drawn and may hold the
//   frames after it;
// - the time from the click to the painted dialog, whose screenshot was taken first;
// - the time from the click to the screenshot's preview shown in the dialog;
// - the screenshot's size in pixels and bytes.
// With QUARLENT_TRACE_DIR set, the client is built unminified and the first round is recorded as a
// Chromium trace there (feedback-capture.json); the script then prints the main thread's work from
// the click to the painted dialog. Tracing slows the page, so that round's figures are not the
// ones to compare.
// Run from frontend/ (a few minutes, most of it the build):
//   npm run --silent bench:feedback
// Goal: the dialog painted within 1 s of the click; the busy state in the first frame after it.
import { mkdir, writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import { PAINTED_WHEN_SOURCE, withBuiltClient, type PaintedWhen } from './builtClientBench';
import { percentile } from './developmentPageBench';
import { TRACE_CATEGORIES, mainThreadBreakdown } from './mainThreadBreakdown';

const ROUNDS = 5;
const TURNS = 40;
const QUIET_MS = 1_000;
const TRACE_DIR = process.env.QUARLENT_TRACE_DIR;
const CLICK_MARK = 'bench-feedback-click';
const OPEN_MARK = 'bench-feedback-open';

interface CaptureTimes {
  busyMs: number;
  openMs: number;
  previewMs: number;
  width: number;
  height: number;
  bytes: number;
}

const figure = (values: readonly number[]) =>
  `median ${percentile(values, 0.5).toFixed(0)} ms, worst ${Math.max(...values).toFixed(0)} ms (${values.map((value) => value.toFixed(0)).join(', ')})`;

/** A reply of a few paragraphs, a list and a table, as a close review's answers are. */
function reply(turn: number): string {
  return [
    `The **bank account ${String(turn)}** was reconciled against the November statement; the differences below were posted to \`4010\`.`,
    '',
    `- Card fees: EUR ${String((turn * 13) % 900)}.00`,
    `- Interest: EUR ${String((turn * 7) % 300)}.50`,
    '',
    '| Line | Amount | Status |',
    '|---|---:|---|',
    `| ${String(turn)}.1 | ${String(turn * 3)}.00 | posted |`,
    `| ${String(turn)}.2 | ${String(turn * 5)}.25 | open |`,
    '',
    'The open line waits for the card processor’s settlement report, due on the third working day.',
  ].join('\n');
}

function closeNotes(): string {
  return Array.from({ length: 60 }, (_, section) => `## Account ${String(section + 1)}\n\n${reply(section + 1)}\n`).join('\n');
}

async function printTrace(trace: Buffer | undefined): Promise<void> {
  if (trace === undefined || TRACE_DIR === undefined) return;
  await mkdir(TRACE_DIR, { recursive: true });
  await writeFile(join(TRACE_DIR, 'feedback-capture.json'), trace);
  const { traceEvents } = JSON.parse(trace.toString('utf8')) as { traceEvents: Parameters<typeof mainThreadBreakdown>[0] };
  const breakdown = mainThreadBreakdown(traceEvents, CLICK_MARK, OPEN_MARK);
  const line = ([name, milliseconds]: [string, number]) => `    ${milliseconds.toFixed(1).padStart(7)} ms  ${name}`;
  console.log(`traced round: main thread from the click to the painted dialog (${breakdown.windowMs.toFixed(0)} ms)`);
  console.log('  tasks of 5 ms or more (start after the click, length: largest parts):');
  for (const task of breakdown.tasks.filter(({ durationMs }) => durationMs >= 5)) {
    console.log(`    +${task.startMs.toFixed(1)} ms  ${task.durationMs.toFixed(1)} ms: ${task.parts}`);
  }
  console.log('  self time by event:');
  breakdown.events.filter(([, ms]) => ms >= 0.5).slice(0, 20).forEach((entry) => console.log(line(entry)));
  console.log('  self time by script function:');
  breakdown.functions.slice(0, 30).forEach((entry) => console.log(line(entry)));
}

await withBuiltClient('quarlent-bench-feedback-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
  const project = api.projects.add({ organizationId, name: 'Month-end close' });
  const notes = api.documents.add({ projectId: project.id, path: 'close notes.md', contentType: 'text/markdown', content: new TextEncoder().encode(closeNotes()) });
  const chat = api.chats.add({
    organizationId,
    projectId: project.id,
    title: 'November bank reconciliation',
    messages: Array.from({ length: TURNS }, (_, turn) => [
      { role: 'user' as const, content: `What is left open on account ${String(turn + 1)}?` },
      { role: 'assistant' as const, content: reply(turn + 1) },
    ]).flat(),
  });
  const path = `/projects/${project.id}?thread=${chat.id}&surface=${encodeURIComponent(`document:${notes.id}`)}`;

  const times: CaptureTimes[] = [];
  for (let round = 0; round < ROUNDS; round += 1) {
    const context = await signedInContext();
    await context.addInitScript(PAINTED_WHEN_SOURCE);
    const page = await context.newPage();
    page.on('pageerror', (error) => console.error(`page error: ${error.message}`));
    await page.goto(`${pageOrigin}${path}`);
    await page.getByText(`What is left open on account ${String(TURNS)}?`).waitFor({ timeout: 60_000 });
    await page.locator(`[data-testid="project-document-viewer-${notes.id}"] [data-slot="document-markdown"] h2`).first().waitFor({ timeout: 60_000 });
    // The page settles: its fonts are in and a second passes without a long task (the thread and the
    // document draw their later parts after the first).
    await page.evaluate(async (quietMs) => {
      await document.fonts.ready;
      await new Promise<void>((resolve) => {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const observer = new PerformanceObserver(() => waitQuiet());
        const waitQuiet = () => {
          clearTimeout(timer);
          timer = setTimeout(() => {
            observer.disconnect();
            resolve();
          }, quietMs);
        };
        observer.observe({ type: 'longtask' });
        waitQuiet();
      });
    }, QUIET_MS);
    const traced = TRACE_DIR !== undefined && round === 0;
    if (traced) await context.browser()?.startTracing(page, { categories: TRACE_CATEGORIES });
    const watch = page.evaluate(
      async ({ clickMark, openMark }) => {
        // When the click was made, and when the page began to handle it.
        const [clickedAt, handledAt] = await new Promise<[number, number]>((resolve) => {
          window.addEventListener(
            'click',
            (event) => {
              performance.mark(clickMark);
              resolve([event.timeStamp, performance.now()]);
            },
            { capture: true, once: true },
          );
        });
        const painted = (window as unknown as PaintedWhen).benchPainted;
        const button = document.querySelector('[data-testid="feedback-button"]');
        const announced = () => (button?.parentElement?.querySelector('[role="status"]')?.textContent ?? '') !== '';
        // The frame that draws the busy state: the capture starts after it, and may hold the next one.
        const busyAt = new Promise<number>((resolve) => {
          const check = () => {
            if (button?.getAttribute('aria-busy') === 'true' && announced()) resolve(performance.now());
            else requestAnimationFrame(check);
          };
          requestAnimationFrame(check);
        });
        const openAt = painted(() => document.querySelector('dialog[data-testid="feedback-dialog"][open] h2') !== null);
        const image = () => document.querySelector<HTMLImageElement>('dialog[data-testid="feedback-dialog"][open] img');
        const previewAt = painted(() => (image()?.naturalWidth ?? 0) > 0);
        const opened = await openAt;
        performance.mark(openMark);
        const shown = await previewAt;
        const preview = image();
        const bytes = preview === null ? 0 : await fetch(preview.src).then((answer) => answer.blob()).then((blob) => blob.size);
        return {
          busyMs: (await busyAt) - handledAt,
          openMs: opened - clickedAt,
          previewMs: shown - clickedAt,
          width: preview?.naturalWidth ?? 0,
          height: preview?.naturalHeight ?? 0,
          bytes,
        };
      },
      { clickMark: CLICK_MARK, openMark: OPEN_MARK },
    );
    // The watch is listening before the click.
    await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(resolve)));
    await page.getByTestId('feedback-button').click();
    const measured = await watch;
    if (traced) await printTrace(await context.browser()?.stopTracing());
    times.push(measured);
    await context.close();
  }
  const last = times.at(-1);
  console.log(`chat page of ${String(TURNS)} turns with a Markdown document in the panel, 1440 × 900; rounds: ${String(ROUNDS)}`);
  console.log(`click handled to the frame that draws the busy state: ${figure(times.map((time) => time.busyMs))} (goal: the next frame, 16.7 ms)`);
  console.log(`click to painted dialog: ${figure(times.map((time) => time.openMs))} (goal 1,000 ms)`);
  console.log(`click to shown screenshot: ${figure(times.map((time) => time.previewMs))}`);
  if (last !== undefined) console.log(`screenshot: ${String(last.width)} × ${String(last.height)} px, ${(last.bytes / 1024).toFixed(0)} KiB`);
  console.log(`load average: ${loadavg().map((value) => value.toFixed(2)).join(' ')}`);
});
