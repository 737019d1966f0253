// The organization pages in Chromium against the fake server's HTTP server: an owner invites an
// address (pending, then sent again), makes a member an admin and sets the default language to
// Italian; a member who never chose a language then signs in in another browser and reads the
// pages in Italian, without the administrators' controls. Both pages pass the accessibility check
// in both themes, show keyboard focus, and are screenshot at two window sizes (to
// QUARLENT_SCREENSHOT_DIR, or a new temporary folder).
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
  screenshotDir = process.env.QUARLENT_SCREENSHOT_DIR ?? (await mkdtemp(join(tmpdir(), 'quarlent-organization-pages-')));
  await mkdir(screenshotDir, { recursive: true });
  console.log(`organization page screenshots: ${screenshotDir}`);
});
afterAll(async () => {
  await world.close();
});

type Look = (typeof SCREENSHOT_LOOKS)[number];

/** Northwind with its owner (English), a member who chose English and one who never chose a language. */
function northwind() {
  const organization = world.api.addOrganization({ name: 'Northwind Finance' });
  const member = (name: string, role: string, locale: string | null) => {
    const user = world.api.addUser({ email: `${name.split(' ')[0]?.toLowerCase() ?? 'someone'}.${crypto.randomUUID().slice(0, 6)}@example.com`, name, locale });
    world.api.auth.addMember(organization.id, user.id, role);
    return { user, member: world.api.auth.memberOf(organization.id, user.id), token: () => world.api.startSession(user.id, organization.id) };
  };
  const owner = member('Ada Lovelace', 'owner', 'en');
  world.api.auth.passwords.set(owner.user.id, 'correct horse');
  const bob = member('Bob Stone', 'member', 'en');
  world.api.signInMethods.googleAccounts.set(bob.user.id, bob.user.email);
  const grace = member('Grace Hopper', 'member', null);
  world.api.access.invite({ organizationId: organization.id, email: 'auditor@example.com' });
  return { organization, owner, bob, grace };
}

function openSignedIn(token: string, path: string, look: Partial<Look> = {}): Promise<Page> {
  return openSignedInPage(world, token, path, look);
}

describe('the organization pages', () => {
  it('let an owner invite, change a role and set the default language, which a member without a language then reads in', async () => {
    const { organization, owner, bob, grace } = northwind();
    const page = await openSignedIn(owner.token(), '/settings/organization/members');
    await page.getByRole('heading', { name: 'Members', level: 1 }).waitFor();

    const invite = async () => {
      await page.getByRole('textbox', { name: 'Email address' }).fill('new.hire@example.com');
      await page.getByRole('button', { name: 'Send invitation' }).click();
      await page.getByText('Invitation sent to new.hire@example.com').last().waitFor();
      await expect.poll(() => page.getByRole('textbox', { name: 'Email address' }).inputValue()).toBe('');
    };
    await invite();
    const pending = page.getByRole('region', { name: 'Pending invitations' });
    await pending.getByText('new.hire@example.com').waitFor();
    await invite();
    expect(world.api.organizationAdmin.sentInvitations.map((sent) => sent.email)).toEqual(['new.hire@example.com', 'new.hire@example.com']);
    expect(await pending.getByText('new.hire@example.com').count()).toBe(1);

    await page.getByRole('combobox', { name: `Role for ${bob.user.email}` }).click();
    await page.getByRole('option', { name: 'Admin' }).click();
    await page.getByText(`${bob.user.email} is now Admin`).waitFor();
    expect(bob.member?.role).toBe('admin');

    await page.goto(`${world.pageOrigin}/settings/organization`);
    await page.getByRole('heading', { name: 'Organization', level: 1 }).waitFor();
    await page.getByRole('combobox', { name: 'Organization default language' }).click();
    await page.getByRole('option', { name: 'Italiano' }).click();
    await page.getByText('Default language updated').waitFor();
    expect(organization.defaultLocale).toBe('it');
    // The owner chose English, which stays.
    expect(await page.locator('html').getAttribute('lang')).toBe('en');
    await page.context().close();

    const gracePage = await openSignedIn(grace.token(), '/settings/organization/members');
    await gracePage.getByRole('heading', { name: 'Membri', level: 1 }).waitFor();
    expect(await gracePage.locator('html').getAttribute('lang')).toBe('it');
    await gracePage.getByText('Non hai il permesso di invitare membri.').waitFor();
    await gracePage.getByRole('region', { name: 'Inviti in attesa' }).getByText('new.hire@example.com').waitFor();
    expect(await gracePage.getByRole('combobox').count()).toBe(0);
    expect(await gracePage.getByRole('region', { name: 'Esportazione dell’accesso ai progetti' }).count()).toBe(0);

    await gracePage.goto(`${world.pageOrigin}/settings/organization`);
    await gracePage.getByRole('heading', { name: 'Organizzazione', level: 1 }).waitFor();
    await gracePage.getByText('Solo un amministratore può rinominare l’organizzazione.').waitFor();
    await gracePage.getByText('Solo un amministratore può cambiare la lingua predefinita.').waitFor();
    expect(await gracePage.getByRole('switch', { name: 'Consenti link pubblici alle app' }).isDisabled()).toBe(true);
    await gracePage.context().close();
  });

  it.each(SCREENSHOT_LOOKS)('look right ($colorScheme, $viewport.width x $viewport.height)', async (look) => {
    const { owner, bob } = northwind();
    const size = `${look.colorScheme}-${String(look.viewport.width)}x${String(look.viewport.height)}`;
    const page = await openSignedIn(owner.token(), '/settings/organization', look);
    await page.getByRole('heading', { name: 'Organization', level: 1 }).waitFor();
    await page.getByRole('switch', { name: 'Allow public app links' }).and(page.locator(':enabled')).waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('textbox', { name: 'Organization name' }).focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => page.getByRole('button', { name: 'Save' }).evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.evaluate(() => document.fonts.ready.then(() => undefined));
    await page.screenshot({ path: join(screenshotDir, `organization-${size}.png`), fullPage: true });

    await page.getByRole('link', { name: 'Members', exact: true }).click();
    await page.getByRole('heading', { name: 'Members', level: 1 }).waitFor();
    await page.getByRole('button', { name: 'Google' }).first().waitFor();
    await page.mouse.move(0, 0);
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.getByRole('textbox', { name: 'Email address' }).focus();
    await page.keyboard.press('Tab');
    await expect.poll(() => page.getByRole('button', { name: 'Send invitation' }).evaluate((element) => element.matches(':focus-visible'))).toBe(true);
    await page.screenshot({ path: join(screenshotDir, `members-${size}.png`), fullPage: true });

    await page.getByRole('button', { name: `View project access of ${bob.user.email}` }).click();
    const sheet = page.getByRole('dialog', { name: 'Project access' });
    await sheet.waitFor();
    expect(await seriousAccessibilityViolations(page)).toEqual([]);
    await page.screenshot({ path: join(screenshotDir, `members-sheet-${size}.png`) });
    await page.keyboard.press('Escape');
    await sheet.waitFor({ state: 'detached' });
    await expect
      .poll(() => page.getByRole('button', { name: `View project access of ${bob.user.email}` }).evaluate((element) => element === document.activeElement))
      .toBe(true);
    await page.context().close();
  });
});
