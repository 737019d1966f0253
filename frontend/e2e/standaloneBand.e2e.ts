// The band of a chat without a project in Chromium against the fake server: its Sources tab and open
// Apps in the contextual panel, a tab dragged to another place and the order kept by a reload, and
// the active App's close showing the App now at its place. Screenshots at two window sizes in both
// themes go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { addLedgerChat, LEDGER_CHAT_REPLY } from './support/ledgerChat';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 120_000;
const STRIP = '[role="tablist"][aria-label="Contextual surfaces"]';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-standalone-band-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`standalone band screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const tabLabels = (page: Page) => page.locator(`${STRIP} [role="tab"]`).allTextContents();

/** The chat with Sources and three Apps open, the middle App shown, and the panel visible. */
async function openChatWithTabs(page: Page, chatId: string): Promise<void> {
  // The tabs are stored while another page of the origin is open: an open band of the chat would
  // write its own tabs over them.
  await page.goto(`${world.pageOrigin}/chat/new`);
  await page.evaluate((id) => {
    const scope = encodeURIComponent(`chat:${id}`);
    localStorage.setItem(
      `qnt.workspace.tabs.${scope}`,
      JSON.stringify({
        sourcesOpen: true,
        openAppIds: ['ledger', 'budget', 'forecast'],
        appLabels: { ledger: 'Ledger', budget: 'Budget', forecast: 'Forecast' },
        activeSurface: 'app:budget',
      }),
    );
    localStorage.setItem(`qnt.workspace.contextualVisible.${scope}`, 'true');
  }, chatId);
  await page.goto(`${world.pageOrigin}/chats/${chatId}`);
  await page.getByText(LEDGER_CHAT_REPLY).waitFor();
  await expect.poll(() => tabLabels(page)).toEqual(['Sources', 'Ledger', 'Budget', 'Forecast']);
  await page.waitForFunction(() => document.getAnimations().length === 0);
}

describe('the band of a chat without a project', () => {
  it.each([
    { width: 1440, height: 900, colorScheme: 'light' as const },
    { width: 1440, height: 900, colorScheme: 'dark' as const },
    { width: 1024, height: 640, colorScheme: 'light' as const },
    { width: 1024, height: 640, colorScheme: 'dark' as const },
  ])(
    'shows Sources and the open Apps at $width x $height ($colorScheme)',
    async ({ width, height, colorScheme }) => {
      const { page, organizationId } = await signedInOwnerPage(world, { colorScheme, viewport: { width, height } });
      const chat = addLedgerChat(world, organizationId);
      await openChatWithTabs(page, chat.id);
      expect(await page.locator(`${STRIP} [role="tab"][aria-selected="true"]`).textContent()).toBe('Budget');
      await expect.poll(() => page.getByTestId('contextual-app-panel').count()).toBe(3);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.screenshot({ path: join(screenshotDir, `standalone-band-${width}x${height}-${colorScheme}.png`) });
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps a dragged order across a reload, and a closed active App gives way to the App at its place',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chat = addLedgerChat(world, organizationId);
      await openChatWithTabs(page, chat.id);

      // Forecast dragged before Sources.
      const forecast = await page.locator(`${STRIP} [role="tab"]`, { hasText: 'Forecast' }).boundingBox();
      const sources = await page.locator(`${STRIP} [role="tab"]`, { hasText: 'Sources' }).boundingBox();
      if (forecast === null || sources === null) throw new Error('The tabs are not on screen');
      await page.mouse.move(forecast.x + forecast.width / 2, forecast.y + forecast.height / 2);
      await page.mouse.down();
      for (let step = 1; step <= 10; step += 1) {
        const x = forecast.x + forecast.width / 2 - ((forecast.x - sources.x) * step) / 10;
        await page.mouse.move(x, forecast.y + forecast.height / 2);
      }
      await page.mouse.up();
      await expect.poll(() => tabLabels(page)).toEqual(['Forecast', 'Sources', 'Ledger', 'Budget']);

      await page.reload();
      await page.getByText(LEDGER_CHAT_REPLY).waitFor();
      await expect.poll(() => tabLabels(page)).toEqual(['Forecast', 'Sources', 'Ledger', 'Budget']);

      // Budget is active and the last App in the order: the App before it follows.
      await page.getByTitle('Close Budget').click();
      await expect.poll(() => new URL(page.url()).searchParams.get('surface')).toBe('app:ledger');
      await page.screenshot({ path: join(screenshotDir, 'standalone-band-after-close.png') });
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
