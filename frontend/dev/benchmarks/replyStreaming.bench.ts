// Streaming a long reply in Chromium: the thread's development page, built for production, shows
// 200 finished turns, then a live turn receives a 20,000-character reply (tables, ten code blocks in
// ten languages, mathematics) word by word at the reveal's full rate. Prints the 95th-percentile
// frame time while it streams and reveals, the frames over 50 ms (all of them, and those after the
// code highlighter has drawn its first block) and how often finished replies rendered again
// meanwhile. Run from frontend/ (about three minutes):
//   npm run bench:reply
// Goal: 95th percentile within 16.7 ms, no frame over 50 ms once the highlighter has loaded, no
// finished reply rendered again.
import type { Page } from 'playwright-core';
import { percentile, withDevelopmentPage } from './developmentPageBench';
import { FAST_REVEAL_FACTOR, REVEAL_CHARACTERS_PER_SECOND } from '../../chat/controller/revealPacing';

const FINISHED_TURNS = 200;
const REPLY_CHARACTERS = 20_000;
const LONG_FRAME_MS = 50;
const CHARACTERS_PER_SECOND = REVEAL_CHARACTERS_PER_SECOND * FAST_REVEAL_FACTOR;
const PAGE_PATH = 'dev/chat/threadPage/index.html';
const LIVE_ELEMENT = '#message-__agent-turn-live__';
const HIGHLIGHTED = '[data-slot="code-block"] [data-highlighted]';

const CODE_SAMPLES: readonly [language: string, code: string][] = [
  ['ts', 'const open = lines.filter((line) => line.ledger !== line.bank);\nexport const total = open.reduce((sum, line) => sum + line.ledger - line.bank, 0);'],
  ['python', 'def differences(lines):\n    return [line for line in lines if line.ledger != line.bank]\n\nprint(sum(line.amount for line in differences(lines)))'],
  ['sql', 'SELECT account, SUM(amount) AS total\nFROM ledger_lines\nWHERE period = \'2026-03\'\nGROUP BY account\nHAVING SUM(amount) <> 0;'],
  ['json', '{\n  "account": "Operating",\n  "ledger": 41250.0,\n  "bank": 41250.0,\n  "matched": true\n}'],
  ['bash', 'for file in statements/*.csv; do\n  grep -c "^2026-03" "$file"\ndone | paste -sd+ | bc'],
  ['go', 'func total(lines []Line) (sum float64) {\n\tfor _, line := range lines {\n\t\tsum += line.Ledger - line.Bank\n\t}\n\treturn sum\n}'],
  ['rust', 'fn total(lines: &[Line]) -> f64 {\n    lines.iter().map(|line| line.ledger - line.bank).sum()\n}'],
  ['yaml', 'close:\n  period: 2026-03\n  accounts:\n    - operating\n    - cards\n  approve: controller'],
  ['css', '.difference {\n  color: var(--destructive);\n  font-variant-numeric: tabular-nums;\n}'],
  ['java', 'double total = lines.stream()\n    .mapToDouble(line -> line.ledger() - line.bank())\n    .sum();'],
];

/** A reply of exactly `length` characters: ten sections, each with a table, a code block and mathematics. */
function longReply(length: number): string {
  const sections = CODE_SAMPLES.map(([language, code], index) => {
    const month = index + 1;
    return [
      `## Account group ${String(month)}`,
      `The ledger and the bank agree on most lines this month; the variance is $\\sigma^2 = \\frac{1}{n}\\sum_{i=1}^{n}(x_i - \\bar{x})^2$ and the open amount is **${String(month * 125)}.00**.`,
      '| Account | Ledger | Bank | Difference |\n| --- | ---: | ---: | ---: |\n' +
        ['Operating', 'Cards', 'Payables', 'Receivables'].map((account, row) => `| ${account} | ${String(41_250 + row * month)}.00 | ${String(41_250 + row * month - row)}.00 | ${String(row)}.00 |`).join('\n'),
      `\`\`\`${language}\n${code}\n\`\`\``,
      `$$\nR_{${String(month)}} = \\sum_{m=1}^{3} r_m = ${String(month)}.2\\,\\mathrm{M}\n$$`,
    ].join('\n\n');
  });
  let text = sections.join('\n\n');
  const filler = ' Each difference was traced to a statement line, a card settlement or a payable booked twice, and the adjusting entries follow below.';
  let index = 0;
  while (text.length < length) {
    text += index % 6 === 5 ? `\n\n${filler.trim()}` : filler;
    index += 1;
  }
  return text.slice(0, length);
}

