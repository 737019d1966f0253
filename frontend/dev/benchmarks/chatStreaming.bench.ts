// Streaming a reply on the real chat page in Chromium: the client built as users get it, against
// the fake workspace server over HTTPS, opens a chat of 200 turns; a message sent from the composer
// starts a run whose 4,000-character Markdown reply (a table, code, a list) comes word by word
// through the run's event stream and the run controller, until the whole reply is drawn (the live
// turn gave way to the stored reply and its code is highlighted). Each round first records the idle
// page's frames (the floor), then the frames of the reply. Prints the floor, the 50th, 95th and
// 99th percentile frame time, the frames over 50 ms and the longest one, the longest frame at the
// end of the run (from the last frame that drew the live turn to half a second after it gave way),
// and the machine's load average, which tells whether the figures came from a quiet machine. Run from frontend/ (about
// two minutes):
//   npm run --silent bench:stream
// Goal on a quiet machine: 99th percentile within 1.2 times the idle floor, no frame over 50 ms.
// For each frame over 50 ms it also prints when it started after the send and the long animation
// frames the browser reported in it with their longest scripts (who called them, where they are):
// a long frame with no script ran style, layout, paint or garbage collection, and one the browser
// did not report as long was not held up by the page's main thread.
// With QUARLENT_TRACE_DIR set, the client is built unminified and each round's streaming (from the
// send to the end of the run's window) is recorded as a Chromium trace there
// (chat-stream-round-N.json: open it in the browser's performance panel); the script then prints,
// for each frame over 50 ms, when it started after the send and the main thread's longest tasks in
// it with their top functions. Tracing slows the page, so the figures of such a run are not the
// ones to compare.
import { mkdir, writeFile } from 'node:fs/promises';
import { loadavg } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { sendFromComposer } from '../../e2e/support/ledgerChat';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';
import { TRACE_CATEGORIES as MAIN_THREAD_CATEGORIES, frameWork, type FrameWindow } from './mainThreadBreakdown';

const ROUNDS = 3;
const TURNS = 200;
const REPLY_CHARACTERS = 4_000;
/** The agent's pause between words: about 230 characters a second, faster than the thread reveals. */
const WORD_PAUSE_MS = 30;
const IDLE_MS = 3_000;
const SETTLE_MS = 2_000;
const LONG_FRAME_MS = 50;
const FLOOR_FACTOR = 1.2;
const LIVE_TURN = '[data-message-id="__agent-turn-live__"]';
/** How long after the live turn gave way the end of the run's frames are counted. */
const END_WINDOW_MS = 500;
const TRACE_DIR = process.env.QUARLENT_TRACE_DIR;
const SEND_MARK = 'bench-send';
/** With each task's own event, so a long frame's tasks stand apart. */
const TRACE_CATEGORIES = ['toplevel', ...MAIN_THREAD_CATEGORIES];

/** A stored reply of the thread: a few sentences, with a short list in every third one. */
function storedReply(turn: number): string {
  const text = `Turn ${String(turn)}: the ledger lines for account ${String(4000 + turn)} match the bank statement except for **${String(turn % 7)}** entries, which are listed in the working paper.`;
  return turn % 3 === 0 ? `${text}\n\n- Vendor payments: ${String(turn % 5)}\n- Card settlements: ${String(turn % 4)}\n- Transfers in transit: ${String(turn % 2)}` : text;
}

/** The streamed reply: exactly `length` characters of Markdown with a table, a code block and a list. */
function markdownReply(length: number): string {
  const table =
    '| Account | Ledger | Bank | Difference |\n| --- | ---: | ---: | ---: |\n' +
    ['Operating', 'Cards', 'Payables', 'Receivables', 'Payroll', 'Taxes'].map((account, row) => `| ${account} | ${String(41_250 + row * 13)}.00 | ${String(41_250 + row * 11)}.00 | ${String(row * 2)}.00 |`).join('\n');
  const code = [
    '```ts',
    'interface Line { account: string; ledger: number; bank: number }',
    '',
    'export function openDifferences(lines: readonly Line[]): Line[] {',
    '  return lines.filter((line) => Math.abs(line.ledger - line.bank) > 0.005);',
    '}',
    '',
    'export const total = (lines: readonly Line[]) =>',
    '  lines.reduce((sum, line) => sum + line.ledger - line.bank, 0);',
    '```',
  ].join('\n');
  const list = ['Book the two duplicated vendor payments as reversals.', 'Match the card settlement of March 31 to its statement line.', 'Carry the transfer in transit into April with a note.', 'Ask the controller to approve the adjusting entries.']
    .map((item, index) => `${String(index + 1)}. ${item}`)
    .join('\n');
  const paragraph =
    'Each difference was traced to a statement line, a card settlement or a payable booked twice, and the adjusting entries follow below with the accounts they touch and the amounts they move.';
  const parts = [
    '## March reconciliation',
    `The ledger and the bank agree on most lines this month. ${paragraph}`,
    table,
    `The open differences come from three sources. ${paragraph}`,
    code,
    'What remains to do before the close:',
    list,
  ];
  let text = parts.join('\n\n');
  while (text.length < length) text += `\n\n${paragraph}`;
  return text.slice(0, length).trimEnd() + '.';
}

