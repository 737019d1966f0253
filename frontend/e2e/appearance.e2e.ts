// The stored appearance in Chromium: the inline script applies it before the client's code runs,
// and the client keeps it once it has started.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

const v1 = (fields: Record<string, unknown>) => JSON.stringify({ version: 1, ...fields });

function rootState(page: Page) {
  return page.evaluate(() => ({
    dark: document.documentElement.classList.contains('dark'),
    themePackage: document.documentElement.getAttribute('data-theme-package'),
    background: getComputedStyle(document.body).backgroundColor,
    // Until the client runs, the root holds only the page's own loading screen.
    onlyLoadingScreen: Array.from(document.getElementById('root')?.children ?? [], (child) => child.getAttribute('data-slot')).join() === 'app-boot-loading',
  }));
}

/** Opens the page with the given local storage; without the client's script when asked. */
async function openWith(storage: Record<string, string>, options: { colorScheme?: 'light' | 'dark'; withoutClient?: boolean } = {}) {
  const { context, page } = await world.newPage({ colorScheme: options.colorScheme ?? 'light' });
  // Before the page's own scripts, once per tab.
  await page.addInitScript((entries) => {
    if (sessionStorage.getItem('storage-seeded') !== null) return;
    sessionStorage.setItem('storage-seeded', 'true');
    localStorage.clear();
    for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
  }, storage);
  if (options.withoutClient) await page.route('**/assets/*.js', (route) => route.abort());
  await page.goto(`${world.pageOrigin}/chat/new`);
  return { context, page };
}

describe('the stored appearance in the page', () => {
  it('paints dark from the older mode key before the client loads, and stays dark after it starts', async () => {
    const before = await openWith({ 'quarlent-theme': 'dark' }, { withoutClient: true });
    // Classic dark's background, 240 37% 7.5%.
    expect(await rootState(before.page)).toEqual({ dark: true, themePackage: 'classic', background: 'rgb(12, 12, 26)', onlyLoadingScreen: true });
    await before.context.close();

    const after = await openWith({ 'quarlent-theme': 'dark' });
    await after.page.getByRole('heading', { name: 'Sign in', exact: true }).waitFor();
    expect(await rootState(after.page)).toEqual({ dark: true, themePackage: 'classic', background: 'rgb(12, 12, 26)', onlyLoadingScreen: false });
    await after.context.close();
  });

  it('paints the remembered account’s dark package in a dark system, and marks the older values as that account’s', async () => {
    const { context, page } = await openWith(
      {
        'quarlent-appearance-owner': 'u 1',
        'quarlent-appearance:u%201': v1({ mode: 'system', lightPackage: 'classic', darkPackage: 'graphite', separatePackages: true }),
        'quarlent-appearance-migrated': 'true',
      },
      { colorScheme: 'dark', withoutClient: true },
    );
    // Graphite dark's background, 0 0% 6.66667%.
    expect(await rootState(page)).toEqual({ dark: true, themePackage: 'graphite', background: 'rgb(17, 17, 17)', onlyLoadingScreen: true });
    await context.close();

    const pending = await openWith({ 'quarlent-appearance-owner': 'u 1', 'quarlent-tema': 'dark' }, { withoutClient: true });
    expect(await rootState(pending.page)).toMatchObject({ dark: true, themePackage: 'classic' });
    expect(await pending.page.evaluate(() => localStorage.getItem('quarlent-appearance-migrated'))).toBe('pending:u%201');
    await pending.context.close();
  });
});
