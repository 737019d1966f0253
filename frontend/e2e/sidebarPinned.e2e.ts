// The sidebar's Pinned list and Sessions section in Chromium against the fake server: a pinned
// App, session and project, recent sessions; ArrowUp on a handle and a pointer drag store the
// order, which a reload finds; a narrow window shows the rail, whose Sessions popover searches and
// is walked by keys; a pinned session's menu ends with its schedules, whose pause dialog confirms;
// a row's menu and the account menu closed with Escape give the focus back to their button. The
// expanded sidebar and the rail's Pinned popover at two window sizes in both themes pass the
// accessibility check; their screenshots go to QUARLENT_SCREENSHOT_DIR or a new temporary folder.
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
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-sidebar-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`sidebar screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

/** A pinned App, a pinned session, a pinned project and three recent sessions. */
function seed(organizationId: string, userId: string) {
  world.api.projects.add({ id: `close-${organizationId}`, name: 'Month-end close', organizationId });
  world.api.projects.pins.set(userId, new Map([[`close-${organizationId}`, new Date().toISOString()]]));
  const app = world.api.projectApps.addApp(`close-${organizationId}`, { name: 'Cash dashboard', createdBy: userId });
  world.api.projectApps.pin(userId, app.id);
  for (const title of ['Unmatched card transactions', 'Accruals still open', 'Intercompany eliminations']) {
    world.api.chats.add({ organizationId, title, projectId: null, messages: [{ role: 'user', content: title }] });
  }
  world.api.chats.add({ organizationId, title: 'Quarter close checklist', projectId: null, pinnedAt: new Date().toISOString(), messages: [{ role: 'user', content: 'Checklist' }] });
}

const pinnedKeys = (page: Page) =>
  page.locator('[data-testid="sidebar-pinned-list"] > li').evaluateAll((rows) => rows.map((row) => row.getAttribute('data-testid')));

/** A signed-in owner's sessions page with the seeded items, once the pinned list shows its three rows. */
async function openSeededSessions(look?: Parameters<typeof signedInOwnerPage>[1]) {
  const signedIn = await signedInOwnerPage(world, look);
  const userId = world.api.auth.members.find((member) => member.organizationId === signedIn.organizationId)?.userId ?? '';
  seed(signedIn.organizationId, userId);
  await signedIn.page.goto(`${world.pageOrigin}/sessions`);
  await expect.poll(() => pinnedKeys(signedIn.page), { timeout: 30_000 }).toHaveLength(3);
  return signedIn;
}

describe('the sidebar pinned list', () => {
  it(
    'reorders by keys, keeps the order after a reload, and searches the rail',
    async () => {
      const { page } = await openSeededSessions();
      const before = await pinnedKeys(page);
      const second = before[1] ?? '';
      await page.locator(`[data-testid="${second}"] [data-drag-handle]`).focus();
      await page.keyboard.press('ArrowUp');
      await expect.poll(() => pinnedKeys(page)).toEqual([second, before[0], before[2]]);

      // Drag the last row above the first: the ghost follows the pointer while the rows slide.
      const last = page.getByTestId(before[2] ?? '');
      const top = await page.getByTestId(second).boundingBox();
      const from = await last.boundingBox();
      if (top === null || from === null) throw new Error('The pinned rows have no boxes');
      await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2);
      await page.mouse.down();
      for (let step = 1; step <= 8; step += 1) {
        await page.mouse.move(from.x + from.width / 2, from.y + from.height / 2 - ((from.y - top.y + top.height / 2) * step) / 8);
      }
      await expect.poll(() => page.getByTestId('pinned-drag-ghost').count()).toBe(1);
      await page.mouse.up();
      const dragged = [before[2], second, before[0]];
      await expect.poll(() => pinnedKeys(page)).toEqual(dragged);
      await expect.poll(() => page.getByTestId('pinned-drag-ghost').count()).toBe(0);

      await page.reload();
      await expect.poll(() => pinnedKeys(page), { timeout: 30_000 }).toEqual(dragged);

      await page.setViewportSize({ width: 900, height: 640 });
      await page.keyboard.press('Control+b');
      await page.getByTestId('sidebar-sessions-button').click();
      await page.getByTestId('sidebar-sessions-button-search').fill('accru');
      await expect.poll(() => page.locator('li[data-testid^="recent-session-"]').count()).toBe(1);
      await page.screenshot({ path: join(screenshotDir, 'sidebar-rail-sessions.png') });
      await page.keyboard.press('ArrowDown');
      await expect.poll(() => page.evaluate(() => document.activeElement?.closest('li')?.dataset.testid ?? '')).toMatch(/^recent-session-/);
      await page.keyboard.press('ArrowUp');
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('sidebar-sessions-button-search');
      await page.keyboard.press('Escape');
      await expect.poll(() => page.getByTestId('sidebar-sessions-button-menu').count()).toBe(0);
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('sidebar-sessions-button');
      await page.getByTestId('sidebar-sessions-button').click();
      await expect.poll(() => page.getByTestId('sidebar-sessions-button-search').inputValue()).toBe('');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'draws a long Sessions list in the rail popover a window at a time and walks it to its end by keys',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      const count = 300;
      for (let index = 0; index < count; index += 1) world.api.chats.add({ organizationId, title: `Reconciliation ${String(index)}`, projectId: null });
      // The sidebar starts as the rail.
      await page.addInitScript(() => localStorage.setItem('qnt.workspace.sidebarCollapsed', 'true'));
      await page.goto(`${world.pageOrigin}/sessions`);
      await page.getByTestId('sidebar-sessions-button').click();
      const rows = page.getByTestId('sidebar-sessions-popover-list').locator('> li');
      await expect.poll(() => rows.count(), { timeout: 30_000 }).toBeGreaterThan(0);
      expect(await rows.count()).toBeLessThan(60);
      const focusedPlace = () => page.evaluate(() => document.activeElement?.closest('li')?.getAttribute('aria-posinset') ?? '');
      await page.keyboard.press('ArrowDown');
      await expect.poll(focusedPlace).toBe('1');
      await page.keyboard.press('End');
      await expect.poll(focusedPlace).toBe(String(count));
      await page.keyboard.press('ArrowUp');
      await expect.poll(focusedPlace).toBe(String(count - 1));
      await page.screenshot({ path: join(screenshotDir, 'sidebar-rail-sessions-end.png') });
      await page.keyboard.press('Home');
      await expect.poll(focusedPlace).toBe('1');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'ends a pinned session\'s menu with a submenu per schedule, whose pause dialog the row keeps after the menu closes',
    async () => {
      const { page, organizationId } = await signedInOwnerPage(world);
      world.api.chats.add({
        organizationId,
        title: 'Bank reconciliation',
        projectId: null,
        pinnedAt: new Date().toISOString(),
        scheduled: [
          { id: 'sched-weekly', title: 'Weekly bank check', status: 'active' },
          { id: 'sched-untitled', title: '', status: 'paused' },
        ],
      });
      await page.goto(`${world.pageOrigin}/sessions`);
      const row = page.locator('[data-testid="sidebar-pinned-list"] > li').filter({ hasText: 'Bank reconciliation' });
      await row.hover();
      await row.locator('[data-testid^="pinned-chat-options-"]').click();
      const menu = page.getByRole('menu');
      await expect.poll(() => menu.getByRole('menuitem').allTextContents(), { timeout: 30_000 }).toContain('Untitled Scheduled');
      const labels = await menu.getByRole('menuitem').allTextContents();
      expect(labels.slice(-2)).toEqual(['Weekly bank check', 'Untitled Scheduled']);

      await page.getByTestId('schedule-submenu-sched-weekly').hover();
      const pause = page.getByTestId('schedule-action-pause-sched-weekly');
      await expect.poll(() => pause.isVisible()).toBe(true);
      await page.screenshot({ path: join(screenshotDir, 'sidebar-schedule-submenu.png') });
      await pause.click();
      const dialog = page.getByTestId('schedule-pause-dialog');
      await expect.poll(() => dialog.isVisible(), { timeout: 30_000 }).toBe(true);
      await page.screenshot({ path: join(screenshotDir, 'sidebar-schedule-pause-dialog.png') });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await dialog.getByRole('button', { name: 'Pause schedule' }).click();
      await expect.poll(() => page.getByText('Schedule updated').count(), { timeout: 30_000 }).toBe(1);
      await expect.poll(() => dialog.count()).toBe(0);
      const stored = [...world.api.chats.chats.values()].find((chat) => chat.title === 'Bank reconciliation')?.scheduled;
      expect(stored).toEqual([
        { id: 'sched-weekly', title: 'Weekly bank check', status: 'paused' },
        { id: 'sched-untitled', title: '', status: 'paused' },
      ]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'gives the focus back to a row\'s options button when Escape closes its menu, opened by a key or the pointer',
    async () => {
      const { page } = await openSeededSessions();
      const focusedTestId = () => page.evaluate(() => document.activeElement?.getAttribute('data-testid') ?? document.activeElement?.tagName ?? '');
      const focusedRole = () => page.evaluate(() => document.activeElement?.getAttribute('role') ?? '');
      const menu = page.getByRole('menu');

      for (const rowName of ['Quarter close checklist', 'Accruals still open']) {
        const row = page.locator('li[data-sidebar-row]').filter({ hasText: rowName }).first();
        await row.getByRole('link', { name: rowName }).focus();
        await page.keyboard.press('Tab');
        await expect.poll(focusedTestId).toMatch(/^(pinned-chat|recent-session)-options-/);
        const options = await focusedTestId();

        await page.keyboard.press('Enter');
        await expect.poll(focusedRole, { timeout: 30_000 }).toBe('menuitem');
        await page.keyboard.press('Escape');
        await expect.poll(() => menu.count()).toBe(0);
        await expect.poll(focusedTestId).toBe(options);

        await page.getByTestId(options).click();
        await expect.poll(() => menu.count(), { timeout: 30_000 }).toBe(1);
        await page.keyboard.press('Escape');
        await expect.poll(() => menu.count()).toBe(0);
        await expect.poll(focusedTestId).toBe(options);
      }

      const chip = page.getByTestId('account-menu-trigger');
      await chip.focus();
      await page.keyboard.press('Enter');
      await expect.poll(focusedRole, { timeout: 30_000 }).toBe('menuitem');
      await page.keyboard.press('Escape');
      await expect.poll(focusedTestId).toBe('account-menu-trigger');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'passes the accessibility check at two sizes in both themes, the rail\'s Pinned popover included',
    async () => {
      for (const look of SCREENSHOT_LOOKS) {
        const { page } = await openSeededSessions(look);
        const name = `${look.colorScheme}-${String(look.viewport.width)}`;
        // The keyboard's focus on the first row's handle shows in the screenshot.
        await page.locator('[data-testid="sidebar-pinned-list"] [data-drag-handle]').first().focus();
        await page.screenshot({ path: join(screenshotDir, `sidebar-${name}.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);

        await page.keyboard.press('Control+b');
        await page.getByTestId('sidebar-pinned-button').click();
        await expect.poll(() => page.locator('[data-testid^="rail-pinned-"]').count()).toBe(3);
        await page.screenshot({ path: join(screenshotDir, `sidebar-rail-pinned-${name}.png`) });
        expect(await seriousAccessibilityViolations(page)).toEqual([]);
        await page.context().close();
      }
    },
    WALK_TIMEOUT_MS,
  );
});
