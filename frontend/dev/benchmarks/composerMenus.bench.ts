// Prints, for the composer's "@" and "/" menus on the built web client in Chromium, the time from
// each key event to the next change of the menu's list, with a catalogue of 50 projects of 100
// documents each. Run from frontend/:
//   npm run bench:composer-menus
// Goal: 95th percentile within 30 ms per key.
import type { Page } from 'playwright-core';
import { withBuiltClient } from './builtClientBench';
import { percentile } from './developmentPageBench';

const PROJECTS = 50;
const DOCUMENTS_PER_PROJECT = 100;
const ROUNDS = 6;
const INPUT = '[data-testid="new-chat-composer-input"]';
const MENTION_QUERIES = ['@report-47', '@documents/report-9', '@proj', '@zz'];
const COMMAND_QUERIES = ['/plan', '/skill', '/month-close', '/zz'];

const format = (milliseconds: number) => `${milliseconds.toFixed(2)} ms`;

declare global {
  interface Window {
    menuBench?: { times: number[]; pending: number | null };
  }
}

/** Records, from each key event, the time to the next change inside a menu's list. */
async function watchMenuLists(page: Page): Promise<void> {
  await page.evaluate(() => {
    const bench = { times: [] as number[], pending: null as number | null };
    window.menuBench = bench;
    window.addEventListener('keydown', (event) => (bench.pending = event.timeStamp), true);
    new MutationObserver((mutations) => {
      if (bench.pending === null) return;
      const inList = mutations.some((mutation) => {
        const target = mutation.target instanceof Element ? mutation.target : mutation.target.parentElement;
        return target?.closest('[role="listbox"]') != null || [...mutation.addedNodes].some((node) => node instanceof Element && node.querySelector('[role="listbox"]') !== null);
      });
      if (!inList) return;
      bench.times.push(performance.now() - bench.pending);
      bench.pending = null;
    }).observe(document.body, { subtree: true, childList: true, characterData: true, attributes: true, attributeFilter: ['aria-selected'] });
  });
}

/** Types each query after an empty composer, one key at a time, and gives the times recorded. */
async function typeQueries(page: Page, queries: readonly string[]): Promise<{ times: number[]; keys: number }> {
  await page.evaluate(() => window.menuBench?.times.splice(0));
  let keys = 0;
  for (let round = 0; round < ROUNDS; round += 1) {
    for (const query of queries) {
      for (const key of query) {
        await page.keyboard.type(key);
        keys += 1;
      }
      await page.keyboard.press('Escape');
      await page.keyboard.press('Control+a');
      await page.keyboard.press('Backspace');
      await page.evaluate(() => {
        if (window.menuBench) window.menuBench.pending = null;
      });
    }
  }
  return { times: await page.evaluate(() => [...(window.menuBench?.times ?? [])]), keys };
}

await withBuiltClient('quarlent-composer-menus-bench-', async (world) => {
  let firstProject = '';
  for (let index = 0; index < PROJECTS; index += 1) {
    const project = world.api.projects.add({ organizationId: world.organizationId, name: `Project ${String(index)}` });
    if (index === 0) firstProject = project.id;
    for (let number = 0; number < DOCUMENTS_PER_PROJECT; number += 1) {
      world.api.documents.add({ projectId: project.id, path: `folder-${String(index)}/report-${String(number)}.md` });
    }
  }
  const context = await world.signedInContext();
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}/chat/new?project=${firstProject}`);
  await page.locator(INPUT).click();
  // The first "@" loads the menus' code and the whole catalogue; the times are of the menus at work.
  // The catalogue arrives whole, so one document shown means all are there.
  await page.keyboard.type(`@report-${String(DOCUMENTS_PER_PROJECT - 1)}`);
  await page
    .getByRole('listbox', { name: 'Search resources' })
    .getByRole('option')
    .filter({ hasText: `report-${String(DOCUMENTS_PER_PROJECT - 1)}.md` })
    .first()
    .waitFor({ timeout: 60_000 });
  await page.keyboard.press('Escape');
  await page.keyboard.press('Control+a');
  await page.keyboard.press('Backspace');
  await watchMenuLists(page);

  console.log(`catalogue: ${String(PROJECTS)} projects of ${String(DOCUMENTS_PER_PROJECT)} documents`);
  for (const [menu, queries] of [
    ['"@" menu', MENTION_QUERIES],
    ['"/" menu', COMMAND_QUERIES],
  ] as const) {
    const { times, keys } = await typeQueries(page, queries);
    console.log(
      `${menu}, key to updated list (${String(times.length)} list changes of ${String(keys)} keys): median ${format(percentile(times, 0.5))}, ` +
        `95th percentile ${format(percentile(times, 0.95))}, max ${format(Math.max(...times))} (goal 95th percentile within 30 ms)`,
    );
  }
  await context.close();
});