declare global {
  interface Window {
    __benchFrames?: number[];
    /** The start of the first recorded frame without the live turn, after one with it. */
    __benchLiveGone?: number;
    /** The browser's long animation frames seen while recording, with the scripts that ran in them. */
    __benchAnimationFrames?: AnimationFrame[];
  }
}

/** A long animation frame as the browser reports it, cut down to what the script prints. */
interface AnimationFrame {
  startTime: number;
  duration: number;
  /** When the frame's drawing (animation callbacks, style, layout) started, and its style and layout. */
  renderStart: number;
  styleAndLayoutStart: number;
  scripts: { invoker: string; source: string; duration: number; forcedStyleAndLayoutDuration: number }[];
}

/** Starts recording the start of every frame into window.__benchFrames, and when the live turn gave way. */
function startRecording(liveTurn: string): void {
  const frames: number[] = [];
  window.__benchFrames = frames;
  window.__benchLiveGone = undefined;
  let liveSeen = false;
  // What the browser itself says each long frame ran: its scripts (who called them, where they are).
  const animationFrames: AnimationFrame[] = [];
  window.__benchAnimationFrames = animationFrames;
  interface ScriptTiming {
    invoker: string;
    sourceURL: string;
    sourceFunctionName: string;
    sourceCharPosition: number;
    duration: number;
    forcedStyleAndLayoutDuration: number;
  }
  const observer = new PerformanceObserver((list) => {
    if (window.__benchAnimationFrames !== animationFrames) {
      observer.disconnect();
      return;
    }
    for (const entry of list.getEntries() as (PerformanceEntry & { renderStart: number; styleAndLayoutStart: number; scripts: ScriptTiming[] })[]) {
      animationFrames.push({
        startTime: entry.startTime,
        duration: entry.duration,
        renderStart: entry.renderStart,
        styleAndLayoutStart: entry.styleAndLayoutStart,
        scripts: entry.scripts.map((script) => ({
          invoker: script.invoker,
          source: `${script.sourceFunctionName || '(anonymous)'} ${script.sourceURL.split('/').at(-1) ?? ''}:${String(script.sourceCharPosition)}`,
          duration: script.duration,
          forcedStyleAndLayoutDuration: script.forcedStyleAndLayoutDuration,
        })),
      });
    }
  });
  if (PerformanceObserver.supportedEntryTypes.includes('long-animation-frame')) observer.observe({ type: 'long-animation-frame' });
  const tick = (time: number) => {
    if (window.__benchFrames !== frames) return;
    frames.push(time);
    const live = document.querySelector(liveTurn) !== null;
    if (liveSeen && !live && window.__benchLiveGone === undefined) window.__benchLiveGone = time;
    liveSeen ||= live;
    requestAnimationFrame(tick);
  };
  requestAnimationFrame(tick);
}

interface Recording {
  /** The frame times (the gaps between frame starts). */
  frames: number[];
  /** The frame times from the last frame with the live turn to END_WINDOW_MS after it gave way. */
  end: number[];
  /** The frames longer than `longMs`, from their start to the next frame's (page time). */
  long: FrameWindow[];
  /** The browser's long animation frames in the recording. */
  animationFrames: AnimationFrame[];
}

/** Stops recording; answers the frame times, all and at the end of the run, and the long frames. */
function stopRecording([endWindowMs, longMs]: readonly [number, number]): Recording {
  const starts = window.__benchFrames ?? [];
  const gone = window.__benchLiveGone;
  const animationFrames = window.__benchAnimationFrames ?? [];
  window.__benchFrames = undefined;
  window.__benchAnimationFrames = undefined;
  const frames = starts.slice(1).map((time, index) => time - (starts[index] ?? time));
  // The gap ending at the first frame without the live turn holds the swap's work.
  const end = gone === undefined ? [] : frames.filter((_, index) => (starts[index + 1] ?? 0) >= gone && (starts[index] ?? 0) <= gone + endWindowMs);
  const long = frames.flatMap((time, index) => (time > longMs ? [{ startMs: starts[index] ?? 0, endMs: starts[index + 1] ?? 0 }] : []));
  return { frames, end, long, animationFrames };
}

