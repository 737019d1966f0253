// The signed-in frame in Chromium against the fake server: a new user signs in and lands on the
// new-chat page inside the frame; the column's handle resizes, collapses to the rail and reveals it
// again by pointer and keys; Ctrl+B survives a reload; the account menu switches the theme and logs
// out. Screenshots at two window sizes in both themes go to QUARLENT_SCREENSHOT_DIR, or to a new
// temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

// Each test signs in first; the machine may be busy with other builds.
const WALK_TIMEOUT_MS = 120_000;
const PASSWORD = 'correct horse battery';
const HANDLE = '[data-testid="sidebar-resize-handle"]';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-sidebar-frame-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`sidebar frame screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

interface PageOptions {
  colorScheme?: 'light' | 'dark';
  viewport?: { width: number; height: number };
}

/** A new user, owner of "Northwind Finance", signed in on a fresh page at "/chat/new". */
async function signedInPage({ colorScheme = 'light', viewport = { width: 1440, height: 900 } }: PageOptions = {}): Promise<Page> {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const email = `${crypto.randomUUID()}@example.com`;
  const user = world.api.addUser({ email, name: 'Ada Lovelace' });
  world.api.auth.passwords.set(user.id, PASSWORD);
  world.api.auth.addMember(organization.id, user.id, 'owner');
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, colorScheme, viewport, reducedMotion: 'reduce' });
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}/login`);
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(PASSWORD);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
  await page.getByTestId('sidebar').waitFor();
  await page.getByTestId('account-menu-organization').getByText('Northwind Finance').waitFor();
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  return page;
}

const columnWidth = (page: Page) => page.getByTestId('sidebar').evaluate((element) => element.getBoundingClientRect().width);
const sidebarMode = (page: Page) => page.getByTestId('sidebar').getAttribute('data-mode');

/**
 * Lets the handle's double-press window (500 ms) pass, so that the next press starts a press of
 * its own and does not finish a double click.
 */
const pastDoublePressWindow = (page: Page) => page.waitForTimeout(600);

/** Presses the handle at its middle, moves to x in steps and releases there. */
async function dragHandleTo(page: Page, x: number): Promise<void> {
  await pastDoublePressWindow(page);
  const box = await page.locator(HANDLE).boundingBox();
  if (!box) throw new Error('the handle is not drawn');
  const y = box.y + box.height / 2;
  await page.mouse.move(box.x + box.width / 2, y);
  await page.mouse.down();
  await page.mouse.move(x, y, { steps: 8 });
  await page.mouse.up();
}

async function clickHandle(page: Page): Promise<void> {
  await pastDoublePressWindow(page);
  const box = await page.locator(HANDLE).boundingBox();
  if (!box) throw new Error('the handle is not drawn');
  await page.mouse.click(box.x + box.width / 2, box.y + box.height / 2);
}


