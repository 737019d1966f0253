// The sessions page and the chat's own operations in Chromium against the fake server: on
// "/sessions" a member searches, filters by project, renames, deletes and bulk-deletes three
// sessions of which the server deletes two; on a chat, renames it and forks it through "Chat
// options", landing on the new chat. Then the page at two window sizes in both themes passes the
// accessibility check; its screenshots go to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { signedInOwnerPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

const WALK_TIMEOUT_MS = 180_000;

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-sessions-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`sessions page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

const daysAgo = (days: number) => new Date(Date.now() - days * 86_400_000).toISOString();

/** Two projects and five sessions across them and the months, added oldest first. */
function seed(organizationId: string) {
  world.api.projects.add({ id: `close-${organizationId}`, name: 'Month-end close', organizationId, appearance: { type: 'icon', value: 'bank', color: 'green' } });
  world.api.projects.add({ id: `vendors-${organizationId}`, name: 'Vendor payments', organizationId });
  const rows: [string, string | null, number][] = [
    ['Year-end audit preparation', null, 400],
    ['Duplicate invoices from Acme', `vendors-${organizationId}`, 40],
    ['Unmatched card transactions', null, 20],
    ['Accruals still open', `close-${organizationId}`, 5],
    ['Intercompany eliminations', `close-${organizationId}`, 1],
  ];
  return rows.map(([title, projectId, days]) => {
    const chat = world.api.chats.add({
      organizationId,
      title,
      projectId,
      messages: [
        { role: 'user', content: `About ${title}` },
        { role: 'assistant', content: 'Here is what I found.' },
      ],
    });
    // The messages stamp the chat with the present; the list shows the older day.
    chat.lastMessageAt = daysAgo(days);
    return chat;
  });
}

const rowTitles = (page: Page) =>
  page
    .getByRole('list', { name: 'Sessions' })
    .locator('li[data-testid^="session-row-"]')
    .evaluateAll((rows) => rows.map((row) => row.querySelector('span span')?.textContent ?? ''));

async function openSessions(page: Page) {
  await page.goto(`${world.pageOrigin}/sessions`);
  await page.getByRole('list', { name: 'Sessions' }).waitFor();
}

describe('the sessions page in a browser', () => {
  it(
    'finds by search and project, renames, deletes and bulk-deletes sessions',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const chats = seed(organizationId);
      await openSessions(page);
      await expect.poll(() => rowTitles(page)).toHaveLength(5);

      await page.getByTestId('sessions-search').getByRole('button', { name: 'Search sessions', exact: true }).click();
      await page.getByRole('searchbox', { name: 'Search sessions' }).fill('card');
      await expect.poll(() => rowTitles(page)).toEqual(['Unmatched card transactions']);
      await page.getByRole('searchbox', { name: 'Search sessions' }).fill('');
      await expect.poll(() => rowTitles(page)).toHaveLength(5);

      await page.getByTestId('sessions-project-filter').click();
      await page.getByTestId(`sessions-project-filter-option-close-${organizationId}`).click();
      await expect.poll(() => rowTitles(page)).toEqual(['Intercompany eliminations', 'Accruals still open']);
      await page.getByTestId('sessions-project-filter').click();
      await page.getByTestId('sessions-project-filter-option-all').click();

      const audit = chats[0]!;
      await page.getByTestId(`session-row-${audit.id}`).hover();
      await page.getByTestId(`session-options-${audit.id}`).click();
      await page.getByTestId(`session-rename-${audit.id}`).click();
      const input = page.getByTestId('session-rename-input');
      await expect.poll(() => input.evaluate((element) => element === document.activeElement)).toBe(true);
      await input.fill('Audit binder 2025');
      await page.getByTestId('session-rename-submit').click();
      await expect.poll(() => rowTitles(page)).toContain('Audit binder 2025');
      expect(world.api.chats.chats.get(audit.id)?.title).toBe('Audit binder 2025');

      const invoices = chats[1]!;
      await page.getByTestId(`session-row-${invoices.id}`).hover();
      await page.getByTestId(`session-options-${invoices.id}`).click();
      await page.getByTestId(`session-delete-${invoices.id}`).click();
      await page.getByTestId('session-delete-confirm').click();
      await expect.poll(() => rowTitles(page)).not.toContain('Duplicate invoices from Acme');

      world.api.chats.undeletable.add(chats[2]!.id);
      await page.getByTestId('sessions-selection-start').click();
      for (const chat of [chats[2]!, chats[3]!, chats[4]!]) await page.getByTestId(`session-select-${chat.id}`).click();
      await page.getByTestId('sessions-delete-selected').click();
      await page.getByTestId('sessions-bulk-delete-confirm').click();
      await page.getByText('2 sessions deleted').waitFor();
      await expect.poll(() => rowTitles(page)).toEqual(['Unmatched card transactions', 'Audit binder 2025']);
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'renames and forks the open project chat through "Chat options", landing on the new chat',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const [, , , chat] = seed(organizationId);
      await page.goto(`${world.pageOrigin}/chats/${chat!.id}`);
      const options = page.getByRole('button', { name: 'Chat options' });
      await options.click();
      await page.getByTestId('chat-rename-menu-item').click();
      await page.getByTestId('chat-session-rename-input').fill('Card transactions, March');
      await page.getByTestId('chat-session-rename-submit').click();
      await page.getByTestId('chat-thread-title').filter({ hasText: 'Card transactions, March' }).waitFor();

      await options.click();
      await page.getByTestId('chat-fork-submenu').click();
      await page.getByTestId('chat-fork-here').click();
      await page.waitForURL((url) => url.pathname.startsWith('/chats/') && !url.pathname.endsWith(chat!.id));
      const forkId = decodeURIComponent(new URL(page.url()).pathname.split('/').pop() ?? '');
      expect(world.api.chats.chats.get(forkId)?.title).toBe('Card transactions, March');
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'passes the accessibility check at two sizes in both themes',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page, organizationId } = await signedInOwnerPage(world, look);
        seed(organizationId);
        await openSessions(page);
        await expect.poll(() => rowTitles(page)).toHaveLength(5);
        await page.keyboard.press('Tab');
        const name = `sessions-${look.colorScheme}-${String(look.viewport.width)}`;
        await page.screenshot({ path: join(screenshotDir, `${name}.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        const first = page.locator('li[data-testid^="session-row-"]').first();
        await first.hover();
        await first.locator('[data-testid^="session-options-"]').click();
        await page.locator('[data-testid^="session-change-project-"]').first().hover();
        await page.locator('[data-testid^="session-change-project-popover-"]').waitFor();
        await page.screenshot({ path: join(screenshotDir, `${name}-menu.png`) });
        await page.keyboard.press('Escape');
        await page.keyboard.press('Escape');
        await page.getByTestId('sessions-selection-start').click();
        await page.locator('[data-testid^="session-select-"]').first().click();
        await page.getByTestId('sessions-delete-selected').click();
        await page.getByTestId('sessions-bulk-delete-dialog').waitFor();
        await page.screenshot({ path: join(screenshotDir, `${name}-bulk.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
