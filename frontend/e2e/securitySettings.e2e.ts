// The Security settings page in Chromium against the fake server's HTTP server: a member changes
// the password with the current one, signs out and signs in with the new one; a member connects
// Google, going to Google's origin (answered here with the return to the page, the server's side
// played by the fake server's hook) and back; the page passes the accessibility check in both
// themes, shows keyboard focus, and is screenshot at two window sizes (to QUARLENT_SCREENSHOT_DIR,
// or a new temporary folder).
import { mkdir, mkdtemp } from 'node:fs/promises';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { FAKE_GOOGLE_ORIGIN, SESSION_COOKIE } from '../testing/fakeWorkspaceServer';
import { seriousAccessibilityViolations } from './support/accessibility';
import { SCREENSHOT_LOOKS } from './support/screenshotLooks';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;
let screenshotDir: string;

beforeAll(async () => {
  world = await startWebClientWorld();
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-security-settings-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`security settings screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

type Look = (typeof SCREENSHOT_LOOKS)[number];

const OLD_PASSWORD = 'correct horse battery';
const NEW_PASSWORD = 'staple of the month-end close';

interface Member {
  email: string;
  password?: boolean;
  google?: boolean;
  emailVerified?: boolean;
}

/** An owner of "Northwind Finance" who chose English, with the given sign-in methods. */
function northwindOwner({ password = true, google = false, emailVerified = true }: Partial<Member> = {}) {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const email = `${crypto.randomUUID()}@example.com`;
  const user = world.api.addUser({ email, name: 'Ada Lovelace', locale: 'en', emailVerified });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  if (password) world.api.auth.passwords.set(user.id, OLD_PASSWORD);
  if (google) world.api.signInMethods.googleAccounts.set(user.id, email);
  return { user, organizationId: organization.id, email };
}

async function openSignedIn(userId: string, organizationId: string, look: Partial<Look> = {}): Promise<Page> {
  const context = await world.browser.newContext({ ignoreHTTPSErrors: true, reducedMotion: 'reduce', ...look });
  await context.addCookies([{ name: SESSION_COOKIE, value: world.api.startSession(userId, organizationId), url: world.apiOrigin }]);
  const page = await context.newPage();
  await page.goto(`${world.pageOrigin}/settings/security`);
  await methods(page).getByRole('list').waitFor();
  return page;
}

const methods = (page: Page) => page.getByRole('region', { name: 'Sign-in methods' });
const changeForm = (page: Page) => methods(page).getByRole('form');
const googleRow = (page: Page) => methods(page).getByRole('listitem').filter({ hasText: 'Use Google to sign in' });

async function signInOnLoginPage(page: Page, email: string, password: string): Promise<void> {
  await page.getByPlaceholder('name@company.com').fill(email);
  await page.getByPlaceholder('Your password').fill(password);
  await page.getByRole('button', { name: 'Sign in', exact: true }).click();
}

describe('the Security settings page', () => {
  it('changes the password with the current one; after signing out only the new one signs in', async () => {
    const { user, organizationId, email } = northwindOwner();
    const page = await openSignedIn(user.id, organizationId);
    await methods(page).getByRole('button', { name: 'Change password' }).click();
    await changeForm(page).getByLabel('Current password').fill(OLD_PASSWORD);
    await changeForm(page).getByRole('button', { name: 'Confirm identity' }).click();
    await changeForm(page).getByRole('heading', { name: 'Set your password' }).waitFor();
    await changeForm(page).getByLabel('New password', { exact: true }).fill(NEW_PASSWORD);
    await changeForm(page).getByLabel('Confirm new password').fill(NEW_PASSWORD);
    await changeForm(page).getByRole('button', { name: 'Save password' }).click();
    await methods(page).getByText('Your sign-in method was updated. A security email has been queued.').waitFor();
    expect(world.api.auth.passwords.get(user.id)).toBe(NEW_PASSWORD);

    await page.getByRole('link', { name: 'Back to the application' }).click();
    await page.getByTestId('account-menu-trigger').click();
    await page.getByTestId('account-menu-log-out').click();
    await page.getByRole('heading', { name: 'Sign in', exact: true }).waitFor();

    await signInOnLoginPage(page, email, OLD_PASSWORD);
    await page.getByRole('alert').waitFor();
    expect(new URL(page.url()).pathname).toBe('/login');
    await signInOnLoginPage(page, email, NEW_PASSWORD);
    await page.getByTestId('account-menu-trigger').waitFor();
    expect(new URL(page.url()).pathname).not.toBe('/login');
    await page.context().close();
  });

  it('connects Google: confirm with the password, choose the account at Google, come back and connect', async () => {
    const { user, organizationId } = northwindOwner({ google: false });
    const page = await openSignedIn(user.id, organizationId);
    const googleVisits: string[] = [];
    // Google's side: the visit returns at once to the page, and the server keeps the chosen account.
    await page.route(`${FAKE_GOOGLE_ORIGIN}/**`, async (route) => {
      googleVisits.push(route.request().url());
      const back = world.api.signInMethods.completeGoogleVisit(user.id);
      await route.fulfill({ status: 302, headers: { Location: `${world.pageOrigin}${back}` } });
    });
    expect(await googleRow(page).textContent()).toContain('Not connected');

    await googleRow(page).getByRole('button', { name: 'Connect Google' }).click();
    await changeForm(page).getByLabel('Current password').fill(OLD_PASSWORD);
    await changeForm(page).getByRole('button', { name: 'Confirm identity' }).click();
    await changeForm(page).getByText(/^Only a Google account with the same verified email/).waitFor();
    await changeForm(page).getByRole('button', { name: 'Connect Google' }).click();

    await changeForm(page).getByRole('heading', { name: 'Connect this Google account?' }).waitFor();
    expect(new URL(page.url()).search).toBe('?authResult=connection-ready&action=connect-google');
    expect(googleVisits).toHaveLength(1);
    await changeForm(page).getByRole('button', { name: 'Connect Google' }).click();
    await methods(page).getByText('Your sign-in method was updated. A security email has been queued.').waitFor();
    await expect.poll(() => googleRow(page).textContent()).toContain('Connected');
    expect(await googleRow(page).textContent()).not.toContain('Not connected');
    expect(new URL(page.url()).search).toBe('');
    expect(world.api.signInMethods.googleAccounts.has(user.id)).toBe(true);
    await page.context().close();
  });

  const sizeOf = (look: Look) => `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;

  it.each(SCREENSHOT_LOOKS)('looks right with both methods and a form open ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { user, organizationId } = northwindOwner({ google: true });
    const page = await openSignedIn(user.id, organizationId, look);
    await page.getByRole('region', { name: 'Current session' }).waitFor();
    await methods(page).getByRole('button', { name: 'Change password' }).click();
    await changeForm(page).getByLabel('Current password').waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    // From "Cancel" back with the keyboard, so the screenshot shows a focus ring.
    await changeForm(page).getByRole('button', { name: 'Cancel' }).focus();
    await page.keyboard.press('Shift+Tab');
    const confirmWithGoogle = changeForm(page).getByRole('button', { name: 'Confirm with Google' });
    await expect.poll(() => confirmWithGoogle.evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `settings-security-${sizeOf(look)}.png`), fullPage: true });
    await page.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('looks right with Google only, unverified ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { user, organizationId } = northwindOwner({ password: false, google: true, emailVerified: false });
    const page = await openSignedIn(user.id, organizationId, look);
    await methods(page).getByRole('button', { name: 'Set password' }).click();
    await changeForm(page).getByRole('button', { name: 'Confirm with Google' }).waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `settings-security-google-only-${sizeOf(look)}.png`), fullPage: true });
    await page.context().close();
  });
});
