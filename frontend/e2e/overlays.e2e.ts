// Floating surfaces on the component page in Chromium: popups inside a modal dialog's top layer,
// and the page-wide truncation tooltip with real layout.
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/platform/componentPage/index.html';
const FIRST_PREVIEW = '[data-preview-name="classic-light"]';
const CELL = `${FIRST_PREVIEW} [data-slot="demo-truncated-cell"]`;
const GLOBAL_TOOLTIP = '[data-slot="truncation-tooltip"]';

let devPage: DevelopmentPage;
let browser: Browser;
let pageUrl: string;

beforeAll(async () => {
  devPage = await openDevelopmentPage(PAGE_PATH);
  browser = devPage.browser;
  pageUrl = devPage.pageUrl;
});
afterAll(async () => {
  await devPage.close();
});

async function openPage(): Promise<Page> {
  const context = await browser.newContext({ viewport: { width: 1840, height: 1200 }, reducedMotion: 'reduce' });
  const page = await context.newPage();
  await page.goto(pageUrl);
  await page.locator(CELL).waitFor();
  return page;
}

/**
 * Hovers an element after scrolling it into view and letting the scroll settle: a hover that has to
 * scroll first gets its scroll event after the pointer arrives, and any scroll hides the tooltip.
 */
async function hoverInView(page: Page, selector: string): Promise<void> {
  await page.locator(selector).scrollIntoViewIfNeeded();
  await page.evaluate(
    () => new Promise<void>((resolve) => requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(resolve)))),
  );
  await page.hover(selector);
}

/** True when the topmost element at the centre of the first match is inside it; else what is there. */
function isOnTop(page: Page, selector: string) {
  return page.evaluate((target) => {
    const element = document.querySelector(target);
    if (!element) return false;
    const box = element.getBoundingClientRect();
    const hit = document.elementFromPoint(box.left + box.width / 2, box.top + box.height / 2);
    return hit !== null && element.contains(hit) ? true : `${hit?.outerHTML.slice(0, 300) ?? 'nothing'} at ${JSON.stringify(box)}`;
  }, selector);
}

/** The menus in the page, counted after the next frame (headless Chromium draws frames on demand). */
function menuCount(page: Page) {
  return page.evaluate(
    () =>
      new Promise<number>((resolve) => {
        requestAnimationFrame(() => requestAnimationFrame(() => resolve(document.querySelectorAll('[role="menu"]').length)));
      }),
  );
}

describe('popups inside a modal dialog', () => {
  it('renders a select and a menu into the dialog and shows them above it', async () => {
    const page = await openPage();
    await page.locator(FIRST_PREVIEW).getByRole('button', { name: 'Open dialog' }).click();
    const dialog = page.getByRole('dialog', { name: 'Schedule' });
    await dialog.waitFor();

    await dialog.getByRole('combobox', { name: 'Frequency default' }).click();
    await page.getByRole('listbox').waitFor();
    expect(await page.evaluate(() => document.querySelector('dialog[open]')?.contains(document.querySelector('[role="listbox"]')))).toBe(true);
    await expect.poll(() => isOnTop(page, '[role="listbox"] [data-value="monthly"]')).toBe(true);
    await page.getByRole('option', { name: /Monthly/ }).click();
    await expect.poll(() => dialog.getByRole('combobox', { name: 'Frequency default' }).textContent()).toContain('Monthly');

    await dialog.getByRole('button', { name: 'Actions' }).click();
    await page.getByRole('menu').waitFor();
    expect(await page.evaluate(() => document.querySelector('dialog[open]')?.contains(document.querySelector('[role="menu"]')))).toBe(true);
    await expect.poll(() => isOnTop(page, '[role="menu"] [data-slot="dropdown-menu-item"]')).toBe(true);
    await page.keyboard.press('Escape');
    await expect.poll(() => menuCount(page)).toBe(0);
    // Escape closed the menu only; the dialog stays until the next Escape.
    expect(await dialog.isVisible()).toBe(true);
    await page.keyboard.press('Escape');
    await expect.poll(() => dialog.isVisible()).toBe(false);
    await page.context().close();
  });
});

