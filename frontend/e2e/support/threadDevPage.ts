// Opens the thread's development page (built by openBuiltPage) in a new browser context, with the
// query that chooses its start, and waits until the page can be driven through window.threadDev.
import type { BrowserContext, BrowserContextOptions, Page } from 'playwright-core';
import type { DevServerPage } from './devServerPage';

export async function openThreadDevPage(devServer: DevServerPage, query: string, options: BrowserContextOptions = {}): Promise<{ context: BrowserContext; page: Page }> {
  const context = await devServer.browser.newContext({ viewport: { width: 1440, height: 900 }, reducedMotion: 'reduce', ...options });
  const page = await context.newPage();
  await page.goto(`${devServer.pageUrl}?${query}`);
  await page.waitForFunction(() => window.threadDev !== undefined);
  return { context, page };
}
