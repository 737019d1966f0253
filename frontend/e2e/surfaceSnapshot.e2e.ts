// The surface snapshot page in Chromium: an HTML document shows inside the isolated preview frame,
// never in the page's own document, and the frame's content cannot reach the page. A screenshot at
// a large laptop window in the light theme goes to QUARLENT_SCREENSHOT_DIR, or to a new temporary
// folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const PLAN_HTML = [
  '<main style="padding: 32px; max-width: 760px">',
  '<h1 id="plan-heading">Quarterly close plan</h1>',
  '<p>Reconcile the bank statement with the ledger, then review the two vendor payments booked twice.</p>',
  '<ol><li>Match the statement lines</li><li>Flag the duplicates</li><li>Post the corrections</li></ol>',
  '<script>parent.document.body.dataset.leaked = "yes"</script>',
  '</main>',
].join('');

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-snapshot-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`surface snapshot screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

it(
  'shows an HTML document only inside its isolated frame',
  async () => {
    const { context, page } = await world.newPage({ colorScheme: 'light' });
    try {
      await page.setViewportSize({ width: 1440, height: 900 });
      await page.addInitScript((html) => {
        Reflect.set(window, '__quarlentSnapshot', { renderer: 'html-document', props: { html, title: 'Quarterly close plan' } });
      }, PLAN_HTML);
      await page.goto(`${world.pageOrigin}/__surface_snapshot`);
      const frame = page.frameLocator('main[data-snapshot-root] iframe[title="Quarterly close plan"]');
      await frame.getByRole('heading', { name: 'Quarterly close plan' }).waitFor({ timeout: 30_000 });
      expect(await page.locator('#plan-heading').count()).toBe(0);
      expect(await page.evaluate(() => document.body.dataset.leaked ?? null)).toBeNull();
      // The frame's document is not the page's origin: the page cannot read into it.
      expect(await page.evaluate(() => {
        try {
          return document.querySelector('iframe')?.contentDocument?.body.innerHTML ?? null;
        } catch {
          return null;
        }
      })).toBeNull();
      // The frame holds the document's own HTML, drawn without scripts: the page around it is checked.
      expect(await seriousAccessibilityViolations(page, { exclude: ['main[data-snapshot-root] iframe'] })).toEqual([]);
      await page.screenshot({ path: join(screenshotDir, 'surface-snapshot-html-document-light-1440x900.png') });
    } finally {
      await context.close();
    }
  },
  WALK_TIMEOUT_MS,
);
