// The split workspace in Chromium: the divider's drag, keys and double click against real layout,
// the share kept across a reload, and a maximised panel restored by Escape or a send. Screenshots of
// the page go to QUARLENT_SCREENSHOT_DIR, or to a new temporary folder.
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/workspace/splitPage/index.html';
const DIVIDER = '[data-testid="chat-contextual-resize-handle"]';

let devPage: DevelopmentPage;
let browser: Browser;
let screenshotDir: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  browser = devPage.browser;
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-workspace-split-')));
  await mkdir(screenshotDir, { recursive: true });
});
afterAll(async () => {
  await devPage.close();
});

interface PageOptions {
  width?: number;
  height?: number;
  colorScheme?: 'light' | 'dark';
  reducedMotion?: 'reduce' | 'no-preference';
}

/** The page with the panel open (nothing is stored at first, so the panel starts hidden). */
async function openPage({ width = 1440, height = 900, colorScheme = 'light', reducedMotion = 'reduce' }: PageOptions = {}): Promise<Page> {
  const context = await browser.newContext({ viewport: { width, height }, colorScheme, reducedMotion });
  const page = await context.newPage();
  await page.goto(devPage.pageUrl);
  await page.getByRole('button', { name: 'Open panel' }).click();
  await page.locator(DIVIDER).waitFor();
  // The panel slides in; measure once it has arrived.
  await page.waitForFunction(() => document.getAnimations().length === 0);
  await page.evaluate(() => document.fonts.ready.then(() => undefined));
  return page;
}

const nextFrame = (page: Page) => page.evaluate(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));
const commits = (page: Page) => page.evaluate(() => window.splitCommits);
const chatWidth = (page: Page) => page.getByTestId('chat-band').evaluate((element) => element.getBoundingClientRect().width);
const storedShare = (page: Page) => page.evaluate(() => localStorage.getItem('qnt.workspace.chatRatio'));
const liveShare = (page: Page) =>
  page.getByTestId('workspace-split').evaluate((element) => element.style.getPropertyValue('--workspace-chat-share'));
const isPanelVisible = async (page: Page) => (await page.getByTestId('workspace-split').getAttribute('data-mapa-visible')) === 'true';

