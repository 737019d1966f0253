// The surface pool in Chromium: a kept frame is moved between pages without reloading, and a
// transferred one that no page claims is released after 30 s.
import type { Browser, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { openDevelopmentPage, type DevelopmentPage } from './support/developmentPages';

const PAGE_PATH = '/dev/platform/surfacePoolPage/index.html';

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
  const page = await (await browser.newContext()).newPage();
  await page.clock.install();
  await page.addInitScript(() => {
    const counter = window as unknown as { frameLoads: number };
    counter.frameLoads = 0;
    window.addEventListener('message', (event) => {
      if (event.data === 'frame-loaded') counter.frameLoads += 1;
    });
  });
  await page.goto(pageUrl);
  await page.waitForFunction(() => (window as unknown as { frameLoads: number }).frameLoads === 1);
  // A mark inside the frame's own document survives only if the frame is never reloaded.
  await page.frameLocator('iframe[title="kept surface"]').locator('p').evaluate(() => {
    (window as unknown as { mark: string }).mark = 'kept';
  });
  return page;
}

const frameLoads = (page: Page) => page.evaluate(() => (window as unknown as { frameLoads: number }).frameLoads);
const frameMark = (page: Page) =>
  page.frameLocator('iframe[title="kept surface"]').locator('p').evaluate(() => (window as unknown as { mark?: string }).mark ?? null);

describe('the surface pool in a browser', () => {
  it('keeps a frame running across a route change to a page that shows it', async () => {
    const page = await openPage();
    await page.getByRole('button', { name: 'to b' }).click();
    await page.locator('[data-page="b"] iframe').waitFor();
    expect(await frameMark(page)).toBe('kept');
    expect(await frameLoads(page)).toBe(1);
    await page.context().close();
  });

  it('keeps a transferred frame until its destination shows it, within 30 s', async () => {
    const page = await openPage();
    await page.getByRole('button', { name: 'start session' }).click();
    await page.clock.runFor(29_000);
    await page.getByRole('button', { name: 'open panel' }).click();
    await page.locator('iframe[title="kept surface"]').waitFor();
    expect(await frameMark(page)).toBe('kept');
    expect(await frameLoads(page)).toBe(1);
    await page.context().close();
  });

  it('releases a transferred frame that is not shown within 30 s', async () => {
    const page = await openPage();
    await page.getByRole('button', { name: 'start session' }).click();
    await page.clock.runFor(30_000);
    expect(await page.locator('iframe').count()).toBe(0);
    await page.getByRole('button', { name: 'open panel' }).click();
    await page.waitForFunction(() => (window as unknown as { frameLoads: number }).frameLoads === 2);
    expect(await frameMark(page)).toBeNull();
    await page.context().close();
  });
});