interface StreamedFrames {
  frames: number[];
  /** Index of the first frame at which a highlighted code block was in the page; -1 if none. */
  highlightedAt: number;
}

/** Records the start of every frame until the live turn has finished and its last words are in place. */
function recordFrames([liveSelector, highlightedSelector]: readonly [string, string]): Promise<StreamedFrames> {
  const frames: number[] = [];
  let highlightedAt = -1;
  return new Promise((resolve) => {
    const tick = (time: number) => {
      frames.push(time);
      if (highlightedAt < 0 && document.querySelector(highlightedSelector)) highlightedAt = frames.length - 1;
      const running = document.querySelector(liveSelector)?.getAttribute('data-status') === 'running';
      if (running || document.querySelector('.qnt-word')) requestAnimationFrame(tick);
      else resolve({ frames, highlightedAt });
    };
    requestAnimationFrame(tick);
  });
}

const renderCounts = (page: Page) => page.evaluate(() => window.threadDev?.renderCounts() ?? {});

async function main(): Promise<void> {
  await withDevelopmentPage(PAGE_PATH, async (browser, origin) => {
    const context = await browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(`${origin}/${PAGE_PATH}?turns=${String(FINISHED_TURNS)}`);
    await page.waitForFunction(
      (turns) => document.querySelectorAll('[data-slot="assistant-message"]').length >= turns,
      FINISHED_TURNS,
      { timeout: 120_000 },
    );
    const finishedIds = await page.evaluate(() => window.threadDev?.messageIds() ?? []);
    const reply = longReply(REPLY_CHARACTERS);

    const streamed = page.evaluate(([text, rate]) => window.threadDev?.streamReply(text, rate), [reply, CHARACTERS_PER_SECOND] as const);
    await page.waitForSelector(`${LIVE_ELEMENT}[data-status="running"]`);
    const before = await renderCounts(page);
    const { frames, highlightedAt } = await page.evaluate(recordFrames, [LIVE_ELEMENT, HIGHLIGHTED] as const);
    const after = await renderCounts(page);
    await streamed;

    const frameTimes = frames.slice(1).map((time, index) => time - (frames[index] ?? time));
    const long = frameTimes.filter((time) => time > LONG_FRAME_MS).length;
    // Frame i of frameTimes ends at frames[i + 1]: those that end after the first highlighted block.
    const longAfterHighlighter = highlightedAt < 0 ? Number.NaN : frameTimes.slice(highlightedAt).filter((time) => time > LONG_FRAME_MS).length;
    const finishedReplies = finishedIds.filter((id) => before[id] !== undefined);
    const rendersAgain = finishedReplies.filter((id) => (after[id] ?? 0) > (before[id] ?? 0)).length;
    const seconds = ((frames.at(-1) ?? 0) - (frames[0] ?? 0)) / 1000;

    console.log(
      `reply streaming benchmark: a ${String(REPLY_CHARACTERS)}-character reply at ${String(CHARACTERS_PER_SECOND)} characters a second below ${String(FINISHED_TURNS)} finished turns (production build)`,
    );
    console.log(`  frames while streaming and revealing: ${String(frameTimes.length)} in ${seconds.toFixed(0)} s, 95th percentile ${percentile(frameTimes, 0.95).toFixed(1)} ms (goal within 16.7 ms)`);
    console.log(
      `  frames over ${String(LONG_FRAME_MS)} ms: ${String(long)}; after the highlighter drew its first block: ${highlightedAt < 0 ? 'no block was highlighted' : String(longAfterHighlighter)} (goal 0)`,
    );
    console.log(`  finished replies rendered again while streaming: ${String(rendersAgain)} of ${String(finishedReplies.length)} (goal 0)`);
    await context.close();
  });
}

await main();
