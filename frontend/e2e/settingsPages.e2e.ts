// The settings pages in Chromium against the fake server's HTTP server: the language chosen on the
// General page is saved to the account and shown after a reload; the navigation shows the admin
// entries to an owner only; both pages, and the skeleton a page shows while its code loads, pass the
// accessibility check in both themes, show keyboard focus, and are screenshot at two window sizes
// (to QUARLENT_SCREENSHOT_DIR, or a new temporary folder).
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { openSignedInPage, startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-settings-pages-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`settings page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

type Look = (typeof SCREENSHOT_LOOKS)[number];

/** An organization whose owner and member both chose English. */
function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const member = (name: string, role: string) => {
    const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name, locale: 'en' });
    world.api.auth.addMember(organization.id, user.id, role);
    return { user, token: world.api.startSession(user.id, organization.id) };
  };
  return { owner: member('Ada Lovelace', 'owner'), member: member('Grace Hopper', 'member') };
}

function openSignedIn(token: string, path: string, look: Partial<Look> = {}): Promise<Page> {
  return openSignedInPage(world, token, path, look);
}

const settingsNavigation = (page: Page) => page.getByRole('navigation', { name: /^(Settings|Configuración)$/ });

async function navigationLabels(page: Page): Promise<string[]> {
  await settingsNavigation(page).getByRole('heading', { name: 'Organization — Northwind Finance' }).waitFor();
  return settingsNavigation(page).locator('[data-slot="settings-nav-item"]').allTextContents();
}

describe('the settings pages', () => {
  it('save the chosen language to the account, show it at once, and keep it after a reload', async () => {
    const { owner } = northwind();
    const page = await openSignedIn(owner.token, '/settings');
    await page.getByRole('heading', { name: 'General', level: 1 }).waitFor();
    await page.getByRole('combobox', { name: 'Interface language' }).click();
    await page.getByRole('option', { name: 'Español' }).click();

    await page.locator('html[lang="es"]').waitFor({ state: 'attached' });
    await page.getByRole('combobox', { name: 'Idioma de la interfaz' }).waitFor();
    expect(world.api.auth.userUpdates).toEqual([{ userId: owner.user.id, fields: { locale: 'es' } }]);
    expect(await settingsNavigation(page).getByRole('link', { name: 'Apariencia' }).getAttribute('href')).toBe('/settings/appearance');

    await page.reload();
    await page.getByRole('combobox', { name: 'Idioma de la interfaz' }).waitFor();
    expect(await page.locator('html').getAttribute('lang')).toBe('es');
    expect(await page.getByRole('combobox', { name: 'Idioma de la interfaz' }).textContent()).toBe('Español');
    expect(world.api.auth.userUpdates).toHaveLength(1);
    await page.context().close();
  });

  it('show the usage and activity entries to an owner and not to a member of the same organization', async () => {
    const { owner, member } = northwind();
    const ownerPage = await openSignedIn(owner.token, '/settings/appearance');
    expect(await navigationLabels(ownerPage)).toEqual(expect.arrayContaining(['Usage', 'Activity']));
    await ownerPage.context().close();

    const memberPage = await openSignedIn(member.token, '/settings/appearance');
    const labels = await navigationLabels(memberPage);
    expect(labels).toContain('Members');
    expect(labels).not.toContain('Usage');
    expect(labels).not.toContain('Activity');
    expect(labels).not.toContain('Project roles');
    await memberPage.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('look right ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { owner } = northwind();
    const size = `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
    const page = await openSignedIn(owner.token, '/settings', look);
    await page.getByRole('heading', { name: 'General', level: 1 }).waitFor();
    await settingsNavigation(page).getByRole('heading', { name: 'Organization — Northwind Finance' }).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // Keyboard focus on the language select, so the screenshot shows its focus ring.
    await page.getByRole('combobox', { name: 'Interface language' }).focus();
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `settings-general-${size}.png`) });

    // The appearance page's code is held back: the settings frame's skeleton stands meanwhile.
    let releaseCode: () => void = () => undefined;
    const codeReleased = new Promise<void>((resolve) => {
      releaseCode = resolve;
    });
    await page.route('**/AppearanceSettingsPage-*.js', async (route) => {
      await codeReleased;
      await route.continue();
    });
    await settingsNavigation(page).getByRole('link', { name: 'Appearance' }).click();
    await page.locator('[data-slot="settings-frame-skeleton"]').waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `settings-loading-${size}.png`) });
    releaseCode();
    await page.getByRole('heading', { name: 'Appearance', level: 1 }).waitFor();
    await page.getByText('Advanced options').click();
    const separate = page.getByRole('switch', { name: 'Use different packages for light and dark' });
    await separate.waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // From the disclosure to its switch with the keyboard, so the screenshot shows its focus ring.
    await page.keyboard.press('Tab');
    await expect.poll(() => separate.evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.screenshot({ path: join(screenshotDir, `settings-appearance-${size}.png`), fullPage: true });
    await page.context().close();
  });
});