/** Takes the focus off the composer, which the new chat page focuses and where Ctrl+B makes bold. */
async function leaveTheComposer(page: Page): Promise<void> {
  await page.evaluate(() => {
    if (document.activeElement instanceof HTMLElement) document.activeElement.blur();
  });
}
describe('the signed-in frame in a browser', () => {
  it.each([
    [1440, 900, 'light'],
    [1440, 900, 'dark'],
    [1024, 640, 'light'],
    [1024, 640, 'dark'],
  ] as const)(
    'draws the column beside the new-chat page at %d x %d in the %s theme',
    async (width, height, colorScheme) => {
      const page = await signedInPage({ colorScheme, viewport: { width, height } });
      expect(new URL(page.url()).pathname).toBe('/chat/new');
      expect(await columnWidth(page)).toBe(280);
      const main = await page.getByTestId('main-area').boundingBox();
      expect(main).toMatchObject({ x: 280, width: width - 280, height });
      const navigation = page.getByRole('navigation', { name: 'Main navigation' });
      expect(await navigation.getByRole('link', { name: 'New' }).getAttribute('aria-current')).toBe('page');
      await page.screenshot({ path: join(screenshotDir, `frame-${String(width)}-${colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);

      await page.getByRole('button', { name: 'Account and session' }).click();
      await page.getByTestId('account-menu').waitFor();
      await page.screenshot({ path: join(screenshotDir, `account-menu-${String(width)}-${colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.keyboard.press('Escape');

      await page.keyboard.press('Control+KeyB');
      await expect.poll(() => columnWidth(page)).toBe(56);
      await page.getByRole('button', { name: 'More' }).click();
      await page.getByTestId('sidebar-more-popover').waitFor();
      await page.screenshot({ path: join(screenshotDir, `rail-${String(width)}-${colorScheme}.png`) });
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'collapses below 200 px, keeps 240 px at 200, and reveals the rail by a drag, a double click or a key',
    async () => {
      const page = await signedInPage();
      await dragHandleTo(page, 199);
      await expect.poll(() => sidebarMode(page)).toBe('rail');
      await expect.poll(() => columnWidth(page)).toBe(56);

      // From the rail, a release left of the minimum still opens the column at its minimum.
      await dragHandleTo(page, 100);
      await expect.poll(() => columnWidth(page)).toBe(240);
      expect(await sidebarMode(page)).toBe('expanded');

      await dragHandleTo(page, 200);
      await expect.poll(() => columnWidth(page)).toBe(240);
      expect(await page.evaluate(() => localStorage.getItem('qnt.workspace.sidebarCollapsed'))).not.toBe('true');

      // A double click collapses; on the rail a single click changes nothing, a double click opens.
      await pastDoublePressWindow(page);
      await page.locator(HANDLE).dblclick();
      await expect.poll(() => sidebarMode(page)).toBe('rail');
      await clickHandle(page);
      expect(await sidebarMode(page)).toBe('rail');
      await expect.poll(() => columnWidth(page)).toBe(56);
      await pastDoublePressWindow(page);
      await page.locator(HANDLE).dblclick();
      await expect.poll(() => columnWidth(page)).toBe(240);

      // Widen it, collapse it, then ArrowLeft on the rail's handle opens it 8 px narrower.
      await dragHandleTo(page, 320);
      await expect.poll(() => columnWidth(page)).toBe(320);
      await leaveTheComposer(page);
      await page.keyboard.press('Control+KeyB');
      await expect.poll(() => sidebarMode(page)).toBe('rail');
      await page.locator(HANDLE).focus();
      await page.keyboard.press('ArrowLeft');
      await expect.poll(() => columnWidth(page)).toBe(312);
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'keeps a collapse made with Ctrl+B across a reload',
    async () => {
      const page = await signedInPage();
      await leaveTheComposer(page);
      await page.keyboard.press('Control+KeyB');
      await expect.poll(() => sidebarMode(page)).toBe('rail');
      await page.reload();
      await page.getByTestId('sidebar').waitFor();
      expect(await sidebarMode(page)).toBe('rail');
      await expect.poll(() => columnWidth(page)).toBe(56);
      expect(await page.getByTestId('sidebar-layout').evaluate((element) => getComputedStyle(element).getPropertyValue('--workspace-sidebar-inset'))).toBe('3.5rem');
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );

  it(
    'switches the theme from the account menu and logs out',
    async () => {
      const page = await signedInPage();
      await page.getByRole('button', { name: 'Account and session' }).click();
      const system = page.getByRole('menuitemradio', { name: 'System' });
      expect(await system.getAttribute('aria-checked')).toBe('true');
      // The pointer leaves the menu first: an item the pointer rests on takes the focus when the
      // menu's items come in under it, which would take the key away from the theme row.
      await page.mouse.move(1400, 20);
      await system.focus();
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('System');
      await page.keyboard.press('ArrowLeft');
      await expect.poll(() => page.getByRole('menuitemradio', { name: 'Dark' }).getAttribute('aria-checked')).toBe('true');
      await expect.poll(() => page.evaluate(() => document.activeElement?.getAttribute('aria-label'))).toBe('Dark');
      await expect.poll(() => page.evaluate(() => document.documentElement.classList.contains('dark'))).toBe(true);
      await page.getByRole('menuitem', { name: 'Log out' }).click();
      await page.waitForURL((url) => url.pathname === '/login');
      await page.getByPlaceholder('name@company.com').waitFor();
      await page.context().close();
    },
    WALK_TIMEOUT_MS,
  );
});
