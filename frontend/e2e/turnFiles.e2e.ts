// Sent files of a turn in Chromium against the fake server: under the answer to a turn of three
// files, the summary tells where they went; one file moves to the chat context and back, another
// goes into a Documents folder through the promotion dialog, and the sent message's file card opens
// the file's detail. Screenshots at two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR,
// or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type SignedInPageOptions, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-turn-files-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`turn files screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

async function openSentTurn(look?: SignedInPageOptions): Promise<{ page: Page; uploadIds: string[] }> {
  const { page, organizationId } = await signedInOwnerPage(world, look);
  const project = world.api.projects.add({ organizationId, name: 'Month-end close' });
  world.api.documents.addFolder(project.id, 'Statements');
  const chat = world.api.chats.add({ organizationId, projectId: project.id, title: 'March files' });
  const sessions = world.api.uploads.addSentUploads(chat.id, [
    {
      name: 'march-main-account.csv',
      contentType: 'text/csv',
      destination: 'automation_input',
      analysis: { destinationReason: 'A bank statement for the reconciliation.', automation: { automationId: 'auto-close', nodeId: 'bank-input', label: 'Bank statements' }, profile: { format: 'csv', tabular: { estimatedRows: 12_345 } } },
    },
    { name: 'policy.pdf', contentType: 'application/pdf', destination: 'document', analysis: { destinationReason: 'A policy the team reads.', indexStatus: 'indexing', indexProgress: { pagesDone: 3, pagesTotal: 12 }, profile: { format: 'pdf', pages: 12 } } },
    { name: 'notes.txt', contentType: 'text/plain', destination: 'pending', analysis: { destinationReason: 'Not sure where this goes.' } },
  ]);
  const uploadIds = sessions.map((session) => session.uploadId);
  world.api.chats.appendMessage(chat.id, {
    role: 'user',
    content: 'Here are the March files.',
    attachments: sessions.map((session) => ({ name: session.name, contentType: session.contentType, size: session.size, uploadId: session.uploadId })),
  });
  world.api.chats.appendMessage(chat.id, { role: 'assistant', content: 'I sorted the three files.' });
  await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
  await page.locator('#chat-turn-files-toggle').waitFor({ timeout: 60_000 });
  return { page, uploadIds };
}

describe('sent files of a turn', () => {
  it(
    'shows where the files went, moves one to the context and back, saves one into Documents and opens a detail',
    async () => {
      const { page, uploadIds } = await openSentTurn();
      const toggle = page.locator('#chat-turn-files-toggle');
      await expect.poll(() => toggle.textContent()).toContain('Organized 3 files');
      expect(await toggle.textContent()).toContain('1 to Automations · 1 to Documents · 1 pending');
      await toggle.click();
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      const pendingGroup = page.locator('#chat-turn-files-group-pending');
      await pendingGroup.getByRole('combobox', { name: 'Destination: notes.txt' }).click();
      await page.getByRole('option', { name: 'Context' }).click();
      await page.getByText('✓ Moved to Context').waitFor();
      await page.locator('#chat-sent-file-undo').click();
      await expect.poll(() => world.api.uploads.destinationBodies.map((entry) => entry.body)).toEqual([{ destination: 'context' }, { destination: 'pending' }]);

      const automationGroup = page.locator('#chat-turn-files-group-automation');
      await automationGroup.getByRole('combobox', { name: 'Destination: march-main-account.csv' }).click();
      await page.getByRole('option', { name: 'Documents' }).click();
      const dialog = page.locator('#document-promotion-dialog');
      await dialog.waitFor();
      await expect.poll(() => dialog.locator('#document-promotion-confirm').isEnabled()).toBe(true);
      await dialog.locator('#document-promotion-name').fill('march-statement.csv');
      await dialog.locator('#document-promotion-confirm').click();
      await expect.poll(() => world.api.uploads.destinationBodies.at(-1)).toEqual({ uploadId: uploadIds[0], body: { destination: 'document', documentPath: 'march-statement.csv' } });

      await page.getByRole('button', { name: 'policy.pdf' }).click();
      const detail = page.locator('#chat-sent-file-detail');
      await detail.waitFor();
      expect(await detail.textContent()).toContain('Project Document');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'looks right at two window sizes in both themes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page } = await openSentTurn(look);
        await page.locator('#chat-turn-files-toggle').click();
        await page.locator('#chat-turn-files-group-document').scrollIntoViewIfNeeded();
        await page.screenshot({ path: join(screenshotDir, `turn-files-${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}.png`) });
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
