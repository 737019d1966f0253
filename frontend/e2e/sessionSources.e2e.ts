// The chat's sources in Chromium against the fake server: in a project chat with files, an
// artifact and a comment group, "Session info" shows its sections, "View all" lists the sources in
// order, the file already promoted to the project's Documents says "Promoted", and the comment group
// opens on its cards with the screenshot and the element's box. Screenshots of the open session
// info, of the inventory and of the comment group at two window sizes in both themes go to
// QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SEEDED_ANNOTATION_MESSAGE, SEEDED_ARTIFACT, SEEDED_SOURCE_FILES, seedSessionSources } from '../testing/sessionSourcesSeed';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-session-sources-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`session sources screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

async function openChatWithSources(options?: SignedInPageOptions) {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  const project = world.api.projects.add({ organizationId, name: 'Month-end close' });
  const chat = world.api.chats.add({
    organizationId,
    projectId: project.id,
    title: 'March close review',
    messages: [{ role: 'user', content: 'Review the March ledger and the close memo' }],
  });
  seedSessionSources(world.api, { chatId: chat.id, organizationId, authorId: 'agent', projectId: project.id });
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText('Review the March ledger and the close memo').first().waitFor();
  return { page };
}

async function openSessionInfo(page: Awaited<ReturnType<typeof openChatWithSources>>['page']) {
  await page.getByTestId('session-information-button').click();
  const panel = page.getByTestId('session-information-panel');
  await panel.getByTestId('session-source-summary-row').first().waitFor();
  return panel;
}

describe('the chat’s sources', () => {
  it(
    'shows the session info, lists every source in order and marks the promoted file',
    async () => {
      const { page } = await openChatWithSources();
      const panel = await openSessionInfo(page);
      await expect(panel.getByTestId('session-scheduled-toggle').textContent()).resolves.toContain('Scheduled');
      await expect(panel.getByTestId('session-plans-toggle').textContent()).resolves.toContain('Plans');
      await expect(panel.getByTestId('session-sources-count').textContent()).resolves.toBe('4');
      await expect(panel.getByTestId('session-source-summary-row').allTextContents()).resolves.toEqual([
        'Anotaciones (2) · Check this fee / Why negative?',
        SEEDED_ARTIFACT.title,
        SEEDED_SOURCE_FILES.ledger.name,
      ]);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await panel.getByTestId('session-sources-view-all').click();
      const inventory = page.getByTestId('session-sources-inventory');
      await inventory.getByTestId('session-source-row').nth(3).waitFor();
      const rows = inventory.getByTestId('session-source-row');
      await expect(rows.evaluateAll((elements) => elements.map((element) => element.getAttribute('data-source-id')))).resolves.toEqual([
        `annotation:${SEEDED_ANNOTATION_MESSAGE}`,
        `artifact:${SEEDED_ARTIFACT.id}`,
        SEEDED_SOURCE_FILES.ledger.id,
        SEEDED_SOURCE_FILES.memo.id,
      ]);
      const promoted = inventory.getByTestId(`session-source-promoted-badge-${SEEDED_SOURCE_FILES.ledger.id}`);
      await promoted.waitFor();
      await expect(promoted.textContent()).resolves.toBe('Promoted');
      await expect(inventory.getByTestId(`session-source-promote-${SEEDED_SOURCE_FILES.memo.id}`).getAttribute('aria-label')).resolves.toBe(
        'Promote to project documents',
      );
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      // A row opens its source in a tab named after it.
      await rows.nth(2).click();
      await page.getByRole('tab', { name: SEEDED_SOURCE_FILES.ledger.name, selected: true }).waitFor();
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'opens the comment group on its cards, the screenshot with the element box drawn over it',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page } = await openChatWithSources(look);
        const panel = await openSessionInfo(page);
        await panel.getByTestId('session-sources-view-all').click();
        await page.getByTestId('session-sources-inventory').getByTestId('session-source-row').first().click();
        const snapshot = page.getByTestId('annotation-snapshot');
        const image = snapshot.getByRole('img', { name: 'Surface when commenting: Fees row' });
        await image.waitFor();
        await page.waitForFunction(() => {
          const shown = document.querySelector<HTMLImageElement>('[data-testid="annotation-snapshot"] img');
          return shown !== null && shown.complete && shown.naturalWidth > 0;
        });
        await expect(image.getAttribute('src')).resolves.toMatch(/^blob:/);
        await expect(snapshot.getByRole('article').count()).resolves.toBe(2);
        await expect(snapshot.getByText('Enviado sin imagen.').count()).resolves.toBe(1);
        // The box sits at the capture's bounds (10, 40, 300 × 24 of 800 × 600) over the picture.
        const [picture, box] = await Promise.all([image.boundingBox(), snapshot.locator('[data-slot="annotation-screenshot-box"]').boundingBox()]);
        if (picture === null || box === null) throw new Error('The screenshot or its box is not shown.');
        expect((box.x - picture.x) / picture.width).toBeCloseTo(10 / 800, 2);
        expect((box.y - picture.y) / picture.height).toBeCloseTo(40 / 600, 2);
        expect(box.width / picture.width).toBeCloseTo(300 / 800, 2);
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        const name = `session-sources-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
        await page.screenshot({ path: join(screenshotDir, `${name}-comments.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS * SCREENSHOT_LOOKS.length,
  );

  it(
    'looks right: the open session info and the inventory',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page } = await openChatWithSources(look);
        const name = `session-sources-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
        const panel = await openSessionInfo(page);
        await page.screenshot({ path: join(screenshotDir, `${name}-info.png`) });
        await panel.getByTestId('session-sources-view-all').click();
        await page.getByTestId(`session-source-promoted-badge-${SEEDED_SOURCE_FILES.ledger.id}`).waitFor();
        await page.screenshot({ path: join(screenshotDir, `${name}-inventory.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
