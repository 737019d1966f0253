// The Security settings page against the fake server: what each kind of account sees and may do,
// the three roads (a password set or changed, Google connected, Google disconnected) with the
// server's refusals, one step at a time, the verification e-mail, and only the signed-in user's
// methods on screen.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { useState, type ReactNode } from 'react';
import { describe, expect, it } from 'vitest';
import { CoverablePage } from '../../platform/routing';
import { refetchSession } from '../auth/authStores';
import { SessionGate } from '../gates/SessionGate';
import { SESSION_COOKIE, json } from '../../testing/fakeWorkspaceServer';
import { TEST_ORIGIN, renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SecuritySettingsPage } from './SecuritySettingsPage';

const world = setUpPageWorld();

interface Account {
  password?: boolean;
  google?: boolean;
  emailVerified?: boolean;
}

const OLD_PASSWORD = 'correct horse';

function renderSecurityPage(address: string): void {
  renderPageAt(
    <SessionGate>
      <SecuritySettingsPage />
    </SessionGate>,
    address,
  );
}

/** Sends a request to the fake server as the signed-in browser, outside the page. */
async function callServer(path: string, body: unknown): Promise<Record<string, unknown>> {
  const answer = await world.server.handle(
    new Request(`${TEST_ORIGIN}/api${path}`, {
      method: 'POST',
      headers: { Cookie: `${SESSION_COOKIE}=${world.cookie ?? ''}`, 'Content-Type': 'application/json' },
      body: JSON.stringify(body),
    }),
  );
  return (await answer?.json()) as Record<string, unknown>;
}

/** Signs a user with the account's methods in and opens the page at the address. */
async function openSecurityPage({ password = true, google = false, emailVerified = true }: Account = {}, address = '/settings/security') {
  const signedIn = signIn(world, { user: { emailVerified, email: 'ada@example.com' }, organizations: [{ name: 'Acme' }], active: 0 });
  if (password) world.server.auth.passwords.set(signedIn.user.id, OLD_PASSWORD);
  if (google) world.server.signInMethods.googleAccounts.set(signedIn.user.id, 'ada@example.com');
  renderSecurityPage(address);
  await methodsLoaded();
  return signedIn;
}

/** Waits for the methods' rows. */
async function methodsLoaded(): Promise<void> {
  await within(await screen.findByRole('region', { name: 'Sign-in methods' })).findByRole('list');
}

const methodsCard = () => screen.getByRole('region', { name: 'Sign-in methods' });
const button = (name: string | RegExp) => within(methodsCard()).getByRole('button', { name });
const queryButton = (name: string | RegExp) => within(methodsCard()).queryByRole('button', { name });
const form = () => within(methodsCard()).getByRole('form');
const row = (name: string) => within(methodsCard()).getAllByRole('listitem').find((item) => item.textContent.startsWith(name)) ?? null;
const fill = (label: string, value: string) => fireEvent.change(within(form()).getByLabelText(label), { target: { value } });
const submit = () => fireEvent.submit(form());
const location = () => screen.getByTestId('location').textContent;
const requestsTo = (path: string) => world.server.requestsTo(path);
const bodyOf = (path: string, index = -1) => JSON.parse(requestsTo(path).at(index)?.body ?? 'null') as unknown;

async function confirmWithCurrentPassword(): Promise<void> {
  fill('Current password', OLD_PASSWORD);
  submit();
  await within(methodsCard()).findByRole('heading', { level: 3, name: /^(Set your password|Disconnect Google\?|Connect Google)$/ });
  // The step is over when its button reads as the change again.
  await within(form()).findByRole('button', { name: /^(Save password|Disconnect Google|Connect Google)$/ });
}

