// A run that fails after streaming, in a chat without a project, in Chromium against the fake
// server: the failed turn keeps the words it streamed and says why it failed, the banner above the
// composer offers Retry, which replaces the failed attempt (the question shows once, the new reply
// takes the failed one's place); a reload shows the failed turn as the transcript keeps it.
// Screenshots of the failed turn at two window sizes in both themes, before and after a reload, go
// to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const QUESTION = 'Compare it with the bank statement.';
const PARTIAL = 'Reading the statement: 38 deposits and 41 withdrawals so far,';
const REASON = 'The bank statement service stopped answering while the agent read page 3.';
const REPLY = 'The bank statement and the ledger agree on every entry except two vendor payments booked twice.';
const SECOND_QUESTION = 'Which vendor payments were booked twice?';
const SECOND_PARTIAL = 'Looking at the March payments to Acme Supplies and';
const TURN_ERROR = '[data-testid="chat-turn-error"]';
const RUN_FAILED_TEXT = 'The agent stopped before completing your request.';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-failed-run-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`failed run screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** The shown user messages (without their send time) and replies, in order, as their text reads. */
function shownTurns(page: Page): Promise<string[]> {
  return page.locator('[data-slot="user-message"], [data-slot="assistant-message"]').evaluateAll((nodes) =>
    nodes.map((node) => {
      const copy = node.cloneNode(true) as Element;
      for (const time of copy.querySelectorAll('time')) time.remove();
      const role = node.getAttribute('data-slot') === 'user-message' ? 'user' : 'agent';
      return `${role}: ${copy.textContent.replace(/\s+/g, ' ').trim()}`;
    }),
  );
}

/** The id of the last reply the thread shows: the live turn's own until the stored one takes its place. */
function lastReplyId(page: Page): Promise<string | null> {
  return page.locator('[data-slot="assistant-message"]').last().getAttribute('data-message-id');
}

/** The stored messages of the chat on the server, as role and text. */
function storedMessages(chatId: string) {
  return (world.api.chats.chats.get(chatId)?.messages ?? []).map((message) => ({ role: message.role, content: message.content, failure: message.failure }));
}

/** The failed turn as the thread shows it once the run's result is read: the stored reply in the live one's place. */
async function waitForStoredFailure(page: Page, chatId: string): Promise<void> {
  await expect.poll(() => world.api.chats.chats.get(chatId)?.messages.at(-1)?.failure).toBe(REASON);
  const storedId = world.api.chats.chats.get(chatId)?.messages.at(-1)?.id;
  await expect.poll(() => lastReplyId(page)).toBe(storedId);
}

/** Counts, from now on, the most user messages with the text the thread showed at once. */
async function watchMostShown(page: Page, text: string): Promise<() => Promise<number>> {
  await page.evaluate((wanted) => {
    const count = () =>
      [...document.querySelectorAll('[data-slot="user-message"]')].filter((node) => node.textContent.includes(wanted)).length;
    const state = { most: count() };
    Object.assign(window, { __mostShown: state });
    new MutationObserver(() => {
      state.most = Math.max(state.most, count());
    }).observe(document.body, { childList: true, subtree: true, characterData: true });
  }, text);
  return () => page.evaluate(() => (window as unknown as { __mostShown: { most: number } }).__mostShown.most);
}

describe('a run that fails after streaming, in a chat without a project', () => {
  it(
    'keeps the streamed words with the reason and offers Retry, which replaces the failed attempt; a reload shows the failed turn',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = addLedgerChat(world, organizationId);
      world.api.agent.nextTurns.push({ reply: PARTIAL, pauseMs: 60, failure: { message: REASON } });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();

      await sendFromComposer(page, QUESTION);
      const banner = page.locator(TURN_ERROR);
      await banner.waitFor();
      await waitForStoredFailure(page, chat.id);
      // The turn keeps what it streamed and says why it failed; the banner says the run gave no code, with Retry.
      const failedTurn = page.locator('[data-slot="assistant-message"]').last();
      expect(await failedTurn.getAttribute('data-status')).toBe('incomplete');
      expect(await failedTurn.textContent()).toContain(PARTIAL);
      expect(await failedTurn.textContent()).toContain(REASON);
      expect(await failedTurn.textContent()).toContain('Failed after');
      expect(await banner.textContent()).toContain(RUN_FAILED_TEXT);
      expect(await shownTurns(page)).toEqual([
        'user: Open the ledger for March.',
        `agent: ${LEDGER_CHAT_REPLY}`,
        `user: ${QUESTION}`,
        expect.stringContaining(PARTIAL),
      ]);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      // Retry replaces the failed attempt: the server is told which run it repeats, the question
      // never shows twice, and the new reply takes the failed one's place.
      const failedRun = [...world.api.agentRuns.runs.values()].find((run) => run.chatId === chat.id);
      expect(failedRun?.status).toBe('failed');
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 60 });
      const mostShown = await watchMostShown(page, QUESTION);
      await banner.getByRole('button', { name: 'Retry' }).click();
      await page.getByText(REPLY).waitFor();
      await banner.waitFor({ state: 'detached' });
      const starts = world.api.requestsTo(`/chats/${chat.id}/agent-runs`).map((request) => JSON.parse(request.body) as Record<string, unknown>);
      expect(starts.map((body) => body.retryOfRunId)).toEqual([undefined, failedRun?.runId]);
      await expect.poll(() => storedMessages(chat.id).at(-1)?.content).toBe(REPLY);
      expect(storedMessages(chat.id)).toEqual([
        { role: 'user', content: 'Open the ledger for March.', failure: undefined },
        { role: 'assistant', content: LEDGER_CHAT_REPLY, failure: undefined },
        { role: 'user', content: QUESTION, failure: undefined },
        { role: 'assistant', content: REPLY, failure: undefined },
      ]);
      await expect.poll(() => lastReplyId(page)).not.toBe('__agent-turn-live__');
      expect(await shownTurns(page)).toEqual([
        'user: Open the ledger for March.',
        `agent: ${LEDGER_CHAT_REPLY}`,
        `user: ${QUESTION}`,
        expect.stringContaining(REPLY),
      ]);
      expect(await mostShown()).toBe(1);
      expect(await page.getByText(PARTIAL).count()).toBe(0);

      // Another question fails after streaming; a reload shows it failed, as the transcript keeps it.
      world.api.agent.nextTurns.push({ reply: SECOND_PARTIAL, pauseMs: 60, failure: { message: REASON } });
      await sendFromComposer(page, SECOND_QUESTION);
      await banner.waitFor();
      await waitForStoredFailure(page, chat.id);
      await page.reload();
      await page.getByText(REPLY).waitFor();
      await page.getByText(REASON).waitFor();
      const reloadedFailure = page.locator('[data-slot="assistant-message"]').last();
      expect(await reloadedFailure.getAttribute('data-status')).toBe('incomplete');
      expect(await reloadedFailure.textContent()).toContain(SECOND_PARTIAL);
      expect(await reloadedFailure.textContent()).toContain('Failed after');
      expect(await shownTurns(page)).toEqual([
        'user: Open the ledger for March.',
        `agent: ${LEDGER_CHAT_REPLY}`,
        `user: ${QUESTION}`,
        expect.stringContaining(REPLY),
        `user: ${SECOND_QUESTION}`,
        expect.stringContaining(SECOND_PARTIAL),
      ]);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'shows the failed turn right at two window sizes in both themes, before and after a reload',
    async () => {
      for (const { colorScheme, viewport } of SCREENSHOT_LOOKS) {
        const { page, organizationId } = await signedInOwnerPage(world, { colorScheme, viewport });
        const chat = addLedgerChat(world, organizationId);
        world.api.agent.nextTurns.push({ reply: PARTIAL, pauseMs: 30, failure: { message: REASON } });
        await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
        await page.getByText(LEDGER_CHAT_REPLY).waitFor();
        await sendFromComposer(page, QUESTION);
        await page.locator(TURN_ERROR).waitFor();
        await waitForStoredFailure(page, chat.id);
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        const look = `${colorScheme}-${String(viewport.width)}x${String(viewport.height)}`;
        await page.screenshot({ path: join(screenshotDir, `failed-run-${look}.png`) });
        await page.reload();
        await page.getByText(REASON).waitFor();
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        await page.screenshot({ path: join(screenshotDir, `failed-run-reloaded-${look}.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
