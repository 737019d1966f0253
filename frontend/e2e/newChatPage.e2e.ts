// The new chat in Chromium against the fake server's scripted agent: a message typed on
// "/chat/new" and sent with Enter opens "/chats/<id>" with the message at once and the reply
// streaming; a reload mid-stream starts nothing new and the reply completes; a draft survives a
// reload; a message over the length limit cannot be sent; the project chooser's creation dialog
// gives the focus back to the chooser as it closes, and when its code cannot be loaded a toast says
// so while the composer's row stays as it was. Screenshots of the page at two window sizes in both
// themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const INPUT = '[data-testid="new-chat-composer-input"]';
const SUBMIT = '[data-testid="new-chat-composer-submit"]';
const REPLY =
  'The bank statement and the ledger agree on every entry except three: two vendor payments booked twice and one transfer still in transit at month end.';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-new-chat-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`new chat screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A signed-in owner whose organization has one project. */
async function signedInPage(options?: SignedInPageOptions): Promise<Page> {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  world.api.projects.add({ organizationId, name: 'Bank reconciliation' });
  return page;
}

const chatIdOf = (page: Page) => /^\/chats\/([^/]+)$/.exec(new URL(page.url()).pathname)?.[1] ?? null;

describe('the new chat page', () => {
  it(
    'sends the first message with Enter, opens the chat with the streamed reply, and a reload mid-stream starts nothing new',
    async () => {
      const page = await signedInPage();
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 250 });
      const startsBefore = world.api.agentRuns.startKeys.length;
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByTestId('new-chat-page').waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.locator(INPUT).click();
      await page.keyboard.type('Compare the ledger with the bank statement.');
      await page.keyboard.press('Enter');

      await expect.poll(() => chatIdOf(page), { timeout: 10_000 }).not.toBeNull();
      const chatId = chatIdOf(page) ?? '';
      await page.getByText('Compare the ledger with the bank statement.').first().waitFor();
      // Part of the reply shows while the server has not stored it yet.
      await page.getByText('The bank statement', { exact: false }).first().waitFor({ timeout: 10_000 });
      expect(world.api.chats.chats.get(chatId)?.messages.filter((message) => message.role === 'assistant')).toHaveLength(0);

      await page.reload();
      await page.getByText(REPLY).waitFor({ timeout: 30_000 });
      await expect.poll(() => page.getByText(REPLY).count()).toBe(1);
      const starts = world.api.agentRuns.startKeys.slice(startsBefore);
      expect(new Set(starts).size).toBe(1);
      expect(world.api.chats.chats.get(chatId)?.messages.filter((message) => message.role === 'user')).toHaveLength(1);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps a draft across a reload, and a message over the limit cannot be sent',
    async () => {
      const page = await signedInPage();
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.locator(INPUT).click();
      await page.keyboard.type('Draft for the audit');
      await page.reload();
      await expect.poll(() => page.locator(INPUT).textContent(), { timeout: 10_000 }).toBe('Draft for the audit');

      // 20,001 characters: the warning shows, Enter does nothing and the button is off.
      await page.locator(INPUT).click();
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.insertText('x'.repeat(20_001));
      await page.getByText('20,001', { exact: false }).waitFor();
      expect(await page.locator(SUBMIT).isDisabled()).toBe(true);
      await page.keyboard.press('Enter');
      await page.waitForTimeout(300);
      expect(new URL(page.url()).pathname).toBe('/chat/new');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'makes the selection bold on Ctrl+B in the composer, where the sidebar keeps its place',
    async () => {
      const page = await signedInPage();
      await page.goto(`${world.pageOrigin}/chat/new`);
      const sidebarMode = () => page.getByTestId('sidebar').getAttribute('data-mode');
      const modeBefore = await sidebarMode();
      await page.locator(INPUT).click();
      await page.keyboard.type('Flag the fees');
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.press('ControlOrMeta+B');
      await expect.poll(() => page.locator(`${INPUT} strong`).textContent()).toBe('Flag the fees');
      expect(await sidebarMode()).toBe(modeBefore);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps text typed while the chat is created in the chat’s composer',
    async () => {
      const page = await signedInPage();
      world.api.agent.nextTurns.push({ reply: 'Three entries differ.', pauseMs: 5 });
      const creation = world.api.holdNext('POST', '/chats');
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.locator(INPUT).click();
      await page.keyboard.type('Close March');
      await page.keyboard.press('Enter');
      await creation.arrived;
      await page.keyboard.type('Then April');
      await expect.poll(() => page.locator(INPUT).textContent()).toBe('Then April');
      creation.release();

      await expect.poll(() => chatIdOf(page), { timeout: 10_000 }).not.toBeNull();
      await page.getByText('Three entries differ.').waitFor({ timeout: 10_000 });
      const chatInput = page.locator('[data-testid="chat-composer-input"]');
      await expect.poll(() => chatInput.textContent(), { timeout: 10_000 }).toBe('Then April');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'opens the project creation dialog once its code is in, says so when it cannot be, and gives the focus back as it closes',
    async () => {
      const page = await signedInPage();
      const dialogCode = /\/assets\/CreateProjectDialog-[\w-]+\.js$/;
      await page.route(dialogCode, (route) => route.abort());
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByTestId('new-chat-page').waitFor();
      await page.getByTestId('choose-project-chip').click();
      await page.getByTestId('choose-project-create').click();
      await page.getByText('This part of the page could not be loaded').waitFor();
      expect(await page.getByTestId('on-demand-load-failed').count()).toBe(0);
      expect(await page.getByRole('dialog', { name: 'New project' }).count()).toBe(0);
      await page.locator(INPUT).click();
      await page.keyboard.type('Still here');
      await expect.poll(() => page.locator(INPUT).textContent()).toBe('Still here');

      // The next try loads the code; closing the dialog gives the chooser the focus.
      await page.unroute(dialogCode);
      await page.getByTestId('choose-project-chip').click();
      await page.getByTestId('choose-project-create').click();
      const dialog = page.getByRole('dialog', { name: 'New project' });
      await dialog.waitFor();
      await dialog.getByRole('button', { name: 'Close new project' }).click();
      await dialog.waitFor({ state: 'detached' });
      await expect.poll(() => page.evaluate(() => document.activeElement?.id)).toBe('choose-project-chip');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right at two window sizes in both themes',
    async () => {
      for (const colorScheme of ['light', 'dark'] as const) {
        for (const viewport of [
          { width: 1440, height: 900 },
          { width: 1024, height: 640 },
        ]) {
          const page = await signedInPage({ colorScheme, viewport });
          await page.goto(`${world.pageOrigin}/chat/new`);
          await page.getByTestId('new-chat-page').waitFor();
          await page.locator(INPUT).focus();
          await page.evaluate(() => document.fonts.ready.then(() => undefined));
          await page.screenshot({ path: join(screenshotDir, `new-chat-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
          if (colorScheme === 'light' && viewport.width === 1440) {
            await page.getByTestId('choose-project-chip').click();
            await page.getByTestId('choose-project-popover').waitFor();
            await page.screenshot({ path: join(screenshotDir, 'new-chat-project-chooser.png') });
            await page.getByTestId('choose-project-create').click();
            await page.getByRole('dialog', { name: 'New project' }).waitFor();
            await page.screenshot({ path: join(screenshotDir, 'new-chat-project-create-dialog.png') });
          }
          await page.context().close();
        }
      }
    },
    WALK_TIMEOUT_MS,
  );
});
