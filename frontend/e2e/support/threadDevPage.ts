// Opens the thread's development page (built once for the run) in a new browser context, with the
// query that chooses its start, and waits until the page can be driven through window.threadDev.
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import type { DevelopmentPage } from './builtPage';

export async function openThreadDevPage(devPage: DevelopmentPage, query: string, options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await devPage.browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce', ...options });
  const page = await context.newPage();
  await page.goto(`${devPage.pageUrl}?${query}`);
  await page.waitForFunction(() => window.threadDev !== undefined);
  return { context, page };
}
