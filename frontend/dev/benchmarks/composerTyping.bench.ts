// Prints, for the composer's editor in Chromium, the time from each key event to the composer's
// text update while typing into a 20,000-character draft with 200 chips and nested lists, and the
// time to read the whole draft into the editor. Run from frontend/:
//   npx jiti dev/benchmarks/composerTyping.bench.ts
// Goal: 95th percentile within 8 ms per keystroke, the import within 50 ms.
import { openBuiltPage } from '../../e2e/support/builtPage';

const DRAFT_LENGTH = 20_000;
const CHIP_COUNT = 200;
const KEYSTROKES = 300;
const IMPORT_ROUNDS = 5;

/** Paragraphs, headings and nested lists, with a chip every few lines, up to the length. */
function buildDraft(): string {
  const lines: string[] = [];
  let chips = 0;
  let length = 0;
  for (let index = 0; length < DRAFT_LENGTH; index += 1) {
    const chip = chips < CHIP_COUNT ? ` :automation[Flow ${String(chips)}]{name=auto-${String(chips)}}` : '';
    if (chip) chips += 1;
    const words = `reconcile **ledger** ${String(index)} with *bank* \`fees\` and totals`;
    let line: string;
    switch (index % 6) {
      case 0:
        line = `## Section ${String(index)}${chip}`;
        break;
      case 1:
        line = `- ${words}${chip}`;
        break;
      case 2:
        line = `    - ${words}${chip}`;
        break;
      case 3:
        line = `        1. ${words}${chip}`;
        break;
      default:
        line = `${words}${chip}`;
    }
    lines.push(line);
    length += line.length + 1;
  }
  return lines.join('\n').slice(0, DRAFT_LENGTH).replace(/\n[^\n]*$/, '');
}

function percentile(values: readonly number[], fraction: number): number {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.ceil(fraction * sorted.length) - 1)] ?? Number.NaN;
}

const format = (milliseconds: number) => `${milliseconds.toFixed(2)} ms`;

const PAGE_PATH = '/dev/chat/composerPage/index.html';

async function main(): Promise<void> {
  const draft = buildDraft();
  const chipCount = (draft.match(/:automation\[/g) ?? []).length;
  // The development page built as production code, as users get the composer.
  const served = await openBuiltPage(PAGE_PATH, 'quarlent-composer-bench');
  try {
    const context = await served.browser.newContext({ viewport: { width: 1440, height: 900 } });
    const page = await context.newPage();
    await page.goto(served.pageUrl);
    await page.waitForFunction(() => window.composerDevPage?.editor != null);
    // The page's readout of the composer text is a development aid that no composer has: laying
    // out its 20,000 characters again after every key would be measured along with the editor.
    await page.addStyleTag({ content: '[data-testid="composer-text"] { display: none; }' });

    const importTimes: number[] = [];
    for (let round = 0; round < IMPORT_ROUNDS; round += 1) {
      const text = round % 2 === 0 ? draft : `${draft}\nround ${String(round)}`;
      importTimes.push(
        await page.evaluate(async (value) => {
          const handle = window.composerDevPage;
          if (!handle?.editor) throw new Error('the composer page is not ready');
          const { editor } = handle;
          const started = performance.now();
          await new Promise<void>((resolve) => {
            const stop = editor.registerUpdateListener(() => {
              stop();
              resolve();
            });
            handle.runtime.composer.setText(value);
          });
          return performance.now() - started;
        }, text),
      );
    }

    await page.locator('[data-testid="chat-composer-input"]').click();
    await page.keyboard.press('Control+End');
    await page.evaluate(() => {
      window.composerDevPage?.keyTimings.splice(0);
    });
    const typed = 'and check the totals once more '.repeat(Math.ceil(KEYSTROKES / 31)).slice(0, KEYSTROKES);
    for (const key of typed) await page.keyboard.type(key);
    const keyTimings = await page.evaluate(() => [...(window.composerDevPage?.keyTimings ?? [])]);
    const finalLength = await page.evaluate(() => window.composerDevPage?.runtime.composer.getState().text.length ?? 0);

    console.log(`draft: ${String(draft.length)} characters, ${String(chipCount)} chips, headings and lists nested three deep`);
    console.log(`import of the whole draft (${String(IMPORT_ROUNDS)} rounds): median ${format(percentile(importTimes, 0.5))}, max ${format(Math.max(...importTimes))} (goal within 50 ms)`);
    console.log(
      `keystroke to composer text (${String(keyTimings.length)} of ${String(KEYSTROKES)} keys): median ${format(percentile(keyTimings, 0.5))}, ` +
        `95th percentile ${format(percentile(keyTimings, 0.95))}, max ${format(Math.max(...keyTimings))} (goal 95th percentile within 8 ms)`,
    );
    console.log(`composer text after typing: ${String(finalLength)} characters`);
    await context.close();
  } finally {
    await served.close();
  }
}

await main();