describe('the page-wide truncation tooltip', () => {
  it('shows a cut-off text after the delay, above it and aligned to it, and hides on a key press', async () => {
    const page = await openPage();
    await hoverInView(page, CELL);
    await page.waitForTimeout(150);
    expect(await page.locator(GLOBAL_TOOLTIP).count()).toBe(0);
    const tooltip = page.locator(GLOBAL_TOOLTIP);
    await tooltip.waitFor();
    expect(await tooltip.textContent()).toBe('Quarterly revenue forecast for every region, with the assumptions behind each figure');
    expect(await tooltip.getAttribute('role')).toBe('tooltip');
    const [cellBox, tooltipBox] = await Promise.all([page.locator(CELL).boundingBox(), tooltip.boundingBox()]);
    expect(cellBox && tooltipBox).toBeTruthy();
    if (cellBox && tooltipBox) {
      expect(tooltipBox.y + tooltipBox.height).toBeCloseTo(cellBox.y - 4, 0);
      expect(tooltipBox.x).toBeCloseTo(cellBox.x, 0);
    }
    await page.keyboard.press('Shift');
    expect(await tooltip.count()).toBe(0);
    await page.context().close();
  });

  it('goes below the text near the top of the viewport and stays inside its right edge', async () => {
    const page = await openPage();
    await page.evaluate(() => {
      const probe = document.createElement('span');
      probe.id = 'edge-probe';
      probe.textContent = 'A long label placed against the top right corner of the window';
      probe.style.cssText = 'position:fixed;top:2px;right:0;width:120px;overflow:hidden;text-overflow:ellipsis;white-space:nowrap';
      document.body.append(probe);
    });
    await page.hover('#edge-probe');
    const tooltip = page.locator(GLOBAL_TOOLTIP);
    await tooltip.waitFor();
    await expect.poll(() => tooltip.evaluate((element) => getComputedStyle(element).visibility)).toBe('visible');
    const [box, probeBox] = await Promise.all([tooltip.boundingBox(), page.locator('#edge-probe').boundingBox()]);
    expect(box?.y).toBeCloseTo((probeBox?.y ?? 0) + (probeBox?.height ?? 0) + 4, 0);
    expect((box?.x ?? 0) + (box?.width ?? 0)).toBeLessThanOrEqual(1840 - 8 + 0.5);
    await page.context().close();
  });

  it('leaves alone a text with a title, a TruncatedText, and a candidate that stops being cut', async () => {
    const page = await openPage();
    await page.evaluate((selector) => document.querySelector(selector)?.setAttribute('title', 'Full text'), CELL);
    await hoverInView(page, CELL);
    await page.waitForTimeout(500);
    expect(await page.locator(GLOBAL_TOOLTIP).count()).toBe(0);

    await hoverInView(page, `${FIRST_PREVIEW} [data-truncated-text]`);
    await page.waitForTimeout(500);
    expect(await page.locator(GLOBAL_TOOLTIP).count()).toBe(0);
    // Its own tooltip shows instead.
    expect(await page.getByRole('tooltip').first().textContent()).toContain('Quarterly revenue forecast');

    await page.mouse.move(0, 0);
    await page.evaluate((selector) => document.querySelector(selector)?.removeAttribute('title'), CELL);
    await hoverInView(page, CELL);
    await page.evaluate((selector) => {
      const cell = document.querySelector<HTMLElement>(selector);
      if (cell) cell.style.maxWidth = 'none';
      if (cell) cell.textContent = 'Short';
    }, CELL);
    await page.waitForTimeout(500);
    expect(await page.locator(GLOBAL_TOOLTIP).count()).toBe(0);
    await page.context().close();
  });
});

describe('the toast area', () => {
  it('lies in the top layer at the bottom right and draws the newest three', async () => {
    const page = await openPage();
    const area = page.getByRole('region', { name: 'Notifications' });
    for (let count = 0; count < 4; count += 1) {
      await page.locator(FIRST_PREVIEW).getByRole('button', { name: 'Toast with action' }).click();
    }
    await expect.poll(() => area.locator('[data-slot="toast"]').count()).toBe(3);
    expect(await area.evaluate((element) => element.matches(':popover-open'))).toBe(true);
    const box = await area.boundingBox();
    expect(box?.width).toBeCloseTo(320, 0);
    expect((box?.x ?? 0) + (box?.width ?? 0)).toBeCloseTo(1840 - 12, 0);
    expect((box?.y ?? 0) + (box?.height ?? 0)).toBeCloseTo(1200 - 12, 0);
    await page.screenshot({ path: join(tmpdir(), 'quarlent-overlays-toasts.png') });
    await area.getByRole('button', { name: 'Undo' }).first().click();
    await expect.poll(() => page.getByRole('status').filter({ hasText: 'Chat restored' }).count()).toBe(1);
    await page.context().close();
  });
});
