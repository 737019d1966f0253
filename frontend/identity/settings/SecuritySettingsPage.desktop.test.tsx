// The Security settings page inside the desktop shell: the verification e-mail links back to the
// web application's public origin (the shell's own app origin opens nowhere else), and a visit to
// Google goes to the default browser while the page stays, ready for the next step.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { FakeShell } from '../../testing/fakeShell';
import { TEST_ORIGIN, renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { SecuritySettingsPage } from './SecuritySettingsPage';

const world = setUpPageWorld();

beforeEach(() => void new FakeShell().install());
afterEach(() => FakeShell.uninstall());

async function openSecurityPage({ password, emailVerified }: { password: boolean; emailVerified: boolean }) {
  const { user } = signIn(world, { user: { email: 'ada@example.com', emailVerified }, organizations: [{ name: 'Acme' }], active: 0 });
  if (password) world.server.auth.passwords.set(user.id, 'correct horse');
  world.server.signInMethods.googleAccounts.set(user.id, 'ada@example.com');
  renderPageAt(
    <SessionGate>
      <SecuritySettingsPage />
    </SessionGate>,
    '/settings/security',
  );
  const card = await screen.findByRole('region', { name: 'Sign-in methods' });
  await within(card).findByRole('list');
  return card;
}

describe('the Security settings page inside the desktop shell', () => {
  it("sends the verification e-mail with the web application's public address of the page", async () => {
    const card = await openSecurityPage({ password: true, emailVerified: false });
    fireEvent.click(within(card).getByRole('button', { name: 'Verify email' }));
    await within(card).findByText('Check your email for the verification link. It expires in 10 minutes.');
    expect(TEST_ORIGIN).not.toBe(window.location.origin);
    expect(world.server.signInMethods.verificationEmails.map((email) => email.callbackURL)).toEqual([`${TEST_ORIGIN}/settings/security`]);
  });

  it('opens Google in the default browser, says where the step goes on, and is ready again', async () => {
    const card = await openSecurityPage({ password: false, emailVerified: true });
    fireEvent.click(within(card).getByRole('button', { name: 'Set password' }));
    fireEvent.click(within(card).getByRole('button', { name: 'Confirm with Google' }));
    expect(await within(card).findByText(/^Google opened in your web browser\./)).toBeInTheDocument();
    expect(world.pageLoads.map((load) => new URL(load.address).origin)).toEqual(['https://accounts.google.com']);
    await waitFor(() => expect(within(card).getByRole('button', { name: 'Confirm with Google' })).toBeEnabled());
    expect(within(card).getByRole('button', { name: 'Set password' })).toBeEnabled();
  });
});
