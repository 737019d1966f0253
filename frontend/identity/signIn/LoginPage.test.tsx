import { fireEvent, screen, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { readPendingEmailVerification } from '../auth/pendingEmailVerification';
import { addUserWithPassword, renderPageAt, setUpPageWorld, signOutBrowser } from '../../testing/pageWorld';
import { LoginPage } from './LoginPage';

const world = setUpPageWorld();
const PASSWORD = 'correct horse';
const INVITATION = `/accept-invitation/${'i'.repeat(32)}`;

function fillAndSubmit(email: string, password: string) {
  fireEvent.change(screen.getByLabelText('Email'), { target: { value: email } });
  fireEvent.change(screen.getByLabelText('Password'), { target: { value: password } });
  fireEvent.submit(screen.getByRole('button', { name: 'Sign in' }).closest('form')!);
}

function location(): string {
  return screen.getByTestId('location').textContent;
}

describe('password sign-in', () => {
  it.each([
    { name: 'a shared App next', next: '/s/month-end', lands: '/s/month-end' },
    { name: 'a project next, which is ignored', next: '/projects/p1', lands: '/chat/new' },
    { name: 'an absolute next, which is ignored', next: 'https://evil.example/s/x', lands: '/chat/new' },
  ])('with $name, lands on $lands with the only organization active', async ({ next, lands }) => {
    await signOutBrowser(world);
    const user = addUserWithPassword(world, PASSWORD);
    const organization = world.server.addOrganization();
    world.server.auth.addMember(organization.id, user.id, 'owner');
    renderPageAt(<LoginPage />, `/login?next=${encodeURIComponent(next)}`);

    fillAndSubmit(user.email, PASSWORD);

    await waitFor(() => expect(location()).toBe(lands));
    expect([...world.server.sessions.values()].map((session) => session.activeOrganizationId)).toEqual([organization.id]);
  });

  it.each([
    { name: 'a known code', answer: () => apiError(401, 'INVALID_EMAIL_OR_PASSWORD', 'no'), text: 'We could not sign you in. Check your email and password, then try again in a few seconds.' },
    { name: 'a code the table lacks', answer: () => apiError(400, 'SOMETHING_NEW', 'no'), text: 'Something went wrong. Try again in a few seconds.' },
    { name: 'no readable code', answer: () => new Response('<html>bad gateway</html>', { status: 502 }), text: 'We could not sign you in. Check your email and password, then try again in a few seconds.' },
    { name: 'an unverified address code', answer: () => apiError(403, 'EMAIL_NOT_VERIFIED', 'no'), text: 'Verify your email before signing in.' },
  ])('shows the text of $name and stays on the page', async ({ answer, text }) => {
    world.server.route('POST', '/auth/sign-in/email', answer);
    renderPageAt(<LoginPage />, '/login');
    fillAndSubmit('ada@example.com', 'wrong');
    expect(await screen.findByRole('alert')).toHaveTextContent(text);
    expect(location()).toBe('/login');
    expect(screen.getByRole('button', { name: 'Sign in' })).toBeEnabled();
  });

  it('reports an accepted sign-in whose session cannot be read twice', async () => {
    const user = addUserWithPassword(world, PASSWORD);
    world.server.route('GET', '/auth/get-session', () => json(null));
    renderPageAt(<LoginPage />, '/login');
    fillAndSubmit(user.email, PASSWORD);
    expect(await screen.findByRole('alert')).toHaveTextContent(
      'Your credentials were accepted, but we could not load the session. Reload the page to continue.',
    );
    expect(location()).toBe('/login');
  });

  it('sends one sign-in when the form is submitted twice quickly', async () => {
    const user = addUserWithPassword(world, PASSWORD);
    renderPageAt(<LoginPage />, '/login');
    fillAndSubmit(user.email, PASSWORD);
    fireEvent.submit(screen.getByLabelText('Email').closest('form')!);
    await waitFor(() => expect(location()).toBe('/chat/new'));
    expect(world.server.requestsTo('/auth/sign-in/email')).toHaveLength(1);
  });

  describe('an account that must verify its address', () => {
    it('keeps the masked address for the verification page and goes there', async () => {
      world.server.route('POST', '/auth/sign-in/email', () => apiError(403, 'EMAIL_VERIFICATION_REQUIRED', 'verify'));
      world.server.route('GET', '/auth/email-verification/context', () => json({ maskedEmail: 'a•••@example.com' }));
      renderPageAt(<LoginPage />, '/login');
      fillAndSubmit('ada@example.com', PASSWORD);
      await waitFor(() => expect(location()).toBe('/verify-email'));
      expect(readPendingEmailVerification()).toEqual({ maskedEmail: 'a•••@example.com' });
    });

    it('shows the sign-in failure when the context has no masked address', async () => {
      world.server.route('POST', '/auth/sign-in/email', () => apiError(403, 'EMAIL_VERIFICATION_REQUIRED', 'verify'));
      world.server.route('GET', '/auth/email-verification/context', () => json({ next: '/s/x' }));
      renderPageAt(<LoginPage />, '/login');
      fillAndSubmit('ada@example.com', PASSWORD);
      expect(await screen.findByRole('alert')).toHaveTextContent('We could not sign you in.');
      expect(readPendingEmailVerification()).toBeNull();
    });
  });
});

describe('links and returns', () => {
  it('gives the email field the first focus', () => {
    renderPageAt(<LoginPage />, '/login');
    expect(screen.getByLabelText('Email')).toHaveFocus();
  });

  it.each([
    { next: INVITATION, href: `/sign-up?next=${encodeURIComponent(INVITATION)}` },
    { next: `/accept-invitation/${'i'.repeat(31)}`, href: '/sign-up' },
    { next: '/s/shared-app', href: '/sign-up' },
  ])('the create-account link for next $next is $href', ({ next, href }) => {
    renderPageAt(<LoginPage />, `/login?next=${encodeURIComponent(next)}`);
    expect(screen.getByRole('link', { name: 'Create account' })).toHaveAttribute('href', href);
  });

  it.each([
    { error: 'account_not_linked', text: 'That Google email already has a password account. Sign in with email and password, then try Google again.' },
    { error: 'access_denied', text: 'We could not continue with Google. Try again in a few seconds.' },
  ])('a return from Google with error $error shows its text', ({ error, text }) => {
    renderPageAt(<LoginPage />, `/login?error=${error}`);
    expect(screen.getByRole('alert')).toHaveTextContent(text);
  });
});

describe('Google in a browser', () => {
  function pressGoogle() {
    fireEvent.click(screen.getByRole('button', { name: 'Continue with Google' }));
  }

  it('asks the server for the provider and follows its https address, with the next as callback', async () => {
    renderPageAt(<LoginPage />, '/login?next=%2Fd%2Freport');
    pressGoogle();
    await waitFor(() => expect(world.pageLoads).toHaveLength(1));
    const [social] = world.server.requestsTo('/auth/sign-in/social');
    expect(JSON.parse(social!.body)).toMatchObject({
      provider: 'google',
      callbackURL: `${window.location.origin}/d/report`,
      errorCallbackURL: `${window.location.origin}/login`,
    });
    expect(world.pageLoads[0]?.address).toMatch(/^https:\/\/app\.quarlent\.example\/api\/auth\/fake-google\/authorize\?/);
  });

  it.each([
    { name: 'a script address', url: 'javascript:alert(document.cookie)' },
    { name: 'a data address', url: 'data:text/html,<script>alert(1)</script>' },
    { name: 'a plain http address', url: 'http://accounts.example/o/auth' },
    { name: 'an address with credentials', url: 'https://user:secret@accounts.example/o/auth' },
    { name: 'a relative address', url: '/login' },
  ])('does not follow $name and shows the Google failure', async ({ url }) => {
    world.server.desktopSignIn.googleAddressOverride = url;
    renderPageAt(<LoginPage />, '/login');
    pressGoogle();
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not continue with Google. Try again in a few seconds.');
    expect(world.pageLoads).toEqual([]);
  });

  it('shows the Google failure when the server refuses', async () => {
    world.server.route('POST', '/auth/sign-in/social', () => apiError(400, 'PROVIDER_NOT_FOUND', 'no'));
    renderPageAt(<LoginPage />, '/login');
    pressGoogle();
    expect(await screen.findByRole('alert')).toHaveTextContent('We could not continue with Google.');
    expect(screen.getByRole('button', { name: 'Continue with Google' })).toBeEnabled();
  });

  it('offers Microsoft only as a disabled button', () => {
    renderPageAt(<LoginPage />, '/login');
    expect(screen.getByRole('button', { name: 'Continue with Microsoft' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Continue with Microsoft' })).toHaveAccessibleDescription('Microsoft coming soon');
  });
});
