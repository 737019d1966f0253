// The message queue in Chromium against the fake server, with two pages on one chat: messages sent
// while the agent works are queued above the composer in both pages; deleting one in a page
// removes it from the other; "Edit" takes a message back into the composer with its model; acting
// on a version another page already changed names the server's status. Taking a message back never
// loses it: an answer lost on the way puts the row's text into the composer, a conflict with another
// page stays in view once the queue is empty, and text typed while the claim was out stays, with
// the message held beside it. Screenshots of the queue, and of its error once it is empty, at two
// window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { SCREENSHOT_LOOKS, showLook } from './support/screenshotLooks';
import { openSignedInPage, signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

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

const COMPOSER = '[data-testid="chat-composer-input"]';
const ACTION_ERROR = '[data-testid="message-queue-action-error"]';
const CLAIM_PATH = '/chats/:chatId/agent-message-queue/:itemId/claim-edit';
const UNCONFIRMED =
  'The queue did not confirm taking the message back. Its text is back in the message box, but its model, settings and attachments were not restored.';
const gatewayPage = () => new Response('<html><body><h1>502 Bad Gateway</h1></body></html>', { status: 502, headers: { 'Content-Type': 'text/html' } });
const notJson = () => new Response('<html><body>OK</body></html>', { status: 200, headers: { 'Content-Type': 'text/html' } });

/** A member's chat whose run does not work, opened with these messages waiting in its queue. */
async function openIdleChat(texts: readonly string[]): Promise<{ page: Page; chatId: string }> {
  const { page, organizationId } = await signedInOwnerPage(world);
  const chat = addLedgerChat(world, organizationId);
  for (const text of texts) world.api.messageQueues.enqueue(chat.id, JSON.stringify({ content: text }));
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText(LEDGER_CHAT_REPLY).waitFor();
  await expect.poll(() => rowTexts(page)).toEqual(texts);
  return { page, chatId: chat.id };
}

async function editQueued(page: Page, position: number): Promise<void> {
  await page.getByRole('button', { name: `Options for queued message ${String(position)}` }).click();
  await page.getByRole('menuitem', { name: `Edit queued message ${String(position)}` }).click();
}

const composerText = (page: Page) => page.locator(COMPOSER).textContent();
const actionError = (page: Page) => page.locator(ACTION_ERROR).textContent();

/** Takes the first message back while the server takes it but its answer is lost; its text comes back with the note. */
async function editWithLostAnswer(page: Page, answer: () => Response, text: string): Promise<void> {
  world.api.messageQueues.loseNextAnswer(answer);
  await editQueued(page, 1);
  await expect.poll(() => composerText(page)).toBe(text);
  await expect.poll(() => actionError(page)).toBe(UNCONFIRMED);
}

describe('taking a queued message back never loses it', () => {
  it.each([
    ['a gateway page', gatewayPage],
    ['a success that is not JSON', notJson],
  ])(
    'puts the row’s text into the composer when the server took the message but its answer came as %s',
    async (_case, answer) => {
      const { page } = await openIdleChat(['Flag the duplicates too.', 'Then draft the summary.']);
      await editWithLostAnswer(page, answer, 'Flag the duplicates too.');
      await expect.poll(() => rowTexts(page)).toEqual(['Then draft the summary.']);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps the error in view once the last message left the queue, and saves screenshots of it',
    async () => {
      const { page } = await openIdleChat(['Flag the duplicates too.']);
      await editWithLostAnswer(page, gatewayPage, 'Flag the duplicates too.');
      expect(await page.locator(ROW).count()).toBe(0);

      // The keyboard reaches the notice's close button from the composer.
      await page.locator(COMPOSER).focus();
      await page.keyboard.press('Shift+Tab');
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Dismiss notice');
      for (const look of SCREENSHOT_LOOKS) {
        await showLook(page, look);
        await page.screenshot({ path: join(screenshotDir, `queue-error-empty-${look.colorScheme}-${String(look.viewport.width)}.png`) });
      }
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.keyboard.press('Enter');
      await expect.poll(() => page.locator('[data-testid="message-queue"]').count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'names the conflict when another page deleted the message while this page’s claim was out',
    async () => {
      const { page: first, chatId } = await openIdleChat(['Flag the duplicates too.']);
      const second = await first.context().newPage();
      await second.goto(`${world.pageOrigin}/chats/${chatId}`);
      await expect.poll(() => rowTexts(second)).toEqual(['Flag the duplicates too.']);

      const hold = world.api.holdNext('POST', CLAIM_PATH);
      await editQueued(first, 1);
      await hold.arrived;
      await second.getByRole('button', { name: 'Delete queued message 1' }).click();
      await expect.poll(() => second.locator(ROW).count()).toBe(0);
      hold.release();
      await expect.poll(() => actionError(first)).toBe('This message is already deleted in the canonical queue.');
      expect(await first.locator(ROW).count()).toBe(0);
      await first.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps what was typed while the claim was out, and holds the message beside it until the composer is free',
    async () => {
      const { page } = await openIdleChat(['Flag the duplicates too.']);
      const hold = world.api.holdNext('POST', CLAIM_PATH);
      await editQueued(page, 1);
      await hold.arrived;
      await page.locator(COMPOSER).click();
      await page.keyboard.type('A note of my own');
      hold.release();
      await expect.poll(() => actionError(page)).toBe('Send or clear the message you are writing before editing a queued message.');
      expect(await composerText(page)).toBe('A note of my own');
      const held = page.getByRole('region', { name: 'Message taken off the queue' });
      expect(await held.textContent()).toContain('Flag the duplicates too.');

      await page.locator(COMPOSER).click();
      await page.keyboard.press('ControlOrMeta+A');
      await page.keyboard.press('Backspace');
      await expect.poll(() => composerText(page)).toBe('');
      await held.getByRole('button', { name: 'Edit message' }).click();
      await expect.poll(() => composerText(page)).toBe('Flag the duplicates too.');
      await expect.poll(() => held.count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
