// Ask mode over a panel surface in Chromium against the fake server: in a project chat whose panel
// shows a file holding a table, the pointer outlines a cell and a header outlines its whole column,
// and a double click on a cell does not reach the surface. A capture goes with the comment to the
// server, and the sent message opens it with the cell's box over the picture. The panel in ask mode
// passes the accessibility check and is pictured at two window sizes in both themes; screenshots go
// to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seedSessionSources } from '../testing/sessionSourcesSeed';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const TABLE_FILE = { id: '5e55a0a1-0000-4000-8000-0000000000f1', name: 'regions.md' };
const TABLE = '# Regions\n\n| Region | Total |\n| --- | --- |\n| North | 1200 |\n| South | 880 |\n| East | 410 |\n';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-annotatable-surfaces-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`annotatable surface screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A project chat whose panel shows the file with the table, in ask mode. */
async function openTableInAskMode(options?: SignedInPageOptions, withScreenshots = false): Promise<Page> {
  const { page, organizationId } = await signedInOwnerPage(world, options);
  if (withScreenshots) await page.addInitScript(() => localStorage.setItem('surface-annotations:include-screenshot', 'true'));
  const project = world.api.projects.add({ organizationId, name: 'Regional sales' });
  const chat = world.api.chats.add({ organizationId, projectId: project.id, title: 'Regional totals', messages: [{ role: 'user', content: 'Compare the regions' }] });
  seedSessionSources(world.api, { chatId: chat.id, organizationId, authorId: 'agent', projectId: project.id });
  world.api.messageQueues.sources.get(chat.id)?.push({
    ...TABLE_FILE,
    contentType: 'text/markdown',
    content: TABLE,
    viewerKind: 'markdown',
    createdAt: '2026-03-03T10:00:00.000Z',
  });
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.getByText('Compare the regions').first().waitFor();
  await page.getByTestId('session-information-button').click();
  await page.getByTestId('session-sources-view-all').click();
  await page.locator(`[data-testid="session-source-row"][data-source-id="${TABLE_FILE.id}"]`).click();
  await page.getByRole('tab', { name: TABLE_FILE.name, selected: true }).waitFor();
  await page.getByRole('cell', { name: 'South' }).waitFor();
  await page.getByTestId('annotate-surface').click();
  await page.getByTestId('annotation-guidance').waitFor();
  return page;
}

/** The outline's box, once it sits over the given element's box (or its column's). */
async function outlineOver(page: Page, expected: { x: number; y: number; width: number; height: number }) {
  const outline = page.getByTestId('annotation-highlight');
  await expect
    .poll(async () => {
      const box = await outline.boundingBox();
      return box === null ? null : [Math.round(box.x), Math.round(box.y), Math.round(box.width), Math.round(box.height)];
    })
    .toEqual([Math.round(expected.x), Math.round(expected.y), Math.round(expected.width), Math.round(expected.height)]);
}

async function boxOf(page: Page, selector: Parameters<Page['getByRole']>) {
  const box = await page.getByRole(...selector).boundingBox();
  if (box === null) throw new Error(`${selector[1]?.name?.toString() ?? selector[0]} is not shown.`);
  return box;
}

describe('a panel surface in ask mode', () => {
  it(
    'outlines the cell under the pointer and a header’s whole column, and keeps a double click from the surface',
    async () => {
      const page = await openTableInAskMode();
      const cell = await boxOf(page, ['cell', { name: 'South' }]);
      await page.mouse.move(cell.x + cell.width / 2, cell.y + cell.height / 2);
      await outlineOver(page, cell);

      const header = await boxOf(page, ['columnheader', { name: 'Total' }]);
      const lastTotal = await boxOf(page, ['cell', { name: '410' }]);
      await page.mouse.move(header.x + header.width / 2, header.y + header.height / 2);
      await outlineOver(page, { x: header.x, y: header.y, width: header.width, height: lastTotal.y + lastTotal.height - header.y });

      await page.mouse.move(1, 1);
      await expect.poll(() => page.getByTestId('annotation-highlight').count()).toBe(0);

      // A double click selects a word on the surface; in ask mode the surface never sees it.
      await page.getByRole('cell', { name: 'North' }).dblclick();
      await expect(page.evaluate(() => window.getSelection()?.toString() ?? '')).resolves.toBe('');
      await expect(page.getByTestId('annotate-surface').getAttribute('aria-pressed')).resolves.toBe('true');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right while the pointer rests on a column',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const page = await openTableInAskMode(look);
        const header = await boxOf(page, ['columnheader', { name: 'Region' }]);
        await page.mouse.move(header.x + header.width / 2, header.y + header.height / 2);
        await page.getByTestId('annotation-highlight').waitFor();
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        const name = `annotatable-surface-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
        await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS * SCREENSHOT_LOOKS.length,
  );
});

