// The chat page's composer while its files upload, in Chromium against the fake server: the member
// goes on typing during an upload and after a failed one, while the send stays held back and the
// file's chip says why. Screenshots of the composer during an upload at two window sizes in both
// themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY } from './support/ledgerChat';
import { SCREENSHOT_LOOKS, showLook } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;
const INPUT = '[data-testid="chat-composer-input"]';
const SEND = '[data-testid="chat-composer-submit"]';
const FILE_INPUT = '[data-testid="composer-file-input"]';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-composer-uploads-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`composer upload screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const composerText = (page: Page) => page.locator(INPUT).textContent();
const attached = (page: Page, name: string) => page.getByRole('listitem').filter({ hasText: name });
const csv = (name: string) => ({ name, mimeType: 'text/csv', buffer: Buffer.from('date,amount\n2026-03-31,120.00\n') });

describe('the composer while files upload', () => {
  it(
    'takes what the member types during an upload and after a failed one, and holds the send back with the file’s reason',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = addLedgerChat(world, organizationId);
      await page.goto(`${world.pageOrigin}/chats/${chat.id}`);
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();

      const hold = world.api.uploads.holdPart(1);
      await page.locator(FILE_INPUT).setInputFiles(csv('march-ledger.csv'));
      await hold.arrived;
      await expect.poll(() => attached(page, 'march-ledger.csv').textContent()).toContain('Uploading');
      await page.locator(INPUT).click();
      await page.keyboard.type('Compare the March ledger');
      await expect.poll(() => composerText(page)).toBe('Compare the March ledger');
      expect(await page.locator(SEND).isDisabled()).toBe(true);
      // Enter sends nothing while the file uploads, and the text stays.
      await page.keyboard.press('Enter');
      expect(await composerText(page)).toBe('Compare the March ledger');

      for (const look of SCREENSHOT_LOOKS) {
        await showLook(page, look);
        await page.screenshot({ path: join(screenshotDir, `composer-uploading-${look.colorScheme}-${String(look.viewport.width)}.png`) });
      }
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      hold.release();
      await expect.poll(() => page.locator(SEND).isDisabled()).toBe(false);

      world.api.uploads.scriptInitItems({ code: 'storage_unavailable', message: 'Storage is busy. Try again in a minute.', retryable: true });
      await page.locator(FILE_INPUT).setInputFiles(csv('april-ledger.csv'));
      await expect.poll(() => attached(page, 'april-ledger.csv').textContent()).toContain('Storage is busy. Try again in a minute.');
      expect(await page.locator(SEND).isDisabled()).toBe(true);
      await page.locator(INPUT).click();
      await page.keyboard.press('End');
      await page.keyboard.type(' with the April one');
      await expect.poll(() => composerText(page)).toBe('Compare the March ledger with the April one');
      expect(await page.locator(SEND).isDisabled()).toBe(true);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
