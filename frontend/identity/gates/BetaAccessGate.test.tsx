// The closed-beta access gate against the fake server: what it shows for each access state, the
// application, its changes and withdrawal, polling, and the organization an approved user creates.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Route, Routes } from 'react-router';
import { afterEach, beforeAll, describe, expect, it, vi } from 'vitest';
import { apiError, json, type FakeAccessMode, type FakeApplicationStatus } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { BetaAccessGate } from './BetaAccessGate';
import { SessionGate } from './SessionGate';

const world = setUpPageWorld();

beforeAll(() => {
  // jsdom has no modal dialogs; the element's open state stands in for them.
  HTMLDialogElement.prototype.showModal = function showModal(this: HTMLDialogElement) {
    this.setAttribute('open', '');
  };
  HTMLDialogElement.prototype.close = function close(this: HTMLDialogElement) {
    this.removeAttribute('open');
  };
});

const TEXTS = {
  error: 'We could not complete this action. Check your details and try again.',
  paused: 'New applications are currently paused. You can still join a team by invitation.',
  verify: 'Verify your account email before requesting access.',
};
const GOOD_INTEREST = 'Reconcile card settlements against the ledger.';

interface GateOptions {
  mode?: FakeAccessMode;
  verified?: boolean;
  status?: FakeApplicationStatus | null;
}

/** A signed-in user without organizations, in the mode, with an application in the status. */
function arrange({ mode = 'closed_beta', verified = true, status = null }: GateOptions = {}) {
  world.server.access.mode = mode;
  const { user } = signIn(world, { user: { email: 'grace@example.com', emailVerified: verified } });
  if (status !== null) world.server.access.addApplication(user.id, { status, organizationName: 'Northwind Finance' });
  return user;
}

const onCreate = vi.fn<(name: string) => void>();

function renderGate(props: { busy?: boolean; errorText?: string | null } = {}) {
  return renderPageAt(
    <BetaAccessGate onCreate={onCreate} busy={props.busy ?? false} errorText={props.errorText ?? null}>
      <h1>Creation form</h1>
    </BetaAccessGate>,
    '/chat/new',
  );
}

const accessReads = () => world.server.requestsTo('/access');
const applications = () => world.server.requestsTo('/waitlist/me').map((request) => JSON.parse(request.body) as unknown);

function chooseContact(option: 'none' | 'email' | 'phone') {
  // The select keeps a native list for forms; choosing there is choosing in the select.
  const native = document.querySelector('select[aria-hidden="true"]')!;
  fireEvent.change(native, { target: { value: option } });
}