describe('the split workspace in a browser', () => {
  it.each([
    [1440, 900, 'light'],
    [1440, 900, 'dark'],
    [1024, 640, 'light'],
    [1024, 640, 'dark'],
  ] as const)('looks right at %d x %d in the %s theme', async (width, height, colorScheme) => {
    const page = await openPage({ width, height, colorScheme });
    // The divider is the next keyboard stop after the composer (the send button is disabled).
    await page.getByTestId('chat-composer-input').click();
    await page.keyboard.press('Tab');
    expect(await page.evaluate(() => document.activeElement?.getAttribute('data-testid'))).toBe('chat-contextual-resize-handle');
    await page.screenshot({ path: join(screenshotDir, `split-${String(width)}-${colorScheme}.png`) });
    // The chat keeps its 400 px beside the panel, which takes the rest of the window's height.
    expect(await chatWidth(page)).toBeGreaterThanOrEqual(400);
    const panel = await page.getByTestId('map-band').boundingBox();
    expect(panel).toMatchObject({ height, x: Math.max(400, width / 3) });
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // Hidden, the panel leaves the page's tree for assistive technology, and the page stays clean.
    await page.getByRole('button', { name: 'Hide contextual panel' }).click();
    expect(await page.getByTestId('map-band').getAttribute('aria-hidden')).toBe('true');
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.context().close();
  });

  it('follows a drag by the custom property alone, and hides the panel when dragged past its limit', async () => {
    const page = await openPage({ reducedMotion: 'no-preference' });
    const box = await page.locator(DIVIDER).boundingBox();
    if (!box) throw new Error('the divider has no box');
    const y = box.y + box.height / 2;
    await page.mouse.move(box.x + box.width / 2, y);
    await page.mouse.down();
    await page.mouse.move(650, y);
    await nextFrame(page);
    const before = await commits(page);

    await page.mouse.move(720, y, { steps: 4 });
    await nextFrame(page);
    expect(await liveShare(page)).toBe(`${String((720 / 1440) * 100)}%`);
    // Past 1440 - 520 + 40 px the preview stops at the panel's limit; the panel hides only on release.
    await page.mouse.move(1100, y, { steps: 4 });
    await nextFrame(page);
    expect(await liveShare(page)).toBe(`${String((920 / 1440) * 100)}%`);
    expect(await commits(page)).toBe(before);
    expect(await isPanelVisible(page)).toBe(true);

    await page.mouse.up();
    expect(await isPanelVisible(page)).toBe(false);
    expect(await storedShare(page)).toBe(String(920 / 1440));
    await expect.poll(() => chatWidth(page)).toBe(1440);
    expect(await page.getByTestId('map-band').getAttribute('aria-hidden')).toBe('true');
    await page.context().close();
  });

  it('moves with Home, the arrows and End, and keeps the share across a reload', async () => {
    const page = await openPage();
    const divider = page.locator(DIVIDER);
    await divider.focus();
    await page.keyboard.press('Home');
    expect(await chatWidth(page)).toBeCloseTo(400, 1);
    await page.keyboard.press('ArrowRight');
    await page.keyboard.press('ArrowRight');
    expect(await chatWidth(page)).toBeCloseTo(448, 1);
    await page.keyboard.press('ArrowLeft');
    expect(await chatWidth(page)).toBeCloseTo(424, 1);
    expect(await divider.getAttribute('aria-valuenow')).toBe(String(Math.round((424 / 1440) * 100)));

    await page.reload();
    await divider.waitFor();
    expect(await chatWidth(page)).toBeCloseTo(424, 1);

    await divider.focus();
    await page.keyboard.press('End');
    expect(await isPanelVisible(page)).toBe(false);
    expect(await storedShare(page)).toBe(String(920 / 1440));
    await page.context().close();
  });

  it('alternates half and the narrowest chat on a double click', async () => {
    const page = await openPage();
    await page.locator(DIVIDER).dblclick();
    expect(await chatWidth(page)).toBeCloseTo(720, 1);
    await page.locator(DIVIDER).dblclick();
    expect(await chatWidth(page)).toBeCloseTo(400, 1);
    expect(await storedShare(page)).toBe(String(400 / 1440));
    await page.context().close();
  });

  it('restores a maximised panel on Escape and when a message is sent with Enter', async () => {
    const page = await openPage();
    const maximize = page.getByRole('button', { name: 'Maximize panel' });
    await maximize.click();
    const restore = page.getByRole('button', { name: 'Restore chat' });
    expect(await restore.getAttribute('aria-pressed')).toBe('true');
    expect(await chatWidth(page)).toBeCloseTo(0, 1);
    expect(await page.locator(DIVIDER).count()).toBe(0);
    await page.screenshot({ path: join(screenshotDir, 'split-maximized.png') });
    // An open tooltip would take the first Escape for itself.
    await page.mouse.move(5, 5);
    await page.getByRole('tooltip').waitFor({ state: 'detached' });
    await page.keyboard.press('Escape');
    expect(await chatWidth(page)).toBeCloseTo(480, 1);

    const composer = page.getByTestId('chat-composer-input');
    await composer.fill('Show only the lines above 5%.');
    await maximize.click();
    expect(await chatWidth(page)).toBeCloseTo(0, 1);
    // A shortcut can maximise while the composer keeps the focus.
    await composer.focus();
    await page.keyboard.press('Enter');
    expect(await chatWidth(page)).toBeCloseTo(480, 1);
    await page.getByRole('listitem').filter({ hasText: 'Show only the lines above 5%.' }).waitFor();
    await page.context().close();
  });
});
