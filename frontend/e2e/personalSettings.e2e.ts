// The Notifications, Personalization and Models settings pages in Chromium against the fake
// server's HTTP server: a switch turns on with notifications granted and stays on after a reload,
// and stays off with the notice when they are denied; a member saves instructions and adds a memory
// that appears in the list; an admin changes the default model. Each page passes the accessibility
// check, shows keyboard focus, and is screenshot in both themes at two window sizes (to
// QUARLENT_SCREENSHOT_DIR, or a new temporary folder).
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { BrowserContextOptions, Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-personal-settings-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`personal settings screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

type Look = (typeof SCREENSHOT_LOOKS)[number];

/** A member of "Northwind Finance" with the role, who chose English. */
function northwindMember(role: string) {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const user = world.api.addUser({ email: `${crypto.randomUUID()}@example.com`, name: 'Ada Lovelace', locale: 'en' });
  world.api.auth.addMember(organization.id, user.id, role);
  return { user, organizationId: organization.id };
}

async function openSignedIn(
  member: ReturnType<typeof northwindMember>,
  path: string,
  options: BrowserContextOptions & { permissions?: string[] } = {},
): Promise<Page> {
  const { permissions, ...look } = options;
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, reducedMotion: 'reduce', ...look });
  if (permissions) await context.grantPermissions(permissions, { origin: world.pageOrigin });
  await context.addCookies([{ name: SESSION_COOKIE, value: world.api.startSession(member.user.id, member.organizationId), url: world.apiOrigin }]);
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}${path}`);
  await page.getByRole('heading', { level: 1 }).waitFor();
  return page;
}

const DENIED = 'This device did not allow notifications. The control stays off until the system permission is allowed.';

describe('the Notifications page', () => {
  it('turns a switch on with notifications granted, and it stays on after a reload', async () => {
    const page = await openSignedIn(northwindMember('member'), '/settings/notifications', { permissions: ['notifications'] });
    const scheduled = page.getByRole('switch', { name: 'Scheduled tasks' });
    await expect.poll(() => scheduled.isEnabled()).toBe(true);
    expect(await scheduled.getAttribute('aria-checked')).toBe('false');
    await scheduled.click();
    await expect.poll(() => scheduled.getAttribute('aria-checked')).toBe('true');
    await page.reload();
    await expect.poll(() => page.getByRole('switch', { name: 'Scheduled tasks' }).getAttribute('aria-checked')).toBe('true');
    expect(await page.getByText(DENIED).count()).toBe(0);
    await page.context().close();
  });

  it('keeps a switch off with the notice when notifications are denied', async () => {
    const page = await openSignedIn(northwindMember('member'), '/settings/notifications');
    // Headless Chromium answers a page's request for notifications with a refusal.
    const scheduled = page.getByRole('switch', { name: 'Scheduled tasks' });
    await expect.poll(() => scheduled.isEnabled()).toBe(true);
    await scheduled.click();
    await page.getByText(DENIED).waitFor();
    expect(await scheduled.getAttribute('aria-checked')).toBe('false');
    await page.context().close();
  });
});

describe('the Personalization page', () => {
  it('saves instructions and adds a memory that appears in the list', async () => {
    const member = northwindMember('member');
    const page = await openSignedIn(member, '/settings/personalization');
    const instructions = page.getByRole('textbox', { name: 'Your instructions' });
    await expect.poll(() => instructions.isEnabled()).toBe(true);
    await instructions.fill('  Answer in English, amounts in EUR.  ');
    await page.getByRole('button', { name: 'Save instructions' }).click();
    await page.getByText('Preferences saved. They apply to future chats.').waitFor();
    expect(world.api.personalMemories.settingsOf(member.user.id).instructions).toBe('Answer in English, amounts in EUR.');

    await page.getByText('You have no saved personal memories.').waitFor();
    await page.getByRole('textbox', { name: 'Add a memory' }).fill('Month-end close runs on the third working day.');
    await page.getByRole('button', { name: 'Save memory' }).click();
    await page.getByTestId('memory-row').filter({ hasText: 'Month-end close runs on the third working day.' }).waitFor();
    expect(await page.getByRole('textbox', { name: 'Add a memory' }).inputValue()).toBe('');
    await page.context().close();
  });
});

describe('the Models page', () => {
  it('lets an admin change the default model', async () => {
    const member = northwindMember('admin');
    const page = await openSignedIn(member, '/settings/models');
    await page.getByRole('switch', { name: 'Enable Northwind Reasoner' }).click();
    await page.getByText('Model availability updated').first().waitFor();
    const select = page.getByRole('combobox', { name: 'Default model' });
    await expect.poll(() => select.isEnabled()).toBe(true);
    await select.click();
    await page.getByRole('option', { name: 'Northwind Reasoner' }).click();
    await page.getByText('Default model updated').first().waitFor();
    await expect.poll(() => world.api.modelSettings.policyOf(member.organizationId).defaultModelId).toBe('northwind-reasoner');
    expect(await page.getByRole('switch', { name: 'Enable Northwind Reasoner' }).isDisabled()).toBe(true);
    await page.context().close();
  });
});

describe('how the pages look', () => {
  const sizeOf = (look: Look) => `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;

  it.each(SCREENSHOT_LOOKS)('pass the accessibility check and show focus ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const member = northwindMember('owner');
    world.api.personalMemories.addMemory(member.user.id, { content: 'Prefer tables for reconciliations.', kind: 'decision' });
    world.api.personalMemories.addMemory(member.user.id, { content: 'Keep answers short.', kind: 'open_work', confirmation: 'inferred', origin: 'automatic_preference' });
    Object.assign(world.api.personalMemories.settingsOf(member.user.id), { instructions: 'Answer in English. Amounts in EUR.', automaticMemory: true });

    const pages = [
      { path: '/settings/notifications', name: 'notifications', ready: (page: Page) => page.getByRole('switch', { name: 'Scheduled tasks' }), focus: 'Scheduled tasks' },
      { path: '/settings/personalization', name: 'personalization', ready: (page: Page) => page.getByTestId('memory-row').first(), focus: 'Edit' },
      { path: '/settings/models', name: 'models', ready: (page: Page) => page.getByRole('region', { name: 'Northwind AI' }), focus: 'Enable Northwind Small' },
    ];
    for (const { path, name, ready, focus } of pages) {
      const page = await openSignedIn(member, path, look);
      await ready(page).waitFor();
      await page.mouse.move(0, 0);
      expect(await seriousAccessibilityViolations(page)).toEqual([]);
      // Reach a control with the keyboard, so the screenshot shows a focus ring.
      const target = page.getByRole(name === 'personalization' ? 'button' : 'switch', { name: focus }).first();
      await target.focus();
      await page.keyboard.press('Shift+Tab');
      await page.keyboard.press('Tab');
      await expect.poll(() => target.evaluate((element) => element.matches(':focus-visible'))).toBe(true);
      await page.evaluate(() => document.fonts.ready.then(() => undefined));
      await page.screenshot({ path: join(screenshotDir, `settings-${name}-${sizeOf(look)}.png`), fullPage: true });
      await page.context().close();
    }
  });
});
