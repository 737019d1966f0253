// Plans in Chromium against the fake server: a plan with three versions shows one card under each
// message that presented a version; a card opens the version as a tab of the contextual panel with
// "Visual plan" and "Steps", whose preview holds nothing that runs; "Implement" then "Continue"
// approves the exact version. Screenshots of the document tab and the review card at two window
// sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-plan-documents-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`plan document screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const HOSTILE_HTML =
  '<h1 onclick="parent.alert(1)">Close March</h1><script>parent.document.title = "owned"</script>' +
  '<img src="https://tracker.example/pixel.png" onerror="parent.alert(2)"><p>Match every bank line against the ledger.</p>' +
  '<a href="#criteria">Success criteria</a><section id="criteria"><ul><li>Every line matched</li></ul></section>';

/** A chat whose three assistant messages each presented one version of its plan. */
function plannedChat(organizationId: string) {
  const at = (minute: number) => `2026-03-01T10:${String(minute).padStart(2, '0')}:00.000Z`;
  const chat = world.api.chats.add({
    organizationId,
    title: 'Month-end close plan',
    messages: [
      { role: 'user', content: 'Plan the March close.', createdAt: at(0) },
      { role: 'assistant', content: 'A first plan for the close.', createdAt: at(1) },
      { role: 'user', content: 'Add the bank step.', createdAt: at(2) },
      { role: 'assistant', content: 'The plan now matches the bank lines.', createdAt: at(3) },
      { role: 'user', content: 'And a report at the end.', createdAt: at(4) },
      { role: 'assistant', content: 'Here is the plan with the report.', createdAt: at(5) },
    ],
  });
  world.api.agent.plans.set(chat.id, {
    id: 'plan-close',
    status: 'review',
    version: 3,
    contentHash: 'hash-v3',
    objective: 'Close March',
    steps: ['Import the ledger', 'Match the bank lines', 'Send the close report'],
    successCriteria: ['Every line matched'],
    progress: {},
    html: HOSTILE_HTML,
    versions: [
      { version: 1, objective: 'Close March (draft)', steps: ['Import the ledger'], author: 'agent', createdAt: at(1) },
      { version: 2, objective: 'Close March with the bank', steps: ['Import the ledger', 'Match the bank lines'], author: 'agent', createdAt: at(3) },
      { version: 3, author: 'agent', createdAt: at(5) },
    ],
  });
  return chat;
}

async function openPlannedChat(options?: SignedInPageOptions) {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  const chat = plannedChat(organizationId);
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText('Here is the plan with the report.').waitFor();
  return { page, chat };
}

describe('plans and plan documents', () => {
  it(
    'shows a card per version, opens one as a tab whose preview runs nothing, and approves the exact version',
    async () => {
      const { page, chat } = await openPlannedChat();
      const cards = page.getByTestId('plan-document-card');
      await expect.poll(() => cards.count()).toBe(3);
      expect(await page.getByTestId('plan-document-version').allTextContents()).toEqual(['v1', 'v2', 'v3']);
      expect(await page.getByTestId('plan-document-status').allTextContents()).toEqual(['superseded', 'superseded', 'review']);

      await page.getByRole('button', { name: 'Open plan document Close March', exact: true }).click();
      const tab = page.getByTestId('plan-document-tab');
      await tab.waitFor();
      expect(new URL(page.url()).searchParams.get('surface')).toBe('plan:plan-close');
      await page.getByRole('button', { name: 'Visual plan' }).waitFor();
      expect(await page.getByRole('button', { name: 'Steps' }).count()).toBe(1);
      const frame = page.getByTestId('plan-html-preview');
      expect(await frame.getAttribute('sandbox')).toBe('allow-same-origin');
      const preview = page.frameLocator('[data-testid="plan-html-preview"]');
      await preview.getByText('Match every bank line against the ledger.').waitFor();
      const inside = await preview.locator('html').evaluate((root) => ({
        scripts: root.querySelectorAll('script').length,
        handlers: Array.from(root.querySelectorAll('*')).flatMap((element) => element.getAttributeNames().filter((name) => name.startsWith('on'))),
        sources: root.querySelectorAll('[src]').length,
        inPageLink: root.querySelector('a')?.getAttribute('href'),
      }));
      expect(inside).toEqual({ scripts: 0, handlers: [], sources: 0, inPageLink: '#criteria' });
      expect(await page.title()).not.toBe('owned');

      await page.getByRole('button', { name: 'Steps' }).click();
      await page.getByRole('tabpanel').getByText('Match the bank lines').waitFor();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      const review = page.getByTestId('plan-review-card');
      await review.getByRole('radio', { name: /Implement/ }).click();
      await review.getByRole('button', { name: 'Continue' }).click();
      await expect.poll(() => world.api.agent.planApprovals).toEqual([{ chatId: chat.id, planId: 'plan-close', version: 3, contentHash: 'hash-v3' }]);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right: the document tab and the review card',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page } = await openPlannedChat(look);
        await page.getByRole('button', { name: 'Open plan document Close March', exact: true }).click();
        await page.frameLocator('[data-testid="plan-html-preview"]').getByText('Match every bank line against the ledger.').waitFor();
        await page.getByTestId('plan-review-card').waitFor();
        const name = `plan-document-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
        await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
        await page.getByRole('button', { name: 'Steps' }).click();
        await page.screenshot({ path: join(screenshotDir, `${name}-steps.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
