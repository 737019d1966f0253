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
import { loadavg } from 'node:os';
import type { Page } from 'playwright-core';
import { sendFromComposer } from '../../e2e/support/ledgerChat';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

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
  }
}

/** Starts recording the start of every frame into window.__benchFrames, and when the live turn gave way. */
function startRecording(liveTurn: string): void {
  const frames: number[] = [];
  window.__benchFrames = frames;
  window.__benchLiveGone = undefined;
  let liveSeen = false;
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
}

/** Stops recording; answers the frame times, all and at the end of the run. */
function stopRecording(endWindowMs: number): Recording {
  const starts = window.__benchFrames ?? [];
  const gone = window.__benchLiveGone;
  window.__benchFrames = undefined;
  const frames = starts.slice(1).map((time, index) => time - (starts[index] ?? time));
  // The gap ending at the first frame without the live turn holds the swap's work.
  const end = gone === undefined ? [] : frames.filter((_, index) => (starts[index + 1] ?? 0) >= gone && (starts[index] ?? 0) <= gone + endWindowMs);
  return { frames, end };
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
  load: number;
}

async function playRound(page: Page, reply: string): Promise<Omit<Round, 'load'>> {
  await page.evaluate(startRecording, LIVE_TURN);
  await page.waitForTimeout(IDLE_MS);
  const { frames: idle } = await page.evaluate(stopRecording, END_WINDOW_MS);
  await page.evaluate(startRecording, LIVE_TURN);
  await sendFromComposer(page, 'Reconcile March against the bank statement.');
  await page.waitForFunction(replyDrawn, [LIVE_TURN, reply.slice(-40)] as const, { polling: 100, timeout: 180_000 });
  // The frames half a second past the swap belong to the end of the run as well.
  await page.waitForTimeout(END_WINDOW_MS);
  const { frames: streaming, end } = await page.evaluate(stopRecording, END_WINDOW_MS);
  return { idle, streaming, end };
}

const ms = (value: number) => `${value.toFixed(1)} ms`;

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
      const played = await playRound(page, reply);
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
