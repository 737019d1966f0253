// The invitation page against the fake server: what a visitor, the invitee and someone else see,
// accepting, changing account, and the failures.
import { fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { apiError, json, type FakeInvitation } from '../../testing/fakeWorkspaceServer';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { useAuthSession } from '../auth/authStores';
import { AcceptInvitationPage } from './AcceptInvitationPage';
import { fetchInvitationPreview } from './invitationPreview';

const world = setUpPageWorld();
const INVITEE = 'grace@example.com';

function ProjectsStandIn() {
  const session = useAuthSession();
  return <h1>{`Projects in ${session.data?.session.activeOrganizationId ?? 'none'}`}</h1>;
}

function renderInvitation(invitationId: string) {
  return renderRoutesAt(
    `/accept-invitation/${invitationId}`,
    <Routes>
      <Route path="/accept-invitation/:invitationId" element={<AcceptInvitationPage />} />
      <Route path="/login" element={<h1>Sign-in page</h1>} />
      <Route path="/projects" element={<ProjectsStandIn />} />
    </Routes>,
  );
}

const location = () => screen.getByTestId('location').textContent;

/** An invitation of Globex for the invitee, changed as given. */
function inviteToGlobex(fields: Partial<FakeInvitation> = {}) {
  const globex = world.server.addOrganization({ id: 'org-globex', name: 'Globex' });
  return world.server.access.invite({ organizationId: globex.id, email: INVITEE, expiresAt: '2031-03-04T15:30:00.000Z', ...fields });
}

type Session = 'none' | 'invitee' | 'someone else';

function signInAs(session: Session) {
  if (session === 'invitee') signIn(world, { user: { email: INVITEE } });
  if (session === 'someone else') signIn(world, { user: { email: 'eve@example.com' } });
}

const STATUS_TEXTS = {
  expired: 'This invitation expired. Ask an administrator for a new one.',
  canceled: 'This invitation was canceled.',
  accepted: 'This invitation was already accepted.',
  invalid: 'This invitation is not valid.',
};

describe('what the invitation page shows', () => {
  it.each([
    { session: 'none' as Session, shows: ['Create account', 'Sign in'], text: null, exit: '/login' },
    {
      session: 'invitee' as Session,
      shows: ['Accept invitation'],
      text: `You will continue as ${INVITEE}. Your account will only join when you accept.`,
      exit: '/projects',
    },
    {
      session: 'someone else' as Session,
      shows: ['Change account'],
      text: 'The session for eve@example.com does not match the invited email.',
      exit: '/projects',
    },
  ])('a pending invitation with $session signed in offers $shows', async ({ session, shows, text, exit }) => {
    const invitation = inviteToGlobex();
    signInAs(session);
    renderInvitation(invitation.id);
    expect(await screen.findByRole('heading', { name: 'You were invited to Globex' })).toBeInTheDocument();
    expect(await screen.findByText('Invitation for g•••@example.com. Use the email that received the invitation.')).toBeInTheDocument();
    expect(screen.getByText(/^Expires: .*2031.*\.$/)).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByText('Loading invitation…')).not.toBeInTheDocument());
    const offered = screen.queryAllByRole('button').concat(screen.queryAllByRole('link')).map((control) => control.textContent);
    expect(offered).toEqual(expect.arrayContaining(shows));
    for (const other of ['Create account', 'Sign in', 'Accept invitation', 'Change account'].filter((name) => !shows.includes(name))) {
      expect(offered).not.toContain(other);
    }
    if (text !== null) expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.getByRole('link', { name: 'Exit' })).toHaveAttribute('href', exit);
    if (session === 'none') {
      const back = encodeURIComponent(`/accept-invitation/${invitation.id}`);
      expect(screen.getByRole('link', { name: 'Create account' })).toHaveAttribute('href', `/sign-up?next=${back}`);
      expect(screen.getByRole('link', { name: 'Sign in' })).toHaveAttribute('href', `/login?next=${back}`);
    }
  });

  it.each([
    { status: 'expired' as const, fields: { expiresAt: '2020-01-01T00:00:00.000Z' }, session: 'invitee' as Session },
    { status: 'canceled' as const, fields: { status: 'canceled' as const }, session: 'none' as Session },
    { status: 'accepted' as const, fields: { status: 'accepted' as const }, session: 'invitee' as Session },
  ])('a $status invitation shows only its status, the heading and Exit', async ({ status, fields, session }) => {
    const invitation = inviteToGlobex(fields);
    signInAs(session);
    renderInvitation(invitation.id);
    expect(await screen.findByText(STATUS_TEXTS[status])).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'You were invited to Globex' })).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByText('Loading invitation…')).not.toBeInTheDocument());
    expect(screen.queryAllByRole('button')).toEqual([]);
    expect(screen.getAllByRole('link').map((link) => link.textContent)).toEqual(['Exit']);
  });

  it('names no organization for an invitation the server does not know', async () => {
    renderInvitation('x'.repeat(32));
    expect(await screen.findByText(STATUS_TEXTS.invalid)).toBeInTheDocument();
    expect(screen.getByRole('heading', { name: 'Invitation to an organization' })).toBeInTheDocument();
  });

  it('shows a failed preview with a refresh that loads it again', async () => {
    const invitation = inviteToGlobex();
    world.server.refuseNext('POST', '/auth/invitation/preview', () => apiError(500, 'INTERNAL', 'down'));
    renderInvitation(invitation.id);
    expect(await screen.findByText('We could not load the invitation. Go back to the original link and try again.')).toBeInTheDocument();
    expect(screen.queryByText('Loading invitation…')).not.toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Refresh invitation' }));
    expect(await screen.findByRole('link', { name: 'Create account' })).toBeInTheDocument();
    expect(screen.queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('accepting', () => {
  it('joins the organization and reads the session again before the projects open', async () => {
    const invitation = inviteToGlobex();
    const { user } = signIn(world, { user: { email: INVITEE } });
    renderInvitation(invitation.id);
    fireEvent.click(await screen.findByRole('button', { name: 'Accept invitation' }));
    // The projects page reads the session as it opens: it already names the new organization.
    expect(await screen.findByRole('heading', { name: 'Projects in org-globex' })).toBeInTheDocument();
    expect(location()).toBe('/projects');
    expect(world.server.auth.memberOf('org-globex', user.id)?.role).toBe('member');
    expect(world.server.requestsTo('/auth/organization/accept-invitation').map((request) => JSON.parse(request.body) as unknown)).toEqual([
      { invitationId: invitation.id },
    ]);
  });

  it.each([
    { name: 'a code of the table', answer: () => apiError(400, 'INVITATION_UNAVAILABLE', 'gone'), text: 'The invitation is not available. Request a valid link.' },
    { name: 'an unknown code', answer: () => apiError(400, 'INVITATION_SOMETHING', 'no'), text: 'Something went wrong. Try again in a few seconds.' },
    {
      name: 'no readable code',
      answer: () => new Response('<html>bad gateway</html>', { status: 502 }),
      text: 'We could not accept the invitation. Refresh it before trying again.',
    },
    { name: 'no answer', answer: () => Response.error(), text: 'We could not accept the invitation. Refresh it before trying again.' },
  ])('shows the text of $name and stays; a refresh clears it', async ({ answer, text }) => {
    const invitation = inviteToGlobex();
    signIn(world, { user: { email: INVITEE } });
    world.server.route('POST', '/auth/organization/accept-invitation', answer);
    renderInvitation(invitation.id);
    fireEvent.click(await screen.findByRole('button', { name: 'Accept invitation' }));
    expect(await screen.findByText(text)).toBeInTheDocument();
    expect(location()).toBe(`/accept-invitation/${invitation.id}`);
    expect(screen.getByRole('button', { name: 'Accept invitation' })).toBeEnabled();

    const previews = world.server.requestsTo('/auth/invitation/preview').length;
    fireEvent.click(screen.getByRole('button', { name: 'Refresh invitation' }));
    await waitFor(() => expect(screen.queryByText(text)).not.toBeInTheDocument());
    expect(world.server.requestsTo('/auth/invitation/preview')).toHaveLength(previews + 1);
  });

  it('sends one acceptance for a double press', async () => {
    const invitation = inviteToGlobex();
    signIn(world, { user: { email: INVITEE } });
    renderInvitation(invitation.id);
    const accept = await screen.findByRole('button', { name: 'Accept invitation' });
    fireEvent.click(accept);
    fireEvent.click(accept);
    await screen.findByRole('heading', { name: 'Projects in org-globex' });
    expect(world.server.requestsTo('/auth/organization/accept-invitation')).toHaveLength(1);
  });
});

describe('changing account', () => {
  it('signs out and lands on sign-in with the way back to this invitation', async () => {
    const invitation = inviteToGlobex();
    signIn(world, { user: { email: 'eve@example.com' } });
    renderInvitation(invitation.id);
    fireEvent.click(await screen.findByRole('button', { name: 'Change account' }));
    expect(await screen.findByRole('heading', { name: 'Sign-in page' })).toBeInTheDocument();
    expect(location()).toBe(`/login?next=${encodeURIComponent(`/accept-invitation/${invitation.id}`)}`);
    expect(world.server.requestsTo('/auth/sign-out')).toHaveLength(1);
    expect(world.cookie).toBeNull();
  });

  it('stays with the sign-out failure when the server refuses', async () => {
    const invitation = inviteToGlobex();
    signIn(world, { user: { email: 'eve@example.com' } });
    world.server.route('POST', '/auth/sign-out', () => apiError(500, 'INTERNAL', 'down'));
    renderInvitation(invitation.id);
    fireEvent.click(await screen.findByRole('button', { name: 'Change account' }));
    expect(await screen.findByText('We could not sign you out. Try again.')).toBeInTheDocument();
    expect(location()).toBe(`/accept-invitation/${invitation.id}`);
  });
});

describe('the preview request', () => {
  afterEach(() => {
    vi.restoreAllMocks();
  });

  it('goes to the fixed path on the page origin, without credentials of another site, cache or referrer', async () => {
    const fetchSpy = vi.spyOn(globalThis, 'fetch').mockResolvedValue(
      json({ status: 'pending', organizationName: ' Globex ', maskedEmail: 'g•••@example.com', expiresAt: '2031-01-01T00:00:00Z', recipientMatches: true, organizationLocale: 'xx' }),
    );
    const preview = await fetchInvitationPreview('abc');
    const [url, init] = fetchSpy.mock.calls[0] ?? [];
    expect(url).toBe('/api/auth/invitation/preview');
    expect(init).toMatchObject({
      method: 'POST',
      body: JSON.stringify({ invitationId: 'abc' }),
      credentials: 'same-origin',
      cache: 'no-store',
      referrerPolicy: 'no-referrer',
    });
    expect([...new Headers(init?.headers).entries()]).toEqual([['content-type', 'application/json']]);
    expect(preview).toEqual({
      status: 'pending',
      organizationName: 'Globex',
      maskedEmail: 'g•••@example.com',
      expiresAt: '2031-01-01T00:00:00Z',
      recipientMatches: true,
      organizationLocale: null,
    });
  });

  it.each([
    { name: 'a refusal', answer: () => Promise.resolve(json({ status: 'pending' }, { status: 404 })) },
    { name: 'an unknown status', answer: () => Promise.resolve(json({ status: 'archived' })) },
    { name: 'no answer', answer: () => Promise.reject(new TypeError('network')) },
    { name: 'a body that is not JSON', answer: () => Promise.resolve(new Response('<html>', { status: 200 })) },
  ])('fails with the load failure on $name', async ({ answer }) => {
    vi.spyOn(globalThis, 'fetch').mockImplementation(answer);
    await expect(fetchInvitationPreview('abc')).rejects.toMatchObject({ info: { code: 'INVITATION_LOAD_FAILED' } });
  });
});
