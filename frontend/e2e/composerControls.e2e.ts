// The composer's toolbar controls in Chromium against the fake server: in a chat the member changes
// the model, the effort and the permission level (the server receives the PATCH and PUT requests),
// and a run's "context-usage" part brings up the context ring with its percentage. Screenshots of
// the open model menu, the ring's popover and the new chat page at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY, sendFromComposer } from './support/ledgerChat';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const MEASURED = {
  estimator: 'provider',
  state: 'normal',
  projectedPercentage: 42,
  projectedTokens: 84_000,
  windowTokens: 200_000,
  availableTokens: 116_000,
  breakdown: { lastPrompt: 84_000, freeSpace: 116_000 },
};

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-composer-controls-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`composer controls screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

async function openLedgerChat(options?: SignedInPageOptions): Promise<{ page: Page; chatId: string }> {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  const chat = addLedgerChat(world, organizationId);
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText(LEDGER_CHAT_REPLY).waitFor();
  return { page, chatId: chat.id };
}

const bodiesOf = (method: string, path: string) =>
  world.api.requests.filter((request) => request.method === method && request.path === path).map((request) => JSON.parse(request.body) as unknown);

describe('the composer controls', () => {
  it(
    'change the model, the effort and the permission level of a chat',
    async () => {
      const { page, chatId } = await openLedgerChat();
      await page.getByRole('button', { name: 'Choose model and inference effort, Standard, Medium' }).click();
      const slider = page.getByRole('slider', { name: 'Inference effort' });
      await slider.waitFor();
      expect(await slider.getAttribute('aria-valuemax')).toBe('4');
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await page.getByRole('button', { name: 'Fast', exact: true }).click();
      await expect.poll(() => bodiesOf('PATCH', `/chats/${chatId}/model`), { timeout: 20_000 }).toEqual([{ modelId: 'model-fast' }]);
      // The menu stays open; the slider now has the three steps of the chosen model's provider.
      await expect.poll(() => slider.getAttribute('aria-valuemax'), { timeout: 20_000 }).toBe('2');
      await expect.poll(() => slider.getAttribute('aria-disabled'), { timeout: 20_000 }).toBeNull();
      await slider.focus();
      await page.keyboard.press('End');
      await expect.poll(() => bodiesOf('PATCH', `/chats/${chatId}/effort`), { timeout: 20_000 }).toEqual([{ effort: 'high' }]);
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: 'Choose model and inference effort, Fast, High' }).waitFor();

      await page.getByRole('button', { name: 'Agent permissions: Ask before changes' }).click();
      await page.getByRole('menuitem', { name: /Full access/ }).click();
      await expect.poll(() => bodiesOf('PUT', `/chats/${chatId}/autonomy`), { timeout: 20_000 }).toEqual([{ level: 'full_access', budget: 5 }]);
      await page.getByRole('button', { name: 'Agent permissions: Full access' }).waitFor();
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'create a new chat with the model, effort and permission chosen before it exists',
    async () => {
      const { page } = await signedInOwnerPage(world);
      world.api.agent.nextTurns.push({ reply: 'Started.', pauseMs: 20 });
      await page.goto(`${world.pageOrigin}/chat/new`);
      await page.getByRole('button', { name: 'Choose model and inference effort, Standard, Medium' }).click();
      const slider = page.getByRole('slider', { name: 'Inference effort' });
      await slider.focus();
      await page.keyboard.press('End');
      await page.getByText('Maximum reasoning for the hardest tasks').waitFor();
      await page.keyboard.press('Escape');
      await page.getByRole('button', { name: 'Agent permissions: Ask before changes' }).click();
      await page.getByRole('menuitem', { name: /Read only/ }).click();
      await page.getByRole('button', { name: 'Agent permissions: Read only' }).waitFor();

      await page.locator('[data-testid="new-chat-composer-input"]').click();
      await page.keyboard.type('Open the April ledger.');
      await page.keyboard.press('Enter');
      await expect.poll(() => bodiesOf('POST', '/chats'), { timeout: 20_000 }).toEqual([
        expect.objectContaining({ modelId: 'model-standard', effort: 'max', autonomyLevel: 'observe', autonomyBudget: 5 }),
      ]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'shows the context ring with its percentage after a run reports its context usage',
    async () => {
      world.api.agent.budgetPreview = { estimator: 'pending', state: 'normal' };
      const { page, chatId } = await openLedgerChat();
      // A quiet, unmeasured context shows no ring; the measurement never carries the composer's text.
      const measurements = () => world.api.agent.budgetPreviewRequests.filter((body) => (body as { chatId?: string } | null)?.chatId === chatId);
      await expect.poll(() => measurements().length, { timeout: 20_000 }).toBeGreaterThan(0);
      expect(await page.getByTestId('context-budget-indicator').count()).toBe(0);
      expect(measurements()[0]).toEqual({ modelId: 'model-standard', draft: '', attachments: [], chatId });

      world.api.agent.budgetPreview = MEASURED;
      world.api.agent.nextTurns.push({ reply: 'Measured.', pauseMs: 50, contextEvents: [{ type: 'context-usage', usage: { inputTokens: 84_000 } }] });
      await sendFromComposer(page, 'How much context is used?');
      const ring = page.getByRole('button', { name: '42% context used, 116,000 tokens available' });
      await ring.waitFor({ timeout: 20_000 });
      expect(await ring.textContent()).toBe('42');
      await ring.click();
      await page.getByText('84K / 200K (42%)').waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'look right at two window sizes in both themes',
    async () => {
      world.api.agent.budgetPreview = MEASURED;
      for (const colorScheme of ['light', 'dark'] as const) {
        for (const viewport of [
          { width: 1440, height: 900 },
          { width: 1024, height: 640 },
        ]) {
          const { page } = await openLedgerChat({ colorScheme, viewport });
          const name = `${colorScheme}-${String(viewport.width)}`;
          await page.getByRole('button', { name: /^42% context used/ }).click();
          await page.getByText('84K / 200K (42%)').waitFor();
          await page.screenshot({ path: join(screenshotDir, `context-ring-${name}.png`) });
          await page.keyboard.press('Escape');
          await page.getByRole('button', { name: /^Choose model and inference effort/ }).click();
          await page.getByRole('slider', { name: 'Inference effort' }).waitFor();
          await page.screenshot({ path: join(screenshotDir, `model-menu-${name}.png`) });
          // The new chat page offers the same controls before the chat exists.
          await page.goto(`${world.pageOrigin}/chat/new`);
          await page.getByRole('button', { name: 'Agent permissions: Ask before changes' }).waitFor();
          await page.getByRole('button', { name: 'Choose model and inference effort, Standard, Medium' }).waitFor();
          await page.screenshot({ path: join(screenshotDir, `new-chat-${name}.png`) });
          await page.context().close();
        }
      }
    },
    WALK_TIMEOUT_MS * 2,
  );
});
