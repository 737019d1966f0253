// The message queue in Chromium against the fake server, with two pages on one chat: messages sent
// while the agent works are queued above the composer in both pages; deleting one in a page
// removes it from the other; "Edit" takes a message back into the composer with its model; acting
// on a version another page already changed names the server's status. Screenshots of the queue at
// two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const PANEL = '[data-testid="message-queue-panel"]';
const ROW = '[data-testid="message-queue-row"]';
// A reply slow enough that the run works through the whole walk.
const LONG_REPLY = Array.from({ length: 120 }, (_, index) => `word${String(index)}`).join(' ');

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-message-queue-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`message queue screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** Waits until the queue's text has taken the page's text colour of the new theme (its transition ended). */
async function settledColors(page: Page): Promise<void> {
  await page.waitForFunction((selector) => {
    const text = document.querySelector(selector);
    const settled = text !== null && getComputedStyle(text).color === getComputedStyle(document.body).color;
    return settled && document.getAnimations().every((animation) => animation.playState !== 'running' || animation.effect?.getTiming().iterations === Infinity);
  }, `${ROW} p[title]`);
}

const rowTexts = (page: Page) => page.locator(`${ROW} p[title]`).allTextContents();

describe('the message queue', () => {
  it(
    'queues messages sent while the agent works in every page, deletes, takes one back with its model and names a stale version',
    async () => {
      const organization = world.api.addOrganization({ name: 'Northwind Finance' });
      const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace' });
      world.api.auth.addMember(organization.id, user.id, 'owner');
      const token = world.api.startSession(user.id, organization.id);
      const chat = addLedgerChat(world, organization.id);
      world.api.agent.nextTurns.push({ reply: LONG_REPLY, pauseMs: 1_000 });

      const first = await openSignedInPage(world, token, `/chats/${chat.id}`);
      await first.getByText(LEDGER_CHAT_REPLY).waitFor();
      const second = await first.context().newPage();
      await second.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await second.getByText(LEDGER_CHAT_REPLY).waitFor();

      await sendFromComposer(first, 'Reconcile the vendor payments.');
      await first.getByText('word1 ').first().waitFor({ timeout: 20_000 });
      for (const text of ['Flag the duplicates too.', 'Then draft the summary.', 'And export it as CSV.']) await sendFromComposer(first, text);
      const queued = ['Flag the duplicates too.', 'Then draft the summary.', 'And export it as CSV.'];
      await expect.poll(() => rowTexts(first)).toEqual(queued);
      await expect.poll(() => rowTexts(second)).toEqual(queued);
      expect(await first.locator(ROW).first().textContent()).toContain('Next');

      for (const look of SCREENSHOT_LOOKS) {
        await first.setViewportSize(look.viewport);
        await first.emulateMedia({ colorScheme: look.colorScheme });
        await first.locator(PANEL).scrollIntoViewIfNeeded();
        await settledColors(first);
        await first.screenshot({ path: join(screenshotDir, `queue-${look.colorScheme}-${String(look.viewport.width)}.png`) });
      }
      expect(await seriousAccessibilityViolations(first)).toEqual([]);

      await second.getByRole('button', { name: 'Delete queued message 3' }).click();
      await expect.poll(() => rowTexts(first)).toEqual(queued.slice(0, 2));

      // Taking the first message back: its text returns to the composer and its model is restored.
      const [taken] = world.api.messageQueues.queueOf(chat.id).items;
      if (!taken) throw new Error('nothing queued');
      taken.snapshot.modelId = 'model-fast';
      await first.getByRole('button', { name: 'Options for queued message 1' }).click();
      await first.getByRole('menuitem', { name: 'Edit queued message 1' }).click();
      await expect.poll(() => first.locator('[data-testid="chat-composer-input"]').textContent()).toBe('Flag the duplicates too.');
      await expect.poll(() => world.api.chats.chats.get(chat.id)?.modelId).toBe('model-fast');
      await expect.poll(() => rowTexts(second)).toEqual(['Then draft the summary.']);

      // The agent took the remaining message while this page still shows its old version.
      const remaining = world.api.messageQueues.queueOf(chat.id).items.find((item) => item.status === 'queued');
      if (!remaining) throw new Error('nothing left in the queue');
      Object.assign(remaining, { status: 'consumed', version: remaining.version + 1 });
      await second.getByRole('button', { name: 'Delete queued message 1' }).click();
      await expect.poll(() => second.getByTestId('message-queue-action-error').textContent()).toBe('This message is already consumed in the canonical queue.');
      await first.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
