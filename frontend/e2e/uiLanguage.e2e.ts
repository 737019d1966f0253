// The interface language of the signed-in pages in a real browser: the account's chosen language,
// else the organization's default (saved to the account), whatever the browser prefers.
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

/** A member of an organization whose default language is Spanish, signed in with it active. */
function signedInMember(locale: string | null) {
  const user = world.api.addUser({ locale });
  const organization = world.api.addOrganization({ name: 'Contabilidad', defaultLocale: 'es' });
  world.api.auth.addMember(organization.id, user.id, 'owner');
  return { user, token: world.api.startSession(user.id, organization.id) };
}

async function openSignedIn(token: string) {
  const { context, page } = await world.newPage({ locale: 'pt-BR' });
  await context.addCookies([{ name: 'quarlent.session_token', value: token, url: world.apiOrigin }]);
  await page.goto(`${world.pageOrigin}/chat/new`);
  await page.getByTestId('new-chat-page').waitFor();
  return { context, page };
}

/** The label of the toasts' area, a text of the tables that every page carries. */
function notificationsLabel(page: Page): Promise<string | null> {
  return page.locator('[data-slot="toaster"]').getAttribute('aria-label');
}

describe('the language of the signed-in pages', () => {
  it("is the account's own language", async () => {
    const { token } = signedInMember('it');
    const { context, page } = await openSignedIn(token);
    await page.locator('html[lang="it"]').waitFor({ state: 'attached' });
    await expect.poll(() => notificationsLabel(page)).toBe('Notifiche');
    expect(world.api.auth.userUpdates).toEqual([]);
    await context.close();
  });

  it("is the organization's default for an account that never chose one, and is saved to the account", async () => {
    const { user, token } = signedInMember(null);
    const { context, page } = await openSignedIn(token);
    await page.locator('html[lang="es"]').waitFor({ state: 'attached' });
    await expect.poll(() => notificationsLabel(page)).toBe('Notificaciones');
    await expect.poll(() => world.api.users.get(user.id)?.locale).toBe('es');
    expect(world.api.auth.userUpdates).toEqual([{ userId: user.id, fields: { locale: 'es' } }]);

    // After a reload the account's stored language is used, and nothing is saved again.
    await page.reload();
    await page.getByTestId('new-chat-page').waitFor();
    await page.locator('html[lang="es"]').waitFor({ state: 'attached' });
    expect(world.api.auth.userUpdates).toHaveLength(1);
    await context.close();
  });
});