describe('what each account sees', () => {
  it('shows both methods, the current session and the footer for an account with both', async () => {
    await openSecurityPage({ password: true, google: true });
    expect(screen.getByRole('heading', { level: 1, name: 'Security' })).toBeInTheDocument();
    expect(screen.getByText('Account security across all your organizations.')).toBeInTheDocument();
    expect(row('Google')).toHaveTextContent('Connected');
    expect(row('Password')).toHaveTextContent('Configured');
    expect(within(row('Google')!).getByText('Connected').closest('[data-slot="method-status-badge"]')).toHaveAttribute('data-positive', 'true');
    expect(screen.getByRole('region', { name: 'Current session' })).toHaveTextContent('Password');
    expect(screen.getByText('Security changes are sent to your verified account email.')).toBeInTheDocument();
    expect(button('Disconnect Google')).toBeEnabled();

    fireEvent.click(button('Change password'));
    expect(within(form()).getByLabelText('Current password')).toHaveAttribute('autocomplete', 'current-password');
    expect(within(form()).getByRole('button', { name: 'Confirm with Google' })).toBeEnabled();
    expect(within(form()).getByRole('button', { name: 'Confirm identity' })).toBeEnabled();
    expect(within(form()).getByText('Use a sign-in method already connected to this account. Confirmation expires in five minutes.')).toBeInTheDocument();
  });

  it('with Google only: disconnecting waits for a password, and the password is set after confirming with Google', async () => {
    await openSecurityPage({ password: false, google: true });
    expect(row('Password')).toHaveTextContent('Not configured');
    expect(within(row('Password')!).getByText('Not configured').closest('[data-slot="method-status-badge"]')).toHaveAttribute('data-positive', 'false');
    expect(button('Disconnect Google')).toBeDisabled();
    expect(button('Disconnect Google')).toHaveAttribute('title', 'Set a password before disconnecting your only sign-in method.');
    expect(within(methodsCard()).getByText('Set a password before disconnecting your only sign-in method.')).toBeInTheDocument();

    fireEvent.click(button('Set password'));
    expect(within(form()).queryByLabelText('Current password')).toBeNull();
    expect(within(form()).getAllByRole('button').map((element) => element.textContent)).toEqual(['Confirm with Google', 'Cancel']);
  });

  it('with a password only: Google can be connected', async () => {
    await openSecurityPage({ password: true, google: false });
    expect(row('Google')).toHaveTextContent('Not connected');
    fireEvent.click(button('Connect Google'));
    expect(within(form()).getByRole('heading', { name: 'Confirm your identity' })).toBeInTheDocument();
    expect(within(form()).getByLabelText('Current password')).toBeInTheDocument();
    expect(within(form()).queryByRole('button', { name: 'Confirm with Google' })).toBeNull();
  });

  it('without Google on the server: the row reads Unavailable and has no button', async () => {
    world.server.signInMethods.googleAvailable = false;
    await openSecurityPage({ password: true });
    expect(row('Google')).toHaveTextContent('Unavailable');
    expect(queryButton(/Google/)).toBeNull();
  });

  it.each([
    { open: 'Change password', google: true, submitEnabled: false },
    { open: 'Disconnect Google', google: true, submitEnabled: false },
    { open: 'Connect Google', google: false, submitEnabled: true },
  ])('with the e-mail not verified, "$open" can be submitted: $submitEnabled', async ({ open, google, submitEnabled }) => {
    await openSecurityPage({ password: true, google, emailVerified: false });
    expect(within(methodsCard()).getByText(/^Verify your account email before changing your password\./)).toBeInTheDocument();
    fireEvent.click(button(open));
    const confirm = within(form()).getByRole('button', { name: 'Confirm identity' });
    if (submitEnabled) expect(confirm).toBeEnabled();
    else expect(confirm).toBeDisabled();
  });

  it.each([
    { provider: 'google', shows: 'Google' },
    { provider: 'credential', shows: 'Password' },
    { provider: 'passkey', shows: 'Not available' },
  ])('names the current session signed in with $provider as $shows', async ({ provider, shows }) => {
    const { session } = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.signInMethods.sessionProviders.set(session.id, provider);
    renderSecurityPage('/settings/security');
    const card = await screen.findByRole('region', { name: 'Current session' });
    expect(card.querySelector('[data-slot="badge"]')).toHaveTextContent(shows);
  });
});

