// The agent's questions in Chromium against the fake server: a chat whose last reply asks two
// questions docks them above the composer; the keyboard answers the first, free text the second,
// the answer goes out as a turn carrying its receipt, and the thread shows the compact receipt and
// the next reply's work steps. An answer whose send is still held when the page reloads comes back
// as "not sent" with Retry; every send of it, the retried one and the run client's own resend, carries
// the same key, and the transcript holds it once. When the dock's code cannot be loaded, its place
// says so and the chat stays usable. Screenshots of the dock at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const QUESTIONS = {
  version: 1,
  decisionRequestId: 'close-scope',
  questions: [
    {
      id: 'period',
      prompt: 'Which period should I reconcile?',
      options: [
        { id: 'march', label: 'March', description: 'The month that just closed' },
        { id: 'quarter', label: 'First quarter' },
      ],
      recommendedOptionId: 'march',
    },
    { id: 'notes', prompt: 'Anything I should leave out?', options: [{ id: 'nothing', label: 'Nothing' }], allowFreeText: true },
  ],
};
const ASKING = `Before I start, two questions.\n\n[AskUserQuestion]\n${JSON.stringify(QUESTIONS)}`;
const STEPS = [
  { title: 'Read the March ledger', status: 'completed' },
  { title: 'Match the bank lines', status: 'completed' },
  { title: 'Write the summary', status: 'pending' },
];

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-decision-dock-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`decision dock screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

function askingChat(organizationId: string) {
  return world.api.chats.add({
    organizationId,
    title: 'Month-end close',
    messages: [
      { role: 'user', content: 'Reconcile the bank account.' },
      { role: 'assistant', content: ASKING },
    ],
  });
}

describe('the decision dock', () => {
  it(
    'answers by keyboard and free text, sends the receipt and shows the summary card and work steps',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = askingChat(organizationId);
      world.api.agent.nextTurns.push({
        reply: 'Reconciled: three differences remain.',
        pauseMs: 60,
        tools: [{ toolName: 'update_work_steps', label: 'Work steps updated', workSteps: STEPS }],
      });
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      const dock = page.getByRole('group', { name: 'Agent questions' });
      await dock.waitFor();
      expect(await page.getByText('[AskUserQuestion]').count()).toBe(0);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await dock.focus();
      await page.keyboard.press('1');
      await page.keyboard.press('Enter');
      await dock.getByText('Question 2 of 2').waitFor();
      await page.getByRole('textbox', { name: 'Write your answer' }).fill('Leave out the payroll account');
      await page.keyboard.press('Enter');

      await page.getByRole('region', { name: 'Summary of submitted answers' }).getByText('Answers sent').waitFor({ timeout: 20_000 });
      const stored = world.api.chats.chats.get(chat.id)?.messages.filter((message) => message.role === 'user') ?? [];
      const receipt = stored.at(-1)?.content ?? '';
      expect(receipt).toContain('[DecisionReceipt]');
      expect(receipt).toContain('"optionIds":["march"]');
      expect(receipt).toContain('"text":"Leave out the payroll account"');
      await page.getByTestId('agent-work-steps').waitFor({ timeout: 20_000 });
      expect(await page.getByText('2/3').count()).toBe(1);
      await expect.poll(() => dock.count()).toBe(0);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'after a reload before the answer was accepted shows it as not sent, and every send of it carries the same key',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = askingChat(organizationId);
      const startPath = `/chats/${chat.id}/agent-runs`;
      const startKeys = () => world.api.requests.filter((request) => request.method === 'POST' && request.path === startPath).map((request) => request.idempotencyKey);
      world.api.agent.nextTurns.push({ reply: 'Reconciled: three differences remain.', pauseMs: 60 });
      // The answer's start, and the run client's own resend of it after the reload, wait for the test.
      const firstStart = world.api.holdNext('POST', '/chats/:chatId/agent-runs');
      const resentStart = world.api.holdNext('POST', '/chats/:chatId/agent-runs');
      try {
        await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
        const dock = page.getByRole('group', { name: 'Agent questions' });
        await dock.waitFor();
        await dock.focus();
        await page.keyboard.press('2');
        await page.keyboard.press('Enter');
        await dock.getByText('Question 2 of 2').waitFor();
        await page.getByRole('radio', { name: /Nothing/ }).click();
        await page.getByRole('button', { name: 'Continue' }).click();
        await firstStart.arrived;
        const stored = await page.evaluate((key) => sessionStorage.getItem(key), `quarlent:decision-dock:${chat.id}:close-scope`);
        const { submissionKey, accepted } = JSON.parse(stored ?? '{}') as { submissionKey?: string; accepted?: boolean };
        expect(accepted).toBe(false);
        expect(startKeys()).toEqual([submissionKey]);

        await page.reload();
        await page.getByRole('alert').filter({ hasText: 'Your answer was not sent. Review it and confirm.' }).waitFor();
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        await page.screenshot({ path: join(screenshotDir, 'decision-dock-unsent-light-1440x900.png') });
        await resentStart.arrived;
        await page.getByRole('button', { name: 'Retry' }).click();
        resentStart.release();
        firstStart.release();

        await page.getByRole('region', { name: 'Summary of submitted answers' }).getByText('Answers sent').waitFor({ timeout: 20_000 });
        await expect.poll(() => page.getByRole('group', { name: 'Agent questions' }).count()).toBe(0);
        // The first start and the run client's resend at least; a Retry that lands after the resend
        // settled goes out too, always under the same key, and the server answers it as a repeat.
        expect(startKeys().length).toBeGreaterThanOrEqual(2);
        expect(new Set(startKeys())).toEqual(new Set([submissionKey]));
        const receipts = world.api.chats.chats.get(chat.id)?.messages.filter((message) => message.content.includes('[DecisionReceipt]')) ?? [];
        expect(receipts).toHaveLength(1);
        expect(receipts[0]?.content).toContain('"optionIds":["quarter"]');
      } finally {
        firstStart.release();
        resentStart.release();
      }
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'says so in the place of a dock whose code cannot be loaded, and the chat stays usable',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = askingChat(organizationId);
      await page.route(/\/assets\/decisionViews-[\w-]+\.(?:js|css)$/, (route) => route.abort());
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      const notice = page.getByTestId('conversation-decision-dock').getByTestId('on-demand-load-failed');
      await notice.waitFor();
      expect(await notice.getByRole('button', { name: 'Reload' }).isEnabled()).toBe(true);
      expect(await page.getByRole('group', { name: 'Agent questions' }).count()).toBe(0);
      expect(await page.getByText('Before I start, two questions.').count()).toBe(1);
      await page.locator('[data-slot="chat-composer"]').waitFor();
      await page.close();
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
          const { page, organizationId } = await signedInOwnerPage(world, { colorScheme, viewport });
          const chat = askingChat(organizationId);
          await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
          const dock = page.getByRole('group', { name: 'Agent questions' });
          await dock.waitFor();
          await dock.focus();
          await page.keyboard.press('ArrowDown');
          await page.screenshot({ path: join(screenshotDir, `decision-dock-${colorScheme}-${String(viewport.width)}x${String(viewport.height)}.png`) });
          await page.close();
        }
      }
    },
    WALK_TIMEOUT_MS,
  );
});