describe('a capture of a panel surface', () => {
  it(
    'gives a PNG that goes with the comment to the server, and a surface that keeps changing is refused after 6 s',
    async () => {
      const page = await openTableInAskMode(undefined, true);
      await page.getByRole('cell', { name: 'South' }).click();
      const comment = page.getByTestId('annotation-comment');
      await comment.waitFor();
      await comment.getByText('View screenshot').click();
      const picture = comment.getByRole('img', { name: 'Surface screenshot to be sent' });
      await picture.waitFor();
      await expect.poll(() => picture.evaluate((image: HTMLImageElement) => image.complete && image.naturalWidth > 0)).toBe(true);

      await page.getByTestId('annotation-comment-input').fill('Why is the south lower?');
      await page.getByTestId('annotation-comment-send').click();
      await expect.poll(() => world.api.agentRuns.startAnnotations.length).toBe(1);
      const [sent] = world.api.agentRuns.startAnnotations;
      expect(sent?.screenshotUploadIds).toHaveLength(1);
      expect(sent?.annotations).toMatchObject({
        version: 1,
        items: [{ comment: 'Why is the south lower?', target: { kind: 'cell', label: 'South' }, capture: { status: 'captured' } }],
      });

      // The sent message carries the comment; opened, it shows the picture with the cell's box over it.
      const attachment = page.getByTestId('annotation-message-attachment');
      await attachment.locator('summary').click();
      const snapshot = attachment.getByTestId('annotation-snapshot');
      const sentPicture = snapshot.getByRole('img', { name: 'Surface when commenting: South' });
      await sentPicture.waitFor();
      await expect.poll(() => sentPicture.evaluate((image: HTMLImageElement) => image.complete && image.naturalWidth > 0)).toBe(true);
      const [shown, box] = await Promise.all([sentPicture.boundingBox(), snapshot.locator('[data-slot="annotation-screenshot-box"]').boundingBox()]);
      if (shown === null || box === null) throw new Error('The sent screenshot or its box is not shown.');
      expect(box.x).toBeGreaterThanOrEqual(shown.x);
      expect(box.y).toBeGreaterThanOrEqual(shown.y);
      expect(box.x + box.width).toBeLessThanOrEqual(shown.x + shown.width + 1);
      expect(box.y + box.height).toBeLessThanOrEqual(shown.y + shown.height + 1);

      // Ask mode stays on after the send, waiting for the next pick. The surface now changes every
      // 50 ms: the capture waits for it to settle and gives up after 6 s.
      await expect(page.getByTestId('annotate-surface').getAttribute('aria-pressed')).resolves.toBe('true');
      await page.getByTestId('annotation-guidance').waitFor();
      await page.getByRole('cell', { name: '410' }).evaluate((cell) => {
        let count = 0;
        setInterval(() => (cell.textContent = String(410 + (count += 1))), 50);
      });
      await page.getByRole('cell', { name: 'North' }).click();
      const refusal = page.getByTestId('annotation-capture-error');
      await refusal.waitFor({ timeout: 20_000 });
      await expect(refusal.textContent()).resolves.toContain('The surface changed during capture.');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
