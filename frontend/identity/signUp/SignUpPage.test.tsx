// The sign-up page against the fake server: what it shows and sends in each access mode, with and
// without an invitation, and where an accepted sign-up leads.
import { act, fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiError, json, type FakeAccessMode } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld } from '../../testing/pageWorld';
import { readPendingEmailVerification } from '../auth/pendingEmailVerification';
import { SignUpPage } from './SignUpPage';

const world = setUpPageWorld();

function renderSignUpAt(address: string) {
  return renderRoutesAt(
    address,
    <Routes>
      <Route path="/sign-up" element={<SignUpPage />} />
      <Route path="/verify-email" element={<h1>Verification page</h1>} />
      <Route path="/chat/new" element={<h1>New chat page</h1>} />
      <Route path="/accept-invitation/:invitationId" element={<h1>Invitation page</h1>} />
    </Routes>,
  );
}

const location = () => screen.getByTestId('location').textContent;
const form = () => screen.getByRole('button', { name: /Create account|Creating account/ }).closest('form')!;
const signUpBodies = () => world.server.requestsTo('/auth/sign-up/email').map((request) => JSON.parse(request.body) as unknown);

function fillForm(fields: { name?: string; email?: string; password?: string; organization?: string } = {}) {
  fireEvent.change(screen.getByLabelText('Name'), { target: { value: fields.name ?? 'Grace Hopper' } });
  fireEvent.change(screen.getByLabelText('Email'), { target: { value: fields.email ?? 'grace@example.com' } });
  fireEvent.change(screen.getByLabelText('Password'), { target: { value: fields.password ?? 'long enough' } });
  const organization = screen.queryByLabelText('Organization');
  if (organization) fireEvent.change(organization, { target: { value: fields.organization ?? '  Acme Treasury ' } });
}

/** An invitation to "Globex" (Spanish by default) for grace@example.com, in the given state. */
function inviteToGlobex(status: 'pending' | 'expired') {
  const globex = world.server.addOrganization({ name: 'Globex', defaultLocale: 'es' });
  const expiresAt = status === 'expired' ? '2020-01-01T00:00:00.000Z' : undefined;
  return world.server.access.invite({ organizationId: globex.id, email: 'grace@example.com', ...(expiresAt ? { expiresAt } : {}) });
}

type Mode = FakeAccessMode | 'not loaded';
const MODES: Mode[] = ['open', 'closed_beta', 'invite_only', 'not loaded'];

interface Row {
  next: 'none' | 'safe' | 'unsafe';
  mode: Mode;
  preview: 'pending' | 'expired' | null;
}

const ROWS: Row[] = [
  ...MODES.map((mode): Row => ({ next: 'none', mode, preview: null })),
  ...MODES.flatMap((mode): Row[] => [
    { next: 'safe', mode, preview: 'pending' },
    { next: 'safe', mode, preview: 'expired' },
  ]),
  ...MODES.map((mode): Row => ({ next: 'unsafe', mode, preview: null })),
];

const SUBTITLES = {
  open: 'Enter your organization. Access is created only after you verify your email.',
  closed: 'Create your account to request beta access or join a team by invitation.',
  pending: 'Invitation to Globex. Verify this email before accepting.',
  unavailable: 'You need a valid invitation to continue.',
};

function expectationsOf({ next, mode, preview }: Row) {
  const invited = next !== 'none';
  const loaded = mode !== 'not loaded';
  const open = mode === 'open';
  let subtitle: string;
  if (invited) subtitle = next === 'safe' && preview === 'pending' ? SUBTITLES.pending : SUBTITLES.unavailable;
  else subtitle = open ? SUBTITLES.open : SUBTITLES.closed;
  const sendable = loaded && (!invited || (next === 'safe' && preview === 'pending'));
  let refusal: string | null = null;
  if (!sendable) refusal = invited ? 'The invitation is not available. Request a valid link.' : 'Enter your organization name to create the account.';
  return {
    heading: invited ? 'Create your account to continue' : 'Create your account',
    subtitle,
    organizationField: !invited && open,
    google: !invited,
    sendable,
    refusal,
  };
}

