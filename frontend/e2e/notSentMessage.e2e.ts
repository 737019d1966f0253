// A message whose start fails, in Chromium against the fake server: refused every time, it fails
// once and stays in the thread as not sent with "Retry", and nothing sends it again by itself, not
// even after a reload; once the server is back, Retry starts one run under the same key (in a chat
// of its own and in a project's chat). A brief
// fault of a server that did take the message ends with the reply and no failure left on the page.
// Screenshots of the not-sent face at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const NOT_SENT = '[data-testid="chat-not-sent"]';
const MESSAGE = 'Compare it with the bank statement.';
const REPLY = 'The bank statement and the ledger agree on every entry except two vendor payments booked twice.';
/**
 * Longer than the pauses of any retry the page could still have planned (the attach rounds wait
 * 5 s at most): a request that has not come by then never comes by itself.
 */
const QUIET_MS = 8_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-not-sent-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`not-sent message screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const signedInPage = (options?: SignedInPageOptions) => signedInOwnerPage(world, options);

const ledgerChat = (organizationId: string, projectId: string | null = null) => addLedgerChat(world, organizationId, projectId);
const send = sendFromComposer;

/** Every agent-run request of the chat that the server received: starts, recovers, active-run reads. */
function runRequests(chatId: string) {
  const starts = world.api.requestsTo(`/chats/${chatId}/agent-runs`);
  return {
    starts: starts.length,
    keys: new Set(starts.map((request) => request.idempotencyKey)),
    recovers: world.api.requestsTo(`/chats/${chatId}/agent-runs/recover`).length,
    active: world.api.requestsTo(`/chats/${chatId}/agent-runs/active`).length,
  };
}

function runsOf(chatId: string): number {
  return [...world.api.agentRuns.runs.values()].filter((run) => run.chatId === chatId).length;
}

/** Waits until the counts have not moved for a whole quiet period, and answers them. */
async function settledRequests(chatId: string) {
  let before = JSON.stringify({ ...runRequests(chatId), keys: [...runRequests(chatId).keys] });
  for (;;) {
    await new Promise((resolve) => setTimeout(resolve, QUIET_MS));
    const now = JSON.stringify({ ...runRequests(chatId), keys: [...runRequests(chatId).keys] });
    if (now === before) return runRequests(chatId);
    before = now;
  }
}

function refuseStarts(chatId: string, times: number): void {
  world.api.refuseNext('POST', `/chats/${chatId}/agent-runs`, () => Response.json({ message: 'Internal error' }, { status: 500 }), times);
}

describe('a message whose start fails', () => {
  it(
    'refused ten times in a row: fails once with Retry, stays not sent with nothing resent, also after a reload; Retry starts one run',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      refuseStarts(chat.id, 10);
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 60 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();

      await send(page, MESSAGE);
      const notSent = page.locator(NOT_SENT);
      await notSent.waitFor();
      expect(await notSent.textContent()).toContain('This message was not sent.');
      expect(await notSent.textContent()).toContain('The agent run could not be accepted');
      const afterFailure = await settledRequests(chat.id);
      // The start's two attempts and nothing after them.
      expect(afterFailure.starts).toBe(2);
      expect(afterFailure.keys.size).toBe(1);
      expect(await page.locator(NOT_SENT).count()).toBe(1);
      expect(await page.getByTestId('chat-turn-error').count()).toBe(0);
      expect(await page.getByText(MESSAGE).count()).toBe(1);

      await page.reload();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      await notSent.waitFor();
      expect(await page.getByText(MESSAGE).count()).toBe(1);
      const afterReload = await settledRequests(chat.id);
      expect(afterReload.starts).toBe(2);
      // The reload's attach asked what the server holds under the key, and sent nothing.
      expect(afterReload.recovers).toBeGreaterThan(afterFailure.recovers);
      expect(await notSent.textContent()).toContain('The agent run could not be accepted');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      expect(world.api.stopRefusing('POST', `/chats/${chat.id}/agent-runs`)).toBe(8);
      await page.getByTestId('chat-not-sent-retry-button').click();
      await page.getByText(REPLY).waitFor({ timeout: 20_000 });
      await notSent.waitFor({ state: 'detached' });
      await expect.poll(() => runsOf(chat.id)).toBe(1);
      const afterRetry = runRequests(chat.id);
      expect(afterRetry.starts).toBe(3);
      expect(afterRetry.keys.size).toBe(1);
      await expect.poll(() => page.getByText(MESSAGE).count()).toBe(1);
      expect(await page.getByTestId('chat-turn-error').count()).toBe(0);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'in a project chat: stays not sent with Retry across a reload, with nothing resent, and Retry brings the reply',
    async () => {
      const { page, organizationId } = await signedInPage();
      const project = world.api.projects.add({ organizationId, name: 'Bank reconciliation', appearance: { type: 'icon', value: 'bank', color: 'blue' } });
      const chat = ledgerChat(organizationId, project.id);
      refuseStarts(chat.id, 10);
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 60 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByTestId('project-chat-workspace').waitFor();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();

      await send(page, MESSAGE);
      const notSent = page.locator(NOT_SENT);
      await notSent.waitFor();
      expect((await settledRequests(chat.id)).starts).toBe(2);
      expect(await page.getByTestId('chat-turn-error').count()).toBe(0);
      await page.reload();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      await notSent.waitFor();
      expect(await page.getByText(MESSAGE).count()).toBe(1);
      expect((await settledRequests(chat.id)).starts).toBe(2);

      world.api.stopRefusing('POST', `/chats/${chat.id}/agent-runs`);
      await page.getByTestId('chat-not-sent-retry-button').click();
      await page.getByText(REPLY).waitFor({ timeout: 20_000 });
      await notSent.waitFor({ state: 'detached' });
      expect(runRequests(chat.id).keys.size).toBe(1);
      await expect.poll(() => page.getByText(MESSAGE).count()).toBe(1);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'after a brief fault of a server that took it (a 409, then an unusable answer) ends with the reply and no failure left',
    async () => {
      const { page, organizationId } = await signedInPage();
      const chat = ledgerChat(organizationId);
      world.api.agentRuns.failNextStarts('accepted-conflict');
      world.api.refuseNext('POST', `/chats/${chat.id}/agent-runs/recover`, () => Response.json({ accepted: true }));
      world.api.agent.nextTurns.push({ reply: REPLY, pauseMs: 60 });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();

      await send(page, MESSAGE);
      await page.getByText(REPLY).waitFor({ timeout: 20_000 });
      await expect.poll(() => world.api.chats.chats.get(chat.id)?.messages.some((message) => message.content === REPLY)).toBe(true);
      const settled = await settledRequests(chat.id);
      expect(settled.starts).toBe(1);
      expect(runsOf(chat.id)).toBe(1);
      expect(await page.locator(NOT_SENT).count()).toBe(0);
      expect(await page.getByTestId('chat-turn-error').count()).toBe(0);
      expect(await page.getByText(MESSAGE).count()).toBe(1);
      expect(await page.getByText(REPLY).count()).toBe(1);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'shows the not-sent face right at two window sizes in both themes',
    async () => {
      for (const { colorScheme, viewport } of SCREENSHOT_LOOKS) {
        const { page, organizationId } = await signedInPage({ colorScheme, viewport });
        const chat = ledgerChat(organizationId);
        refuseStarts(chat.id, 2);
        await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
        await page.getByText(LEDGER_CHAT_REPLY).waitFor();
        await send(page, MESSAGE);
        await page.locator(NOT_SENT).waitFor();
        await page.reload();
        await page.locator(NOT_SENT).waitFor();
        await page.getByTestId('chat-not-sent-retry-button').focus();
        await page.evaluate(() => document.fonts.ready.then(() => undefined));
        await page.screenshot({ path: join(screenshotDir, `not-sent-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
