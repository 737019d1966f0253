// The composer's menus and formatting toolbar in Chromium against the fake server, on a new chat in
// a project: "@rep" offers the project's report and leaves its chip; Bold on a selected word sends
// it between "**"; "/pl" leaves the Plan chip; a prompt's variable is asked in its form; "/skills"
// opens the skills settings. Screenshots of both menus and the toolbar at two window sizes in both
// themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const INPUT = '[data-testid="new-chat-composer-input"]';
const CHIP = `${INPUT} [data-slot="composer-token"]`;
const TOOLBAR = '[data-testid="composer-formatting-toolbar"]';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-composer-menus-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`composer menu screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A new chat in the project "Bank reconciliation", which holds a report, with the composer focused. */
async function newChatInProject(look?: SignedInPageOptions): Promise<Page> {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  const project = world.api.projects.add({ organizationId, name: 'Bank reconciliation' });
  world.api.documents.add({ projectId: project.id, path: 'reports/q3-summary.md' });
  world.api.documents.add({ projectId: project.id, path: 'statements/jan.csv' });
  world.api.composerCatalogs.userPrompts = [{ id: 'u1', name: 'invoice-chase', description: 'Chase an unpaid invoice', body: 'Chase {{customer-name|Who is it for?}} today.' }];
  await page.goto(`${world.pageOrigin}/chat/new?project=${project.id}`);
  await page.getByTestId('new-chat-page').waitFor();
  await page.locator(INPUT).click();
  return page;
}

const menuOptions = (page: Page, name: string) => page.getByRole('listbox', { name }).getByRole('option');

/** Types `text` and selects its last `count` characters with the keyboard. */
async function typeAndSelectEnd(page: Page, text: string, count: number): Promise<void> {
  await page.keyboard.type(text);
  for (let step = 0; step < count; step += 1) await page.keyboard.press('Shift+ArrowLeft');
  await page.locator(TOOLBAR).waitFor();
}

const focusIsIn = (page: Page, selector: string) => page.evaluate((within) => document.querySelector(within)?.contains(document.activeElement) ?? false, selector);

describe('the composer menus and toolbar', () => {
  it(
    'turns "@rep" and a report into a chip',
    async () => {
      const page = await newChatInProject();
      await page.keyboard.type('Summarise @rep');
      const options = menuOptions(page, 'Search resources');
      await expect.poll(() => options.allTextContents()).toEqual([expect.stringContaining('q3-summary.md')]);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.keyboard.press('Enter');
      await expect.poll(() => page.locator(CHIP).allTextContents()).toEqual([expect.stringContaining('q3-summary')]);
      expect(await page.getByRole('listbox', { name: 'Search resources' }).count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'sends a word made bold from the toolbar between "**", and Alt+F10 and Escape move the focus to the toolbar and back',
    async () => {
      const page = await newChatInProject();
      await typeAndSelectEnd(page, 'Close the month', 'month'.length);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await page.keyboard.press('Alt+F10');
      await expect.poll(() => focusIsIn(page, TOOLBAR)).toBe(true);
      await page.keyboard.press('Escape');
      await page.locator(TOOLBAR).waitFor({ state: 'detached' });
      await expect.poll(() => focusIsIn(page, INPUT)).toBe(true);
      // Hidden by Escape, the toolbar stays away while the same words stay selected.
      await page.keyboard.press('Shift+ArrowLeft');
      await page.keyboard.press('Shift+ArrowRight');
      expect(await page.locator(TOOLBAR).count()).toBe(0);

      await page.keyboard.press('End');
      // The editor learns of the collapsed selection on its next update: two frames later it has,
      // and the toolbar may show again for the next selection.
      await expect.poll(() => page.evaluate(() => window.getSelection()?.isCollapsed ?? false)).toBe(true);
      await page.evaluate(() => new Promise((resolve) => requestAnimationFrame(() => requestAnimationFrame(resolve))));
      for (let step = 0; step < 'month'.length; step += 1) await page.keyboard.press('Shift+ArrowLeft');
      await page.locator(TOOLBAR).getByRole('button', { name: 'Bold' }).click();
      await expect.poll(() => page.locator(`${INPUT} .font-semibold`).allTextContents()).toEqual(['month']);
      expect(await focusIsIn(page, INPUT)).toBe(true);
      expect(await page.evaluate(() => window.getSelection()?.toString())).toBe('month');

      const starts: string[] = [];
      const listen = (_chatId: string, body: string) => starts.push(body);
      world.api.agentRuns.startListeners.add(listen);
      try {
        await page.keyboard.press('End');
        await page.keyboard.press('Enter');
        await expect.poll(() => starts.map((body) => (JSON.parse(body) as { content?: unknown }).content)).toEqual(['Close the **month**']);
      } finally {
        world.api.agentRuns.startListeners.delete(listen);
      }
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'leaves the Plan chip for "/pl", fills a prompt variable in its form, and opens the skills settings for "/skills"',
    async () => {
      const page = await newChatInProject();
      await page.keyboard.type('/pl');
      const commands = menuOptions(page, 'Chat actions');
      await expect.poll(async () => (await commands.allTextContents())[0]).toContain('/plan');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.keyboard.press('Enter');
      await expect.poll(() => page.locator(CHIP).allTextContents()).toEqual([expect.stringContaining('Plan')]);

      await page.keyboard.press('Control+a');
      await page.keyboard.press('Backspace');
      await page.keyboard.type('/invoice');
      await expect.poll(() => commands.allTextContents()).toEqual([expect.stringContaining('/invoice-chase')]);
      await page.keyboard.press('Enter');
      const form = page.getByTestId('prompt-variables-form');
      await form.waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await form.getByLabel('customer name').fill('Acme');
      await page.keyboard.press('Enter');
      await form.waitFor({ state: 'detached' });
      await expect.poll(() => page.locator(INPUT).textContent()).toBe('Chase Acme today.');

      await page.keyboard.press('Control+a');
      await page.keyboard.press('Backspace');
      await page.keyboard.type('/skills');
      await expect.poll(async () => (await commands.allTextContents())[0]).toContain('/skills');
      await page.keyboard.press('Enter');
      await expect.poll(() => new URL(page.url()).pathname).toBe('/settings/skills');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right at two window sizes in both themes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const page = await newChatInProject(look);
        const name = (what: string) => join(screenshotDir, `composer-${what}-${look.colorScheme}-${String(look.viewport.width)}.png`);
        await page.keyboard.type('/');
        await menuOptions(page, 'Chat actions').first().waitFor();
        await page.screenshot({ path: name('slash-menu') });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Backspace');
        await page.keyboard.type('@');
        await menuOptions(page, 'Search resources').first().waitFor();
        await page.screenshot({ path: name('mention-menu') });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Backspace');
        await typeAndSelectEnd(page, 'Close the month', 'month'.length);
        await page.screenshot({ path: name('toolbar') });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS * 2,
  );
});