/** Whether the reply is all drawn: no live turn, the last reply ends with its end, its code highlighted. */
function replyDrawn([liveTurn, ending]: readonly [string, string]): boolean {
  if (document.querySelector(liveTurn)) return false;
  const replies = document.querySelectorAll('[data-slot="assistant-message"]');
  const last = replies[replies.length - 1];
  if (!last?.textContent.includes(ending)) return false;
  return [...last.querySelectorAll('[data-slot="code-block"]')].every((block) => block.querySelector('[data-highlighted]') !== null);
}

interface Round {
  idle: number[];
  streaming: number[];
  end: number[];
  /** The frames over LONG_FRAME_MS, from the send. */
  long: FrameWindow[];
  /** The browser's long animation frames while the reply streamed, times from the send. */
  animationFrames: AnimationFrame[];
  load: number;
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

/** Prints when each frame over LONG_FRAME_MS started after the send, and the scripts the browser says ran in it. */
function printLongFrameScripts(round: number, { long, animationFrames }: Pick<Round, 'long' | 'animationFrames'>): void {
  for (const frame of long) {
    const overlapping = animationFrames.filter(({ startTime, duration }) => startTime < frame.endMs && startTime + duration > frame.startMs);
    const described = overlapping.map(({ startTime, duration, renderStart, styleAndLayoutStart, scripts }) => {
      const render = renderStart > 0 ? `, drawing from +${renderStart.toFixed(0)} ms, style and layout from +${styleAndLayoutStart.toFixed(0)} ms` : '';
      const ran = [...scripts]
        .sort((a, b) => b.duration - a.duration)
        .slice(0, 4)
        .map((script) => `${script.invoker} → ${script.source} ${ms(script.duration)}${script.forcedStyleAndLayoutDuration > 0 ? ` (forced style and layout ${ms(script.forcedStyleAndLayoutDuration)})` : ''}`);
      return `long animation frame at +${startTime.toFixed(0)} ms, ${ms(duration)}${render}; scripts: ${ran.join('; ') || 'none'}`;
    });
    console.log(`  round ${String(round)}: frame over ${String(LONG_FRAME_MS)} ms at +${frame.startMs.toFixed(0)} ms after the send, ${ms(frame.endMs - frame.startMs)}`);
    for (const line of described.length > 0 ? described : ['no long animation frame reported by the browser']) console.log(`    ${line}`);
  }
}

/** Saves a traced round and prints what the main thread did in each of its long frames. */
async function printLongFrames(trace: Buffer, round: number, long: readonly FrameWindow[]): Promise<void> {
  if (TRACE_DIR === undefined) return;
  await mkdir(TRACE_DIR, { recursive: true });
  const file = join(TRACE_DIR, `chat-stream-round-${String(round)}.json`);
  await writeFile(file, trace);
  console.log(`traced round ${String(round)} (${file}): ${String(long.length)} frames over ${String(LONG_FRAME_MS)} ms`);
  const { traceEvents } = JSON.parse(trace.toString('utf8')) as { traceEvents: Parameters<typeof frameWork>[0] };
  const top = (entries: [string, number][], count: number) => entries.slice(0, count).map(([name, value]) => `${name} ${ms(value)}`).join(', ') || 'none';
  frameWork(traceEvents, SEND_MARK, long).forEach((work, index) => {
    const frame = long[index];
    if (frame === undefined) return;
    console.log(`  frame at +${ms(frame.startMs)} after the send, ${ms(frame.endMs - frame.startMs)}; main thread busy ${ms(work.busyMs)}`);
    for (const task of work.tasks.slice(0, 3)) {
      console.log(`    task at +${ms(task.startMs)}, ${ms(task.durationMs)}: ${top(task.events, 6)}`);
      console.log(`      self: ${top(task.selfFunctions, 6)}`);
      console.log(`      on the stack: ${top(task.stackFunctions, 10)}`);
    }
  });
}

async function playRound(page: Page, reply: string, round: number): Promise<Omit<Round, 'load'>> {
  await page.evaluate(startRecording, LIVE_TURN);
  await page.waitForTimeout(IDLE_MS);
  const { frames: idle } = await page.evaluate(stopRecording, [END_WINDOW_MS, LONG_FRAME_MS] as const);
  const browser = page.context().browser();
  if (TRACE_DIR !== undefined) await browser?.startTracing(page, { categories: TRACE_CATEGORIES });
  await page.evaluate(startRecording, LIVE_TURN);
  const sentAt = await page.evaluate((mark) => performance.mark(mark).startTime, SEND_MARK);
  await sendFromComposer(page, 'Reconcile March against the bank statement.');
  await page.waitForFunction(replyDrawn, [LIVE_TURN, reply.slice(-40)] as const, { polling: 100, timeout: 180_000 });
  // The frames half a second past the swap belong to the end of the run as well.
  await page.waitForTimeout(END_WINDOW_MS);
  const { frames: streaming, end, long, animationFrames } = await page.evaluate(stopRecording, [END_WINDOW_MS, LONG_FRAME_MS] as const);
  const fromSend = long.map(({ startMs, endMs }) => ({ startMs: startMs - sentAt, endMs: endMs - sentAt }));
  const trace = TRACE_DIR === undefined ? undefined : await browser?.stopTracing();
  if (trace !== undefined) await printLongFrames(trace, round, fromSend);
  const shifted = animationFrames.map((frame) => ({ ...frame, startTime: frame.startTime - sentAt, renderStart: frame.renderStart - sentAt, styleAndLayoutStart: frame.styleAndLayoutStart - sentAt }));
  return { idle, streaming, end, long: fromSend, animationFrames: shifted };
}

function describeFrames(frames: readonly number[]): string {
  const long = frames.filter((time) => time > LONG_FRAME_MS).length;
  return `p50 ${ms(percentile(frames, 0.5))}, p95 ${ms(percentile(frames, 0.95))}, p99 ${ms(percentile(frames, 0.99))}, over ${String(LONG_FRAME_MS)} ms: ${String(long)}, longest ${ms(Math.max(...frames))}`;
}

async function main(): Promise<void> {
  await withBuiltClient('quarlent-stream-bench-', async ({ api, organizationId, pageOrigin, signedInContext }) => {
    const reply = markdownReply(REPLY_CHARACTERS);
    const rounds: Round[] = [];
    for (let round = 0; round < ROUNDS; round += 1) {
      // Each round opens a chat of its own, so every reply streams below the same 200 turns.
      const messages = Array.from({ length: TURNS }, (_, turn) => [
        { role: 'user' as const, content: `Check account ${String(4000 + turn)} against the statement.` },
        { role: 'assistant' as const, content: storedReply(turn) },
      ]).flat();
      const chat = api.chats.add({ organizationId: organizationId, title: 'Month-end reconciliation', messages });
      api.agent.nextTurns.push({ reply, pauseMs: WORD_PAUSE_MS });
      const context = await signedInContext();
      const page = await context.newPage();
      await page.goto(`${pageOrigin}/chats/${chat.id}`);
      // The newest turns show first and the older ones are put in above them while the page is
      // idle; the idle floor is measured once all of them are in and the page has settled.
      await page.waitForFunction((turns) => document.querySelectorAll('[data-slot="assistant-message"]').length >= turns, TURNS, { polling: 100, timeout: 120_000 });
      await page.waitForTimeout(SETTLE_MS);
      const played = await playRound(page, reply, round + 1);
      rounds.push({ ...played, load: loadavg()[0] ?? Number.NaN });
      await context.close();
    }
    const idle = rounds.flatMap((round) => round.idle);
    const streaming = rounds.flatMap((round) => round.streaming);
    const floor = percentile(idle, 0.99);
    const p99 = percentile(streaming, 0.99);
    const long = streaming.filter((time) => time > LONG_FRAME_MS).length;
    console.log(
      `chat page streaming benchmark: a ${String(REPLY_CHARACTERS)}-character Markdown reply through the run stream below ${String(TURNS)} turns, ${String(ROUNDS)} rounds (production build, fake server over HTTPS)`,
    );
    console.log(`  idle page (the floor): ${describeFrames(idle)}`);
    rounds.forEach((round, index) =>
      console.log(
        `  round ${String(index + 1)}: ${String(round.streaming.length)} frames, ${describeFrames(round.streaming)}; ` +
          `end of the run: longest ${round.end.length > 0 ? ms(Math.max(...round.end)) : 'not seen'}; load average ${round.load.toFixed(2)}`,
      ),
    );
    rounds.forEach((round, index) => printLongFrameScripts(index + 1, round));
    console.log(`  all rounds: ${String(streaming.length)} frames, ${describeFrames(streaming)}`);
    const [one, five, fifteen] = loadavg();
    console.log(`  load average (1, 5, 15 min): ${[one, five, fifteen].map((value) => (value ?? Number.NaN).toFixed(2)).join(', ')}`);
    console.log(
      `  goal on a quiet machine: p99 within ${String(FLOOR_FACTOR)} x the idle p99 (${ms(floor * FLOOR_FACTOR)}): ${p99 <= floor * FLOOR_FACTOR ? 'met' : 'NOT met'}; ` +
        `no frame over ${String(LONG_FRAME_MS)} ms: ${long === 0 ? 'met' : 'NOT met'}`,
    );
  });
}

await main();