describe('what the gate shows', () => {
  it.each([
    { name: 'open', options: { mode: 'open' as const }, heading: 'Creation form', texts: [], buttons: [] },
    {
      name: 'closed beta, verified, no application',
      options: {},
      heading: 'Request beta access',
      texts: ['Closed beta'],
      buttons: ['Join the waitlist', 'Check access', 'Sign out'],
    },
    { name: 'closed beta, not verified, no application', options: { verified: false }, heading: null, texts: [TEXTS.verify], buttons: ['Verify email'] },
    {
      name: 'closed beta, pending',
      options: { status: 'pending' as const },
      heading: 'You are on the list',
      texts: ['In review', 'We received your application. We will email you when access is enabled. You do not need to submit it again.', 'Northwind Finance'],
      buttons: ['Edit application', 'Withdraw application'],
    },
    {
      name: 'closed beta, declined',
      options: { status: 'declined' as const },
      heading: 'An update on your application',
      texts: ['Not approved', 'Access is not enabled at this stage. You can update your use case and request another review.'],
      buttons: ['Update and request another review'],
    },
    { name: 'closed beta, withdrawn', options: { status: 'withdrawn' as const }, heading: 'You withdrew your application', texts: ['Withdrawn'], buttons: [] },
    { name: 'closed beta, revoked', options: { status: 'revoked' as const }, heading: 'An update on your application', texts: ['Approval paused'], buttons: [] },
    {
      name: 'closed beta, joined by invitation',
      options: { status: 'resolved_by_invitation' as const },
      heading: 'An update on your application',
      texts: ['Joined by invitation'],
      buttons: [],
    },
    { name: 'invite only, no application', options: { mode: 'invite_only' as const }, heading: null, texts: [TEXTS.paused], buttons: [] },
    { name: 'invite only, declined', options: { mode: 'invite_only' as const, status: 'declined' as const }, heading: 'An update on your application', texts: [], buttons: [] },
    {
      name: 'closed beta, approved',
      options: { status: 'approved' as const },
      heading: 'Your beta access is approved',
      texts: ['Confirm your organization name to get started.'],
      buttons: ['Create organization and continue'],
    },
  ])('$name', async ({ options, heading, texts, buttons }) => {
    arrange(options);
    renderGate();
    await waitFor(() => expect(accessReads()).toHaveLength(1));
    await waitFor(() => expect(screen.queryByText('Saving…')).not.toBeInTheDocument());
    if (heading !== null) expect(await screen.findByRole('heading', { level: 1, name: heading })).toBeInTheDocument();
    else expect(screen.queryByRole('heading', { level: 1 })).not.toBeInTheDocument();
    for (const text of texts) expect(screen.getByText(text)).toBeInTheDocument();
    const shown = screen.queryAllByRole('button').map((button) => button.textContent);
    for (const button of buttons) expect(shown).toContain(button);
    // The edit button shows only while new applications are taken; withdrawing only while pending.
    const editable = options.mode !== 'invite_only' && options.mode !== 'open' && options.status !== undefined && options.status !== 'approved';
    expect(shown.some((name) => name === 'Edit application' || name === 'Update and request another review')).toBe(editable);
    expect(shown.includes('Withdraw application')).toBe(options.status === 'pending');
    // The verification prompt shows whenever the address is not verified, and only then.
    expect(screen.queryByText(TEXTS.verify) !== null).toBe(options.verified === false);
    if (options.mode === 'open') expect(screen.queryByRole('button', { name: 'Check access' })).not.toBeInTheDocument();
  });

  it('fills the approved form with the name of the application and hands the typed name to the creation step', async () => {
    arrange({ status: 'approved' });
    renderGate();
    const name = await screen.findByLabelText('Organization name');
    expect(name).toHaveValue('Northwind Finance');
    fireEvent.change(name, { target: { value: '  Northwind Treasury ' } });
    fireEvent.submit(name.closest('form')!);
    expect(onCreate).toHaveBeenCalledWith('Northwind Treasury');
  });

  it('shows the organization gate busy and its failure', async () => {
    arrange({ status: 'approved' });
    renderGate({ busy: true, errorText: 'The organization could not be created. Try again.' });
    expect(await screen.findByRole('button', { name: 'Creating…' })).toBeDisabled();
    expect(screen.getByText(TEXTS.error)).toBeInTheDocument();
  });

  it('lists invitations with links to their pages', async () => {
    const user = arrange();
    const globex = world.server.addOrganization({ name: 'Globex' });
    const invitation = world.server.access.invite({ organizationId: globex.id, email: user.email });
    renderGate();
    const section = (await screen.findByRole('heading', { name: 'You have team invitations' })).closest('section')!;
    expect(within(section).getByText('Globex')).toBeInTheDocument();
    expect(within(section).getByRole('link', { name: 'View invitation' })).toHaveAttribute('href', `/accept-invitation/${invitation.id}`);
  });

  it('shows development e-mails as text, never as markup', async () => {
    const user = arrange({ status: 'approved' });
    world.server.access.addNotification(user.id, {
      kind: 'approved',
      subject: '<b>Approved</b>',
      body: '<img src="x" onerror="window.hacked = true">\n<script>window.hacked = true</script>',
    });
    world.server.access.addNotification(user.id, { kind: 'joined', status: 'accepted', subject: 'Sent for real' });
    renderGate();
    const summary = await screen.findByText('Development email preview: <b>Approved</b>');
    const preview = summary.closest('details')!;
    expect(preview.querySelector('img, script, b')).toBeNull();
    expect(preview.querySelector('pre')?.textContent).toBe('<img src="x" onerror="window.hacked = true">\n<script>window.hacked = true</script>');
    expect(screen.queryByText(/Sent for real/)).not.toBeInTheDocument();
    expect((window as { hacked?: boolean }).hacked).toBeUndefined();
  });

  it.each([
    { name: 'a refused read', answer: () => apiError(500, 'INTERNAL', 'down') },
    { name: 'an answer of another shape', answer: () => json({ mode: 'closed_beta', email: 'grace@example.com', verified: true, canCreate: 'yes' }) },
  ])('shows the failure for $name, and "Try again" loads again', async ({ answer }) => {
    arrange({ status: 'pending' });
    world.server.refuseNext('GET', '/access', answer);
    renderGate();
    expect(await screen.findByText(TEXTS.error)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(await screen.findByRole('heading', { name: 'You are on the list' })).toBeInTheDocument();
    expect(screen.queryByText(TEXTS.error)).not.toBeInTheDocument();
    expect(accessReads().map((request) => new URL(request.url).search)).toEqual(['?revision=0', '?revision=1']);
  });
});

describe('applying', () => {
  it('sends the checked form and shows the application in review', async () => {
    arrange();
    renderGate();
    fireEvent.change(await screen.findByLabelText('Organization name'), { target: { value: '  Northwind  ' } });
    fireEvent.change(screen.getByLabelText('What would you like to solve with Quarlent?'), { target: { value: `  ${GOOD_INTEREST}  ` } });
    expect(screen.getByLabelText('We will notify you at')).toHaveValue('grace@example.com');
    chooseContact('phone');
    fireEvent.change(await screen.findByLabelText('Phone with country code'), { target: { value: '+57 300 123 4567' } });
    fireEvent.click(screen.getByRole('button', { name: 'Join the waitlist' }));

    expect(await screen.findByRole('heading', { name: 'You are on the list' })).toBeInTheDocument();
    expect(applications()).toEqual([{ organizationName: 'Northwind', interest: GOOD_INTEREST, contactType: 'phone', contactValue: '+57 300 123 4567' }]);
  });

  it('sends nothing for a failed check, shows the failure and keeps every field', async () => {
    arrange();
    renderGate();
    fireEvent.change(await screen.findByLabelText('Organization name'), { target: { value: 'Northwind' } });
    fireEvent.change(screen.getByLabelText('What would you like to solve with Quarlent?'), { target: { value: GOOD_INTEREST } });
    chooseContact('phone');
    fireEvent.change(await screen.findByLabelText('Phone with country code'), { target: { value: '57 300 123 4567' } });
    fireEvent.click(screen.getByRole('button', { name: 'Join the waitlist' }));

    expect(await screen.findByText(TEXTS.error)).toBeInTheDocument();
    expect(applications()).toEqual([]);
    expect(screen.getByLabelText('Organization name')).toHaveValue('Northwind');
    expect(screen.getByLabelText('What would you like to solve with Quarlent?')).toHaveValue(GOOD_INTEREST);
    expect(screen.getByLabelText('Phone with country code')).toHaveValue('57 300 123 4567');
  });

  it('brings the failure into view when an application fails, not when a load in the background does', async () => {
    const scrolled = vi.spyOn(Element.prototype, 'scrollIntoView');
    arrange();
    world.server.refuseNext('POST', '/waitlist/me', () => apiError(500, 'INTERNAL', 'down'));
    renderGate();
    fireEvent.change(await screen.findByLabelText('Organization name'), { target: { value: 'Northwind' } });
    fireEvent.change(screen.getByLabelText('What would you like to solve with Quarlent?'), { target: { value: GOOD_INTEREST } });
    fireEvent.click(screen.getByRole('button', { name: 'Join the waitlist' }));

    const alert = (await screen.findByText(TEXTS.error)).closest('[role="alert"]')!;
    expect(applications()).toHaveLength(1);
    expect(screen.getByLabelText('Organization name')).toHaveValue('Northwind');
    // The alert is brought into view by an effect that may run after the text shows.
    await waitFor(() => expect(scrolled.mock.contexts).toEqual([alert.parentElement]));

    world.server.refuseNext('GET', '/access', () => apiError(500, 'INTERNAL', 'down'));
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await waitFor(() => expect(accessReads()).toHaveLength(2));
    expect(scrolled).toHaveBeenCalledTimes(1);
    scrolled.mockRestore();
  });

  it('empties the contact value when the contact type changes', async () => {
    arrange();
    renderGate();
    await screen.findByLabelText('Organization name');
    chooseContact('email');
    fireEvent.change(await screen.findByLabelText('Other email'), { target: { value: 'ops@example.com' } });
    chooseContact('phone');
    expect(await screen.findByLabelText('Phone with country code')).toHaveValue('');
    chooseContact('none');
    expect(screen.queryByLabelText('Phone with country code')).not.toBeInTheDocument();
  });

  it('ignores a second submission while the first runs', async () => {
    arrange();
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    world.server.route('POST', '/waitlist/me', async () => {
      await held;
      return json({});
    });
    renderGate();
    fireEvent.change(await screen.findByLabelText('Organization name'), { target: { value: 'Northwind' } });
    fireEvent.change(screen.getByLabelText('What would you like to solve with Quarlent?'), { target: { value: GOOD_INTEREST } });
    const form = screen.getByRole('button', { name: 'Join the waitlist' }).closest('form')!;
    fireEvent.submit(form);
    fireEvent.submit(form);
    expect(await screen.findByRole('button', { name: 'Saving…' })).toBeDisabled();
    release();
    await waitFor(() => expect(screen.queryByRole('button', { name: 'Saving…' })).not.toBeInTheDocument());
    expect(world.server.requestsTo('/waitlist/me')).toHaveLength(1);
  });

  it('edits a pending application from the values first loaded, and cancel leaves editing', async () => {
    const user = arrange({ status: 'pending' });
    renderGate();
    fireEvent.click(await screen.findByRole('button', { name: 'Edit application' }));
    expect(screen.getByLabelText('Organization name')).toHaveValue('Northwind Finance');
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    expect(await screen.findByRole('heading', { name: 'You are on the list' })).toBeInTheDocument();

    fireEvent.click(screen.getByRole('button', { name: 'Edit application' }));
    fireEvent.change(screen.getByLabelText('Organization name'), { target: { value: 'Northwind Group' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save changes' }));
    expect(await screen.findByRole('heading', { name: 'You are on the list' })).toBeInTheDocument();
    expect(world.server.access.applications.get(user.id)).toMatchObject({ organizationName: 'Northwind Group', version: 2, status: 'pending' });
  });

  it('withdraws after confirmation; the dialog refuses to close while it runs', async () => {
    const user = arrange({ status: 'pending' });
    let release: () => void = () => undefined;
    const held = new Promise<void>((resolve) => {
      release = resolve;
    });
    renderGate();
    fireEvent.click(await screen.findByRole('button', { name: 'Withdraw application' }));
    const dialog = screen.getByRole('dialog', { name: 'Withdraw your application?' });
    expect(dialog).toHaveAccessibleDescription('We will stop reviewing it. Your account will remain available.');

    const withdrawRoute = world.server.access;
    world.server.route('POST', '/waitlist/me/withdraw', async (context) => {
      await held;
      withdrawRoute.applications.get(user.id)!.status = 'withdrawn';
      return json({ status: context.path });
    });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Withdraw application' }));
    expect(await within(dialog).findByRole('button', { name: 'Saving…' })).toBeDisabled();
    for (const cancel of within(dialog).getAllByRole('button', { name: 'Cancel' })) expect(cancel).toBeDisabled();
    fireEvent(dialog, new Event('cancel', { cancelable: true }));
    expect(dialog).toHaveAttribute('open');

    release();
    expect(await screen.findByRole('heading', { name: 'You withdrew your application' })).toBeInTheDocument();
    expect(dialog).not.toHaveAttribute('open');
    expect(world.server.requestsTo('/waitlist/me/withdraw').map((request) => request.body)).toEqual(['{}']);
  });

  it('starts the verification and goes to the verification page', async () => {
    arrange({ verified: false });
    renderRoutesAt(
      '/chat/new',
      <Routes>
        <Route
          path="/chat/new"
          element={
            <BetaAccessGate onCreate={onCreate} busy={false} errorText={null}>
              <h1>Creation form</h1>
            </BetaAccessGate>
          }
        />
        <Route path="/verify-email" element={<h1>Verification page</h1>} />
      </Routes>,
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Verify email' }));
    expect(await screen.findByRole('heading', { name: 'Verification page' })).toBeInTheDocument();
    expect(world.server.requestsTo('/auth/email-verification/start').map((request) => request.body)).toEqual(['{}']);
  });
});

describe('reading the access again', () => {
  afterEach(() => {
    vi.useRealTimers();
  });

  async function advance(milliseconds: number) {
    await act(async () => {
      await vi.advanceTimersByTimeAsync(milliseconds);
    });
  }

  it('reads a pending application every 15 s, 40 times, then only on focus', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    arrange({ status: 'pending' });
    renderGate();
    await advance(0);
    expect(accessReads()).toHaveLength(1);
    await advance(14_999);
    expect(accessReads()).toHaveLength(1);
    await advance(1);
    expect(accessReads()).toHaveLength(2);
    for (let poll = 2; poll <= 45; poll += 1) await advance(15_000);
    expect(accessReads()).toHaveLength(41);

    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await advance(0);
    expect(accessReads()).toHaveLength(42);
    await advance(15_000 * 3);
    expect(accessReads()).toHaveLength(42);
    expect(accessReads().at(-1)?.url).toContain('?revision=41');
  });

  it('does not poll an application that is not pending, and reads again on focus', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    arrange({ status: 'declined' });
    renderGate();
    await advance(60_000);
    expect(accessReads()).toHaveLength(1);
    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await advance(0);
    expect(accessReads()).toHaveLength(2);
  });

  it('shows the approval that arrives while polling, and stops polling', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const user = arrange({ status: 'pending' });
    renderGate();
    await advance(0);
    world.server.access.approve(user.id);
    await advance(15_000);
    expect(screen.getByRole('heading', { name: 'Your beta access is approved' })).toBeInTheDocument();
    expect(screen.getByText('Development email preview: Your Quarlent beta access is approved')).toBeInTheDocument();
    await advance(60_000);
    expect(accessReads()).toHaveLength(2);
  });
});

describe('the organization gate in front of the closed beta', () => {
  it('creates the organization of an approved user from the prefilled form, once, and opens the page', async () => {
    const user = arrange({ status: 'approved' });
    renderRoutesAt(
      '/settings',
      <Routes>
        <Route
          path="*"
          element={
            <SessionGate>
              <h1>Protected page</h1>
            </SessionGate>
          }
        />
      </Routes>,
    );
    fireEvent.click(await screen.findByRole('button', { name: 'Create organization and continue' }));
    expect(await screen.findByRole('heading', { name: 'Protected page' })).toBeInTheDocument();
    const [organization] = world.server.auth.organizationsOf(user.id);
    expect(organization?.name).toBe('Northwind Finance');
    expect(world.server.requestsTo('/auth/organization/create')).toHaveLength(1);
    expect(world.server.access.applications.get(user.id)).toMatchObject({ createdOrganizationId: organization?.id });
    expect(world.server.access.canCreate(user.id)).toBe(false);
  });
});