describe('sign-up display and request', () => {
  it.each(ROWS)('next $next, mode $mode, invitation $preview', async (row) => {
    if (row.mode === 'not loaded') world.server.route('GET', '/access/policy', () => new Promise<Response>(() => undefined));
    else world.server.access.mode = row.mode;
    let address = '/sign-up';
    if (row.next === 'safe') address = `/sign-up?next=${encodeURIComponent(`/accept-invitation/${inviteToGlobex(row.preview ?? 'pending').id}`)}`;
    if (row.next === 'unsafe') address = `/sign-up?next=${encodeURIComponent('/projects/p1')}`;
    const expected = expectationsOf(row);

    renderSignUpAt(address);
    expect(await screen.findByRole('heading', { name: expected.heading })).toBeInTheDocument();
    expect(await screen.findByText(expected.subtitle)).toBeInTheDocument();
    const submit = screen.getByRole('button', { name: 'Create account' });
    if (expected.sendable) await waitFor(() => expect(submit).toBeEnabled());
    else expect(submit).toBeDisabled();
    expect(screen.queryByLabelText('Organization') !== null).toBe(expected.organizationField);
    expect(screen.queryByRole('button', { name: 'Continue with Google' }) !== null).toBe(expected.google);
    if (row.next === 'unsafe') expect(world.server.requestsTo('/auth/invitation/preview')).toEqual([]);

    // Submitted as it stands (even where the button would not let it be): sent, or refused here.
    fillForm();
    fireEvent.submit(form());
    if (expected.refusal !== null) {
      expect(await screen.findByText(expected.refusal)).toBeInTheDocument();
      expect(signUpBodies()).toEqual([]);
      return;
    }
    await waitFor(() => expect(signUpBodies()).toHaveLength(1));
    const common = { name: 'Grace Hopper', email: 'grace@example.com', password: 'long enough' };
    const invitationId = row.next === 'safe' ? new URLSearchParams(address.split('?')[1]).get('next')?.split('/').at(-1) : undefined;
    if (invitationId) expect(signUpBodies()[0]).toEqual({ ...common, locale: 'es', invitationId });
    else if (row.mode === 'open') expect(signUpBodies()[0]).toEqual({ ...common, locale: 'en', organizationName: 'Acme Treasury' });
    else expect(signUpBodies()[0]).toEqual({ ...common, locale: 'en' });
  });

  it('shows the failure to load the access mode with a retry, and the form works once it loads', async () => {
    world.server.refuseNext('GET', '/access/policy', () => apiError(503, 'UNAVAILABLE', 'down'));
    renderSignUpAt('/sign-up');
    expect(await screen.findByText('We could not complete this action. Check your details and try again.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Create account' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    expect(screen.queryByText('We could not complete this action. Check your details and try again.')).not.toBeInTheDocument();
    expect(world.server.requestsTo('/access/policy').map((request) => new URL(request.url).search)).toEqual(['?revision=0', '?revision=1']);
  });

  it('shows that the invitation could not be loaded', async () => {
    world.server.route('POST', '/auth/invitation/preview', () => apiError(500, 'INTERNAL', 'down'));
    renderSignUpAt(`/sign-up?next=${encodeURIComponent(`/accept-invitation/${'a'.repeat(32)}`)}`);
    expect(await screen.findByText('We could not load the invitation. Go back to the original link and try again.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Create account' })).toBeDisabled();
  });

  it('links to sign-in with the safe next only', async () => {
    const next = `/accept-invitation/${'b'.repeat(32)}`;
    renderSignUpAt(`/sign-up?next=${encodeURIComponent(next)}`);
    expect(await screen.findByRole('link', { name: 'Sign in' })).toHaveAttribute('href', `/login?next=${encodeURIComponent(next)}`);
  });
});

describe('sign-up outcomes', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  it.each([
    {
      name: 'an address that has an account',
      arrange: () => world.server.addUser({ email: 'grace@example.com' }),
      text: 'An account already exists for that email. Sign in or use another email.',
    },
    { name: 'a short password', arrange: () => undefined, password: 'short', text: 'The password must contain at least 8 characters.' },
    {
      name: 'a refusal without a code',
      arrange: () => world.server.route('POST', '/auth/sign-up/email', () => new Response('<html>bad gateway</html>', { status: 502 })),
      text: 'We could not create your account. Try again in a few seconds.',
    },
    {
      name: 'a code the table lacks',
      arrange: () => world.server.route('POST', '/auth/sign-up/email', () => apiError(400, 'SOMETHING_NEW', 'no')),
      text: 'Something went wrong. Try again in a few seconds.',
    },
    {
      name: 'a verification without the masked address',
      arrange: () => world.server.route('POST', '/auth/sign-up/email', () => json({ isVerificationRequired: true })),
      text: 'We could not create your account. Try again in a few seconds.',
    },
    {
      name: 'no answer',
      arrange: () => world.server.route('POST', '/auth/sign-up/email', () => Response.error()),
      text: 'We could not create your account. Try again in a few seconds.',
    },
  ])('shows the text for $name, keeps the form and stays', async ({ arrange, password, text }) => {
    arrange();
    renderSignUpAt('/sign-up');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    fillForm({ password });
    fireEvent.submit(form());
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(location()).toBe('/sign-up');
    expect(screen.getByLabelText('Email')).toHaveValue('grace@example.com');
    expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled();
  });

  it('keeps the masked address and goes to verification when the server asks for it', async () => {
    world.server.access.signUpRequiresVerification = true;
    renderSignUpAt('/sign-up');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    fillForm();
    fireEvent.submit(form());
    expect(await screen.findByRole('heading', { name: 'Verification page' })).toBeInTheDocument();
    expect(location()).toBe('/verify-email');
    expect(readPendingEmailVerification()).toEqual({ maskedEmail: 'g•••@example.com' });
  });

  it('shows the ready view for an open sign-up, then opens the workspace after 1.5 s', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const advance = (milliseconds: number) =>
      act(async () => {
        await vi.advanceTimersByTimeAsync(milliseconds);
      });
    renderSignUpAt('/sign-up');
    for (let step = 0; step < 50 && screen.getByRole('button', { name: 'Create account' }).hasAttribute('disabled'); step += 1) await advance(10);
    fillForm({ organization: ' Acme Treasury ' });
    fireEvent.submit(form());
    for (let step = 0; step < 100 && !screen.queryByRole('heading', { name: "You're in" }); step += 1) await advance(10);

    expect(screen.getByText("You're an Admin of Acme Treasury. Opening your workspace…")).toBeInTheDocument();
    const grace = [...world.server.users.values()].find((user) => user.email === 'grace@example.com')!;
    const [organization] = world.server.auth.organizationsOf(grace.id);
    expect(organization?.name).toBe('Acme Treasury');
    expect(world.server.auth.memberOf(organization!.id, grace.id)?.role).toBe('owner');
    await advance(1_400);
    expect(location()).toBe('/sign-up');
    await advance(200);
    expect(location()).toBe('/chat/new');
  });

  it.each([
    { name: 'a closed sign-up', mode: 'closed_beta' as const, invited: false, lands: '/chat/new' },
    { name: 'an invited sign-up', mode: 'invite_only' as const, invited: true, lands: 'the invitation' },
  ])('goes on from $name to $lands with the session read', async ({ mode, invited }) => {
    world.server.access.mode = mode;
    const next = invited ? `/accept-invitation/${inviteToGlobex('pending').id}` : null;
    renderSignUpAt(next ? `/sign-up?next=${encodeURIComponent(next)}` : '/sign-up');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    fillForm();
    fireEvent.submit(form());
    await waitFor(() => expect(location()).toBe(next ?? '/chat/new'));
    expect(world.cookie).not.toBeNull();
    expect(world.server.requestsTo('/auth/get-session').length).toBeGreaterThan(0);
  });

  it('sends one sign-up for a double submit', async () => {
    world.server.access.mode = 'closed_beta';
    renderSignUpAt('/sign-up');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    fillForm();
    fireEvent.submit(form());
    fireEvent.submit(form());
    await waitFor(() => expect(location()).toBe('/chat/new'));
    expect(signUpBodies()).toHaveLength(1);
  });

  it('aborts a sign-up still running when the page goes away and ignores its answer', async () => {
    let release: () => void = () => undefined;
    let aborted = false;
    world.server.route('POST', '/auth/sign-up/email', ({ request }) => {
      request.signal.addEventListener('abort', () => {
        aborted = true;
      });
      return new Promise<Response>((resolve) => {
        release = () => resolve(json({ isVerificationRequired: true, maskedEmail: 'g•••@example.com' }));
      });
    });
    const { unmount } = renderSignUpAt('/sign-up');
    await waitFor(() => expect(screen.getByRole('button', { name: 'Create account' })).toBeEnabled());
    fillForm();
    fireEvent.submit(form());
    await waitFor(() => expect(signUpBodies()).toHaveLength(1));
    unmount();
    release();
    await waitFor(() => expect(aborted).toBe(true));
    expect(readPendingEmailVerification()).toBeNull();
  });
});