describe('changing the password', () => {
  it('confirms the identity, saves the new password and keeps the notice while the methods reload', async () => {
    const { user } = await openSecurityPage({ password: true });
    fireEvent.click(button('Change password'));
    expect(within(form()).getByLabelText('Current password')).toHaveFocus();
    await confirmWithCurrentPassword();
    expect(bodyOf('/auth-methods/confirm-password')).toEqual({ action: 'password', password: OLD_PASSWORD });
    expect(within(form()).getByLabelText('New password')).toHaveAttribute('autocomplete', 'new-password');
    expect(within(form()).getByLabelText('New password')).toHaveFocus();

    fill('New password', 'battery staple');
    fill('Confirm new password', 'battery staple');
    submit();
    expect(await within(methodsCard()).findByText('Your sign-in method was updated. A security email has been queued.')).toBeInTheDocument();
    expect(within(methodsCard()).queryByRole('form')).toBeNull();
    expect(bodyOf('/auth-methods/password')).toEqual({ proof: expect.any(String) as unknown, password: 'battery staple' });
    expect(world.server.auth.passwords.get(user.id)).toBe('battery staple');
    await waitFor(() => expect(requestsTo('/auth-methods')).toHaveLength(2));
    await waitFor(() => expect(button('Change password')).toBeEnabled());
    expect(within(methodsCard()).getByText('Your sign-in method was updated. A security email has been queued.')).toBeInTheDocument();
  });

  it('sends nothing when the two new passwords differ or the password is too short, and keeps the form', async () => {
    await openSecurityPage({ password: true });
    fireEvent.click(button('Change password'));
    await confirmWithCurrentPassword();
    fill('New password', 'battery staple');
    fill('Confirm new password', 'battery stable');
    submit();
    expect(await within(methodsCard()).findByRole('alert')).toHaveTextContent('Passwords do not match.');
    await waitFor(() => expect(within(form()).getByRole('button', { name: 'Save password' })).toBeEnabled());
    fill('New password', 'short');
    fill('Confirm new password', 'short');
    submit();
    await waitFor(() => expect(within(methodsCard()).getByRole('alert')).toHaveTextContent('The new password must have 8 to 128 characters.'));
    expect(requestsTo('/auth-methods/password')).toEqual([]);
    expect(within(form()).getByLabelText('Confirm new password')).toHaveValue('short');
  });

  it.each([
    {
      name: 'an expired proof',
      arrive: '/settings/security',
      prepare: async () => {
        fireEvent.click(button('Change password'));
        await confirmWithCurrentPassword();
        world.server.signInMethods.now = () => Date.now() + 5 * 60 * 1000;
      },
      message: 'This confirmation expired. Confirm your identity again.',
    },
    {
      name: "another change's proof kept by the server",
      arrive: '/settings/security?authResult=confirmed&action=password',
      prepare: () => Promise.resolve(),
      message: 'This confirmation was given for another change. Confirm your identity again.',
    },
  ])("shows the server's message for $name and keeps the form as it was", async ({ arrive, prepare, message }) => {
    const { user } = signIn(world, { user: { email: 'ada@example.com' }, organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.passwords.set(user.id, OLD_PASSWORD);
    world.server.signInMethods.googleAccounts.set(user.id, 'ada@example.com');
    // A visit to Google that confirmed the identity for disconnecting, not for the password.
    await callServer('/auth-methods/google/start', { action: 'disconnect-google', mode: 'confirm', proof: null });
    world.server.signInMethods.completeGoogleVisit(user.id);
    renderSecurityPage(arrive);
    await methodsLoaded();
    await prepare();
    fill('New password', 'battery staple');
    fill('Confirm new password', 'battery staple');
    submit();
    expect(await within(methodsCard()).findByRole('alert')).toHaveTextContent(message);
    expect(within(form()).getByRole('heading', { name: 'Set your password' })).toBeInTheDocument();
    expect(within(form()).getByLabelText('New password')).toHaveValue('battery staple');
    expect(world.server.auth.passwords.get(user.id)).toBe(OLD_PASSWORD);
  });

  it('back from Google on a page covered by the loading screen: the form takes the focus once the page is shown', async () => {
    const { user } = signIn(world, { user: { email: 'ada@example.com' }, organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.passwords.set(user.id, OLD_PASSWORD);
    let uncover: () => void = () => undefined;
    function CoveredPage({ children }: { children: ReactNode }) {
      const [covered, setCovered] = useState(true);
      uncover = () => setCovered(false);
      return <CoverablePage covered={covered}>{children}</CoverablePage>;
    }
    renderPageAt(
      <SessionGate>
        <CoveredPage>
          <SecuritySettingsPage />
        </CoveredPage>
      </SessionGate>,
      '/settings/security?authResult=failed&action=password',
    );
    const field = await screen.findByLabelText('Current password');
    // The effects of the render that opened the form run before the check.
    await act(() => Promise.resolve());
    expect(document.activeElement).toBe(document.body);

    act(() => uncover());
    expect(document.activeElement).toBe(field);
  });

  it('runs one step at a time: a second submit while the first is under way sends nothing', async () => {
    await openSecurityPage({ password: true });
    fireEvent.click(button('Change password'));
    fill('Current password', OLD_PASSWORD);
    const held = world.server.holdNext('POST', '/auth-methods/confirm-password');
    submit();
    await held.arrived;
    expect(within(form()).getByRole('button', { name: 'Please wait…' })).toBeDisabled();
    expect(button('Change password')).toBeDisabled();
    submit();
    fireEvent.click(within(form()).getByRole('button', { name: 'Please wait…' }));
    held.release();
    await within(methodsCard()).findByRole('heading', { name: 'Set your password' });
    expect(requestsTo('/auth-methods/confirm-password')).toHaveLength(1);
  });

  it('says so when the identity is not confirmed, and keeps the typed password', async () => {
    await openSecurityPage({ password: true });
    fireEvent.click(button('Change password'));
    fill('Current password', 'wrong guess');
    submit();
    expect(await within(methodsCard()).findByRole('alert')).toHaveTextContent('The current password is not correct.');
    expect(within(form()).getByLabelText('Current password')).toHaveValue('wrong guess');

    world.server.refuseNext('POST', '/auth-methods/confirm-password', () => json({}));
    await waitFor(() => expect(within(form()).getByRole('button', { name: 'Confirm identity' })).toBeEnabled());
    submit();
    await waitFor(() => expect(within(methodsCard()).getByRole('alert')).toHaveTextContent('Identity could not be confirmed.'));

    world.server.refuseNext('POST', '/auth-methods/confirm-password', () => new Response('<html>Bad gateway</html>', { status: 502 }));
    await waitFor(() => expect(within(form()).getByRole('button', { name: 'Confirm identity' })).toBeEnabled());
    submit();
    await waitFor(() => expect(within(methodsCard()).getByRole('alert')).toHaveTextContent('The change could not be completed. Try again.'));
  });
});

describe('Google', () => {
  it('confirms the identity at Google: the page goes to the checked address, and refuses any other', async () => {
    await openSecurityPage({ password: false, google: true });
    fireEvent.click(button('Set password'));
    fireEvent.click(within(form()).getByRole('button', { name: 'Confirm with Google' }));
    await waitFor(() => expect(world.pageLoads).toHaveLength(1));
    expect(new URL(world.pageLoads[0]!.address).origin).toBe('https://accounts.google.com');
    expect(bodyOf('/auth-methods/google/start')).toEqual({ action: 'password', mode: 'confirm', proof: null });

    world.server.refuseNext('POST', '/auth-methods/google/start', () => json({ url: 'https://accounts.google.com.evil.example/o/oauth2' }));
    await waitFor(() => expect(within(form()).getByRole('button', { name: 'Confirm with Google' })).toBeEnabled());
    fireEvent.click(within(form()).getByRole('button', { name: 'Confirm with Google' }));
    expect(await within(methodsCard()).findByRole('alert')).toHaveTextContent('Google sign-in is unavailable.');
    expect(world.pageLoads).toHaveLength(1);
  });

  it('connects the account chosen at Google with the proof the server kept, and the row reads Connected', async () => {
    const { user } = await openSecurityPage({ password: true, google: false });
    fireEvent.click(button('Connect Google'));
    await confirmWithCurrentPassword();
    expect(within(form()).getByText(/^Only a Google account with the same verified email/)).toBeInTheDocument();
    within(form()).getByRole('button', { name: 'Connect Google' }).click();
    await waitFor(() => expect(world.pageLoads).toHaveLength(1));
    expect(bodyOf('/auth-methods/google/start')).toEqual({ action: 'connect-google', mode: 'connect', proof: expect.any(String) as unknown });
    const back = world.server.signInMethods.completeGoogleVisit(user.id);
    expect(back).toBe('/settings/security?authResult=connection-ready&action=connect-google');
  });

  it('back from Google with the account chosen: one more submit connects it and the address loses its parameters', async () => {
    const { user } = signIn(world, { user: { email: 'ada@example.com' }, organizations: [{ name: 'Acme' }], active: 0 });
    world.server.auth.passwords.set(user.id, OLD_PASSWORD);
    const { proof } = await callServer('/auth-methods/confirm-password', { action: 'connect-google', password: OLD_PASSWORD });
    await callServer('/auth-methods/google/start', { action: 'connect-google', mode: 'connect', proof });
    const back = world.server.signInMethods.completeGoogleVisit(user.id);
    renderSecurityPage(back);
    expect(await within(await screen.findByRole('region', { name: 'Sign-in methods' })).findByRole('heading', { name: 'Connect this Google account?' })).toBeInTheDocument();
    expect(location()).toBe(back);
    within(form()).getByRole('button', { name: 'Connect Google' }).click();
    expect(await within(methodsCard()).findByText('Your sign-in method was updated. A security email has been queued.')).toBeInTheDocument();
    expect(bodyOf('/auth-methods/connect-google')).toEqual({ proof: 'cookie' });
    await waitFor(() => expect(row('Google')).toHaveTextContent('Connected'));
    await waitFor(() => expect(location()).toBe('/settings/security'));
  });

  it.each([
    { authResult: 'failed', action: 'password', alert: 'Google confirmation could not be completed.', notice: null, form: 'Confirm your identity' },
    { authResult: 'canceled', action: 'connect-google', alert: null, notice: 'Google connection canceled. Your methods have not changed.', form: 'Confirm your identity' },
  ])('back from Google with $authResult: says so, and opening another change clears it and the address', async ({ authResult, action, alert, notice, form: formTitle }) => {
    await openSecurityPage({ password: true, google: false }, `/settings/security?authResult=${authResult}&action=${action}`);
    expect(within(form()).getByRole('heading', { name: formTitle })).toBeInTheDocument();
    if (alert !== null) expect(within(methodsCard()).getByRole('alert')).toHaveTextContent(alert);
    if (notice !== null) expect(within(methodsCard()).getByText(notice)).toBeInTheDocument();
    expect(location()).toBe(`/settings/security?authResult=${authResult}&action=${action}`);

    fireEvent.click(within(form()).getByRole('button', { name: 'Cancel' }));
    expect(location()).toBe('/settings/security');
    expect(within(methodsCard()).queryByRole('form')).toBeNull();
    expect(within(methodsCard()).queryByRole('alert')).toBeNull();
  });

  it('disconnects Google for an account with a password', async () => {
    const { user } = await openSecurityPage({ password: true, google: true });
    fireEvent.click(button('Disconnect Google'));
    await confirmWithCurrentPassword();
    expect(within(form()).getByText(/^You will still be able to sign in with your password\./)).toBeInTheDocument();
    const disconnect = within(form()).getByRole('button', { name: 'Disconnect Google' });
    expect(disconnect).toHaveAttribute('type', 'submit');
    submit();
    await waitFor(() => expect(row('Google')).toHaveTextContent('Not connected'));
    expect(world.server.signInMethods.googleAccounts.has(user.id)).toBe(false);
  });
});

describe('the verification e-mail', () => {
  it("is sent with the page's own address to come back to, and links the development mailbox on the API's origin", async () => {
    world.server.signInMethods.verificationMailboxUrl = `${TEST_ORIGIN}/api/dev-mailbox/latest`;
    await openSecurityPage({ emailVerified: false });
    fireEvent.click(button('Verify email'));
    const link = await within(methodsCard()).findByRole('link', { name: 'Open development verification email' });
    expect(link).toHaveAttribute('href', `${TEST_ORIGIN}/api/dev-mailbox/latest`);
    expect(link).toHaveAttribute('rel', expect.stringContaining('noreferrer'));
    expect(within(methodsCard()).getByText('Check your email for the verification link. It expires in 10 minutes.')).toBeInTheDocument();
    expect(world.server.signInMethods.verificationEmails).toEqual([
      { userId: 'user-1', email: 'ada@example.com', callbackURL: `${window.location.origin}/settings/security` },
    ]);
  });

  it.each([
    { name: 'on another origin', mailbox: 'https://mail.example/inbox' },
    { name: 'with a script address', mailbox: 'javascript:alert(1)' },
    { name: 'where the server offers none', mailbox: null },
  ])('shows no mailbox link $name', async ({ mailbox }) => {
    world.server.signInMethods.verificationMailboxUrl = mailbox;
    await openSecurityPage({ emailVerified: false });
    fireEvent.click(button('Verify email'));
    await within(methodsCard()).findByText('Check your email for the verification link. It expires in 10 minutes.');
    await waitFor(() => expect(requestsTo('/auth-methods/verification-mailbox')).toHaveLength(1));
    await waitFor(() => expect(button('Verify email')).toBeEnabled());
    expect(within(methodsCard()).queryByRole('link')).toBeNull();
    expect(within(methodsCard()).queryByRole('alert')).toBeNull();
  });

  it('says so when the e-mail could not be sent', async () => {
    world.server.refuseNext('POST', '/auth/send-verification-email', () => json({ code: 'TOO_MANY_REQUESTS', message: 'Slow down' }, { status: 429 }));
    await openSecurityPage({ emailVerified: false });
    fireEvent.click(button('Verify email'));
    expect(await within(methodsCard()).findByRole('alert')).toHaveTextContent(
      'Verification email could not be sent. Try again or contact your administrator.',
    );
    expect(requestsTo('/auth-methods/verification-mailbox')).toEqual([]);
  });
});

describe('loading the methods', () => {
  it('shows the failure with Retry, which loads them again', async () => {
    world.server.refuseNext('GET', '/auth-methods', () => json({ code: 'INTERNAL' }, { status: 500 }));
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    renderSecurityPage('/settings/security');
    const card = await screen.findByRole('region', { name: 'Sign-in methods' });
    expect(await within(card).findByRole('alert')).toHaveTextContent('Could not load your sign-in methods.');
    expect(screen.queryByRole('region', { name: 'Current session' })).toBeNull();
    fireEvent.click(within(card).getByRole('button', { name: 'Retry' }));
    expect(await within(card).findByRole('list')).toBeInTheDocument();
  });

  it("shows only the signed-in user's methods: an answer loaded for the previous user is dropped", async () => {
    const ada = signIn(world, { user: { email: 'ada@example.com' }, organizations: [{ name: 'Acme' }], active: 0 });
    world.server.signInMethods.googleAccounts.set(ada.user.id, 'ada@example.com');
    const held = world.server.holdNext('GET', '/auth-methods');
    renderSecurityPage('/settings/security');
    await held.arrived;
    expect(await within(methodsCard()).findByRole('status')).toHaveTextContent('Loading sign-in methods…');

    const grace = world.server.addUser({ id: 'user-2', email: 'grace@example.com' });
    world.server.auth.addMember('org-1', grace.id, 'member');
    world.cookie = world.server.startSession(grace.id, 'org-1');
    await refetchSession();
    await waitFor(() => expect(row('Google')).toHaveTextContent('Not connected'));
    held.release();
    await waitFor(() => expect(requestsTo('/auth-methods')).toHaveLength(2));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(row('Google')).toHaveTextContent('Not connected');
  });
});
