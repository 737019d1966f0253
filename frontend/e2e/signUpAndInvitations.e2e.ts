// Sign-up and invitations in a real browser against the fake server over TLS: an invited person
// who opens the link signed out, creates the account from it and accepts; and a closed-beta sign-up
// that verifies its address, applies and, once approved, creates its organization. Every page
// opened passes the accessibility check, measured without motion so no colour is caught mid-fade.
import type { Page } from 'playwright-core';
import { afterAll, beforeAll, describe, expect, it } from 'vitest';
import { seriousAccessibilityViolations } from './support/accessibility';
import { startWebClientWorld, type WebClientWorld } from './support/webClient';

let world: WebClientWorld;

beforeAll(async () => {
  world = await startWebClientWorld();
});
afterAll(async () => {
  await world.close();
});

async function expectAccessible(page: Page): Promise<void> {
  expect(await seriousAccessibilityViolations(page)).toEqual([]);
}

async function waitForServer(check: () => boolean, what: string): Promise<void> {
  for (let attempt = 0; attempt < 100; attempt += 1) {
    if (check()) return;
    await new Promise((resolve) => setTimeout(resolve, 100));
  }
  throw new Error(`timed out waiting for ${what}`);
}

describe('an invitation link', () => {
  it('takes an invited person from the link, signed out, through sign-up and back to accept, into the organization', async () => {
    const globex = world.api.addOrganization({ name: 'Globex Treasury' });
    world.api.access.mode = 'invite_only';
    const invitation = world.api.access.invite({ organizationId: globex.id, email: 'grace@example.com' });
    const { context, page } = await world.newPage({ reducedMotion: 'reduce' });

    await page.goto(`${world.pageOrigin}/accept-invitation/${invitation.id}`);
    await page.getByRole('heading', { name: 'You were invited to Globex Treasury' }).waitFor();
    await page.getByText('Invitation for g•••@example.com. Use the email that received the invitation.').waitFor();
    await expectAccessible(page);

    await page.getByRole('link', { name: 'Create account' }).click();
    await page.getByRole('heading', { name: 'Create your account to continue' }).waitFor();
    await page.getByText('Invitation to Globex Treasury. Verify this email before accepting.').waitFor();
    await expectAccessible(page);
    await page.getByLabel('Name').fill('Grace Hopper');
    await page.getByLabel('Email').fill('grace@example.com');
    await page.getByLabel('Password', { exact: true }).fill('a long password');
    await page.getByRole('button', { name: 'Create account' }).click();

    // Back on the invitation, now as the invitee.
    await page.getByRole('button', { name: 'Accept invitation' }).waitFor();
    expect(new URL(page.url()).pathname).toBe(`/accept-invitation/${invitation.id}`);
    await page.getByText('You will continue as grace@example.com. Your account will only join when you accept.').waitFor();
    await expectAccessible(page);
    await page.getByRole('button', { name: 'Accept invitation' }).click();

    await page.waitForURL(`${world.pageOrigin}/projects`);
    const grace = [...world.api.users.values()].find((user) => user.email === 'grace@example.com');
    expect(world.api.auth.memberOf(globex.id, grace?.id ?? '')?.role).toBe('member');
    await waitForServer(() => world.api.auth.sessionsOf(grace?.id ?? '').some((session) => session.activeOrganizationId === globex.id), 'the organization');
    await page.locator('[data-slot="signed-in-layout"], main').first().waitFor();
    await expectAccessible(page);
    await context.close();
  }, 60_000);
});

describe('closed beta', () => {
  it('signs up, verifies the address, applies, and creates the organization once approved', async () => {
    world.api.access.mode = 'closed_beta';
    const { context, page } = await world.newPage({ reducedMotion: 'reduce' });

    await page.goto(`${world.pageOrigin}/sign-up`);
    await page.getByText('Create your account to request beta access or join a team by invitation.').waitFor();
    await expectAccessible(page);
    await page.getByLabel('Name').fill('Ada Byron');
    await page.getByLabel('Email').fill('ada.byron@example.com');
    await page.getByLabel('Password', { exact: true }).fill('a long password');
    await page.getByRole('button', { name: 'Create account' }).click();

    // Signed in without an organization: the address must be verified before applying.
    await page.getByText('Verify your account email before requesting access.').waitFor();
    await expectAccessible(page);
    await page.getByRole('button', { name: 'Verify email' }).click();
    await page.getByRole('heading', { name: 'Check your email' }).waitFor();
    const ada = [...world.api.users.values()].find((user) => user.email === 'ada.byron@example.com');
    await waitForServer(() => world.api.emailVerification.lastCodeOf(ada?.id ?? '') !== null, 'the code');
    await page.getByLabel('Verification code').fill(world.api.emailVerification.lastCodeOf(ada?.id ?? '') ?? '');
    await page.getByRole('button', { name: 'Verify email' }).click();

    await page.getByRole('heading', { name: 'Request beta access' }).waitFor();
    await expectAccessible(page);
    await page.getByLabel('Organization name').fill('Byron Analytics');
    await page.getByLabel('What would you like to solve with Quarlent?').fill('Close the month faster with matched bank lines.');
    await page.getByLabel('Another way to contact you (optional)').click();
    await page.getByRole('option', { name: 'Phone with country code' }).click();
    await page.getByRole('textbox', { name: 'Phone with country code' }).fill('+44 20 7946 0958');
    await page.getByRole('button', { name: 'Join the waitlist' }).click();
    await page.getByRole('heading', { name: 'You are on the list' }).waitFor();
    await expectAccessible(page);

    world.api.access.approve(ada?.id ?? '');
    await page.getByRole('button', { name: 'Check access' }).click();
    await page.getByRole('heading', { name: 'Your beta access is approved' }).waitFor();
    expect(await page.getByLabel('Organization name').inputValue()).toBe('Byron Analytics');
    await expectAccessible(page);
    await page.getByRole('button', { name: 'Create organization and continue' }).click();

    await page.getByRole('heading', { name: 'Your beta access is approved' }).waitFor({ state: 'detached' });
    expect(world.api.auth.organizationsOf(ada?.id ?? '').map((organization) => organization.name)).toEqual(['Byron Analytics']);
    expect(new URL(page.url()).pathname).toBe('/chat/new');
    await context.close();
  }, 60_000);
});
