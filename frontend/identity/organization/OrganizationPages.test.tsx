// The organization settings and members pages against the fake server: what an admin, an owner and
// a member each see, the rename and the default language, invitations and role changes one at a
// time with their failures, the members' sign-in methods and the access sheet.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { refetchActiveOrganization } from '../auth/organizationChanged';
import { SessionGate } from '../gates/SessionGate';
import { OrganizationMembersPage } from './OrganizationMembersPage';
import { OrganizationSettingsPage } from './OrganizationSettingsPage';

const world = setUpPageWorld();

/** Ada (with the role given) in Acme with Bob, a member, and Olga, the owner. */
function signInToAcme(role: string) {
  const signedIn = signIn(world, { user: { name: 'Ada Lovelace', email: 'ada@example.com' }, organizations: [{ name: 'Acme', role }], active: 0 });
  const bob = world.server.addUser({ id: 'user-bob', name: 'Bob Stone', email: 'bob@example.com' });
  const olga = world.server.addUser({ id: 'user-olga', name: 'Olga Owner', email: 'olga@example.com' });
  world.server.auth.addMember('org-1', bob.id, 'member');
  world.server.auth.addMember('org-1', olga.id, 'owner');
  world.server.auth.passwords.set(bob.id, 'secret-password');
  world.server.signInMethods.googleAccounts.set(olga.id, 'olga@example.com');
  return signedIn;
}

async function openMembersPage(): Promise<void> {
  renderPageAt(
    <SessionGate>
      <OrganizationMembersPage />
    </SessionGate>,
    '/settings/organization/members',
  );
  await screen.findByRole('cell', { name: 'bob@example.com' });
}

async function openOrganizationPage({ gated = true } = {}): Promise<void> {
  renderPageAt(gated ? <SessionGate><OrganizationSettingsPage /></SessionGate> : <OrganizationSettingsPage />, '/settings/organization');
  // Without the gate nothing else reads the organization.
  if (!gated) await act(() => refetchActiveOrganization());
  await screen.findByRole('region', { name: 'Default language' });
  await waitFor(() => expect(world.server.requestsTo('/organizations/app-sharing-policy')).toHaveLength(1));
}

const requestsTo = (path: string) => world.server.requestsTo(path);
const bodiesOf = (path: string) => requestsTo(path).map((request) => JSON.parse(request.body) as Record<string, unknown>);
const roleSelect = (email: string) => screen.queryByRole('combobox', { name: `Role for ${email}` });
const toastArea = () => screen.getByRole('region', { name: 'Notifications' });
/** The page's own alert (toasts are alerts too). */
const pageAlert = () => within(screen.getByRole('main')).findByRole('alert');

function choose(combobox: HTMLElement, option: string): void {
  fireEvent.click(combobox);
  fireEvent.click(screen.getByRole('option', { name: option }));
}

describe('what each role sees', () => {
  it.each([
    { role: 'admin', manages: true },
    { role: 'owner', manages: true },
    { role: 'member', manages: false },
  ])('$role', async ({ role, manages }) => {
    signInToAcme(role);
    await openMembersPage();
    const shown = (element: HTMLElement | null) => element !== null;
    expect(shown(screen.queryByRole('textbox', { name: 'Email address' }))).toBe(manages);
    expect(shown(screen.queryByText('You do not have permission to invite members.'))).toBe(!manages);
    expect(shown(screen.queryByRole('region', { name: 'Project access export' }))).toBe(manages);
    expect(shown(screen.queryByRole('columnheader', { name: 'Sign-in methods' }))).toBe(manages);
    expect(shown(roleSelect('bob@example.com'))).toBe(manages);
    expect(shown(roleSelect('ada@example.com'))).toBe(false);
    expect(shown(screen.queryByRole('button', { name: 'View project access of bob@example.com' }))).toBe(manages);
    expect(requestsTo('/auth-methods/organizations/org-1/members')).toHaveLength(manages ? 1 : 0);
    // The owner's row reads "Admin" either way.
    const olgaRow = screen.getByRole('cell', { name: 'olga@example.com' }).closest('tr');
    expect(olgaRow).not.toBeNull();
    if (manages) expect(roleSelect('olga@example.com')).toHaveTextContent('Admin');
    else expect(within(olgaRow as HTMLElement).getByText('Admin')).toBeInTheDocument();
  });

  it.each([
    { role: 'admin', manages: true },
    { role: 'owner', manages: true },
    { role: 'member', manages: false },
  ])('$role on the organization page', async ({ role, manages }) => {
    signInToAcme(role);
    await openOrganizationPage();
    const general = screen.getByRole('region', { name: 'General' });
    expect(within(general).getByText(role === 'member' ? 'Member' : 'Admin')).toBeInTheDocument();
    expect(screen.queryByRole('textbox', { name: 'Organization name' }) !== null).toBe(manages);
    expect(screen.queryByText('Only an Admin can rename the organization.') !== null).toBe(!manages);
    expect(screen.queryByRole('combobox', { name: 'Organization default language' }) !== null).toBe(manages);
    expect(screen.queryByText('Only an Admin can change the default language.') !== null).toBe(!manages);
    const sharing = await screen.findByRole('switch', { name: 'Allow public app links' });
    await waitFor(() => expect(sharing).toBeChecked());
    expect(sharing.hasAttribute('disabled')).toBe(!manages);
    expect(screen.queryByText('Only an admin can change this setting.') !== null).toBe(!manages);
  });

  it('shows "—" for a user without a member entry, and "Not set" for an unsupported default language', async () => {
    const { user } = signIn(world, { organizations: [{ name: 'Acme', defaultLocale: 'de' }], active: 0 });
    world.server.auth.members.splice(world.server.auth.members.findIndex((member) => member.userId === user.id), 1);
    // The session gate would send a user without a membership away; the page itself must still read.
    await openOrganizationPage({ gated: false });
    expect(within(screen.getByRole('region', { name: 'General' })).getByText('—')).toBeInTheDocument();
    expect(within(screen.getByRole('region', { name: 'Default language' })).getByText('Not set')).toBeInTheDocument();
  });
});

describe('the member directory', () => {
  it.each([
    { name: 'one member in the singular', others: false, count: '1 organization member' },
    { name: 'three members in the plural', others: true, count: '3 organization members' },
  ])('counts $name', async ({ others, count }) => {
    if (others) signInToAcme('admin');
    else signIn(world, { user: { name: 'Ada Lovelace', email: 'ada@example.com' }, organizations: [{ name: 'Acme', role: 'admin' }], active: 0 });
    renderPageAt(
      <SessionGate>
        <OrganizationMembersPage />
      </SessionGate>,
      '/settings/organization/members',
    );
    expect(await screen.findByText(count)).toBeInTheDocument();
  });
});

describe('rename and default language', () => {
  it('sends nothing for an empty name, announces one change per success and keeps the typed name after a failure', async () => {
    signInToAcme('admin');
    await openOrganizationPage();
    const field = screen.getByRole('textbox', { name: 'Organization name' });
    fireEvent.change(field, { target: { value: '   ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(requestsTo('/auth/organization/update')).toHaveLength(0);

    fireEvent.change(field, { target: { value: '  Acme Finance ' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    await within(toastArea()).findByText('Organization name updated');
    expect(bodiesOf('/auth/organization/update')).toEqual([{ data: { name: 'Acme Finance' }, organizationId: 'org-1' }]);
    expect(world.organizationChanges).toBe(1);
    await waitFor(() => expect(field).toHaveValue('Acme Finance'));

    world.server.refuseNext('POST', '/auth/organization/update', () => apiError(400, 'INVALID_NAME', 'That name is taken'));
    await act(() => new Promise((resolve) => setTimeout(resolve, 700)));
    fireEvent.change(field, { target: { value: 'Globex' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save' }));
    expect(await within(toastArea()).findByText('Organization not updated')).toBeInTheDocument();
    const alert = await pageAlert();
    expect(alert).toHaveTextContent('Organization not updated');
    expect(alert).not.toHaveTextContent('Organization settings unavailable');
    expect(alert).toHaveTextContent('That name is taken');
    expect(field).toHaveValue('Globex');
    expect(world.organizationChanges).toBe(1);
  });

  it('sends nothing for the same language, null for "Not set", and keeps the select after a failure', async () => {
    signIn(world, { user: { email: 'ada@example.com' }, organizations: [{ name: 'Acme', role: 'admin', defaultLocale: 'es' }], active: 0 });
    await openOrganizationPage();
    const select = () => screen.getByRole('combobox', { name: 'Organization default language' });
    expect(select()).toHaveTextContent('Español');
    choose(select(), 'Español');
    expect(requestsTo('/auth/organization/update')).toHaveLength(0);

    choose(select(), 'Not set');
    await within(toastArea()).findByText('Default language updated');
    expect(bodiesOf('/auth/organization/update')).toEqual([{ data: { defaultLocale: null }, organizationId: 'org-1' }]);
    expect(world.organizationChanges).toBe(1);
    await waitFor(() => expect(select()).toHaveTextContent('Not set'));
    await waitFor(() => expect(select()).toBeEnabled());

    world.server.refuseNext('POST', '/auth/organization/update', () => apiError(500, 'INTERNAL', 'Down'));
    choose(select(), 'Italiano');
    expect(await pageAlert()).toHaveTextContent('The default language could not be saved. The previous one is still active.');
    expect(select()).toHaveTextContent('Not set');
    expect(world.organizationChanges).toBe(1);
  });
});

describe('invitations and role changes', () => {
  async function invite(email: string): Promise<void> {
    fireEvent.change(screen.getByRole('textbox', { name: 'Email address' }), { target: { value: email } });
    fireEvent.click(screen.getByRole('button', { name: 'Send invitation' }));
    await waitFor(() => expect(screen.getByRole('button', { name: 'Send invitation' })).toBeEnabled());
  }

  it('lists a sent invitation as pending, clears the field and sends it again with resend', async () => {
    signInToAcme('admin');
    await openMembersPage();
    expect(screen.getByText('No pending invitations.')).toBeInTheDocument();
    await invite(' grace@example.com ');
    expect(await within(toastArea()).findByText('Invitation sent to grace@example.com')).toBeInTheDocument();
    const pending = await screen.findByRole('region', { name: 'Pending invitations' });
    expect(await within(pending).findByText('grace@example.com')).toBeInTheDocument();
    expect(within(pending).getByText('Pending')).toBeInTheDocument();
    expect(within(pending).getByText(/^Expires .*UTC/)).toBeInTheDocument();
    expect(screen.getByRole('textbox', { name: 'Email address' })).toHaveValue('');
    await invite('grace@example.com');
    expect(bodiesOf('/auth/organization/invite-member')).toEqual([
      { email: 'grace@example.com', role: 'member', organizationId: 'org-1', resend: true },
      { email: 'grace@example.com', role: 'member', organizationId: 'org-1', resend: true },
    ]);
    expect(world.server.organizationAdmin.sentInvitations).toHaveLength(2);
    expect(within(screen.getByRole('main')).queryByRole('alert')).toBeNull();
  });

  it.each([
    { name: 'a known code', answer: () => apiError(400, 'USER_IS_ALREADY_A_MEMBER_OF_THIS_ORGANIZATION', 'x'), text: 'That person is already a member of this organization.' },
    { name: 'an unknown code', answer: () => apiError(400, 'SOMETHING_NEW', 'x'), text: 'The invitation could not be sent. Try again.' },
    { name: 'no code', answer: () => new Response('oops', { status: 500 }), text: 'The invitation could not be sent. Try again.' },
  ])('shows the invitation refusal with $name in the alert and a toast, keeping the address', async ({ answer, text }) => {
    signInToAcme('admin');
    await openMembersPage();
    world.server.refuseNext('POST', '/auth/organization/invite-member', answer);
    await invite('grace@example.com');
    expect(await within(toastArea()).findByText('Member settings not updated')).toBeInTheDocument();
    const alert = await pageAlert();
    expect(alert).toHaveTextContent('Member settings unavailable');
    expect(alert).toHaveTextContent(text);
    expect(screen.getByRole('textbox', { name: 'Email address' })).toHaveValue('grace@example.com');
  });

  it('changes a role, blocks every other change while it runs, and shows MEMBER_CHANGE_FAILED for any refusal', async () => {
    signInToAcme('admin');
    await openMembersPage();
    const hold = world.server.holdNext('POST', '/auth/organization/update-member-role');
    choose(roleSelect('bob@example.com') as HTMLElement, 'Admin');
    await hold.arrived;
    expect(roleSelect('bob@example.com')).toBeDisabled();
    expect(roleSelect('olga@example.com')).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Send invitation' })).toBeDisabled();
    fireEvent.submit(screen.getByRole('form', { name: 'Invitations' }));
    hold.release();
    expect(await within(toastArea()).findByText('bob@example.com is now Admin')).toBeInTheDocument();
    await waitFor(() => expect(roleSelect('bob@example.com')).toHaveTextContent('Admin'));
    expect(requestsTo('/auth/organization/invite-member')).toHaveLength(0);
    expect(world.server.auth.memberOf('org-1', 'user-bob')?.role).toBe('admin');

    world.server.refuseNext('POST', '/auth/organization/update-member-role', () => apiError(403, 'ORGANIZATION_ADMIN_REQUIRED', 'no'));
    await waitFor(() => expect(roleSelect('bob@example.com')).toBeEnabled());
    choose(roleSelect('bob@example.com') as HTMLElement, 'Member');
    expect(await pageAlert()).toHaveTextContent('The change could not be applied');
    expect(roleSelect('bob@example.com')).toHaveTextContent('Admin');
  });
});

describe('sign-in methods', () => {
  const methodRequests = () => requestsTo('/auth-methods/organizations/org-1/members');
  const rowOf = (email: string) => screen.getByRole('cell', { name: email }).closest('tr') as HTMLElement;

  it('shows each member\'s methods, is not sent again for an unchanged list and is for a new member', async () => {
    signInToAcme('admin');
    await openMembersPage();
    expect(await within(rowOf('olga@example.com')).findByRole('button', { name: 'Google' })).toBeInTheDocument();
    expect(within(rowOf('bob@example.com')).getByRole('button', { name: 'Password' })).toBeInTheDocument();
    expect(within(rowOf('ada@example.com')).getByText('Not available')).toBeInTheDocument();

    // A role change refetches the organization with the same members.
    choose(roleSelect('bob@example.com') as HTMLElement, 'Admin');
    await within(toastArea()).findByText('bob@example.com is now Admin');
    expect(methodRequests()).toHaveLength(1);

    const grace = world.server.addUser({ id: 'user-grace', name: 'Grace Hopper', email: 'grace@example.com' });
    world.server.auth.addMember('org-1', grace.id, 'member');
    await waitFor(() => expect(roleSelect('bob@example.com')).toBeEnabled());
    choose(roleSelect('bob@example.com') as HTMLElement, 'Member');
    await screen.findByRole('cell', { name: 'grace@example.com' });
    await waitFor(() => expect(methodRequests()).toHaveLength(2));
  });

  it('shows "Unavailable" with "Retry" in each cell after a failure, and reads again on retry', async () => {
    signInToAcme('admin');
    world.server.refuseNext('GET', '/auth-methods/organizations/:id/members', () => apiError(500, 'INTERNAL', 'down'));
    await openMembersPage();
    await waitFor(() => expect(screen.getAllByText('Unavailable')).toHaveLength(3));
    fireEvent.click(within(rowOf('bob@example.com')).getByRole('button', { name: 'Retry' }));
    expect(await within(rowOf('bob@example.com')).findByRole('button', { name: 'Password' })).toBeInTheDocument();
    expect(methodRequests()).toHaveLength(2);
  });

  it('ignores a late answer for the organization the user left', async () => {
    const { session } = signInToAcme('admin');
    const beta = world.server.addOrganization({ id: 'org-2', name: 'Beta' });
    world.server.auth.addMember(beta.id, 'user-1', 'admin');
    world.server.auth.addMember(beta.id, 'user-bob', 'member');
    const late = world.server.holdNext('GET', '/auth-methods/organizations/org-1/members', () =>
      Response.json({ members: [{ userId: 'user-bob', google: true, password: false }] }),
    );
    await openMembersPage();
    await late.arrived;
    session.activeOrganizationId = beta.id;
    await act(() => refetchActiveOrganization());
    expect(await within(rowOf('bob@example.com')).findByRole('button', { name: 'Password' })).toBeInTheDocument();
    late.release();
    await act(() => new Promise((resolve) => setTimeout(resolve, 50)));
    expect(within(rowOf('bob@example.com')).queryByRole('button', { name: 'Google' })).toBeNull();
    expect(screen.queryByRole('cell', { name: 'olga@example.com' })).toBeNull();
  });
});

describe('a large organization', () => {
  const MEMBERS = 150;

  /** Ada administers Acme with 150 other members, each signing in with a password. */
  function signInToLargeAcme() {
    signIn(world, { user: { name: 'Ada Lovelace', email: 'ada@example.com' }, organizations: [{ name: 'Acme', role: 'admin' }], active: 0 });
    for (let index = 1; index <= MEMBERS; index += 1) {
      const number = String(index).padStart(3, '0');
      const user = world.server.addUser({ id: `user-${number}`, name: `Member ${number}`, email: `member-${number}@example.com` });
      world.server.auth.addMember('org-1', user.id, 'member');
      world.server.auth.passwords.set(user.id, 'secret-password');
    }
  }

  const table = () => screen.getByRole('table', { name: 'Member directory' });
  const drawnRows = () => within(table()).getAllByRole('row').filter((row) => row.hasAttribute('data-member-id'));
  const rowIndexes = () => drawnRows().map((row) => Number(row.getAttribute('aria-rowindex')));
  const methodRequests = () => requestsTo('/auth-methods/organizations/org-1/members');
  function openDirectory(): void {
    renderPageAt(
      <SessionGate>
        <OrganizationMembersPage />
      </SessionGate>,
      '/settings/organization/members',
    );
  }

  it('draws only the rows in view, each in its place, reads the sign-in methods once for the drawn rows and brings others by scrolling', async () => {
    signInToLargeAcme();
    openDirectory();
    await screen.findByRole('cell', { name: 'member-001@example.com' });
    expect(table()).toHaveAttribute('aria-rowcount', String(MEMBERS + 2));
    expect(drawnRows().length).toBeLessThan(60);
    expect(rowIndexes().slice(0, 3)).toEqual([2, 3, 4]);
    await waitFor(() => expect(within(table()).getAllByRole('button', { name: 'Password' })).toHaveLength(drawnRows().length - 1));
    expect(methodRequests()).toHaveLength(1);

    // The member's row far down comes into view, its methods with it, and nothing is asked again.
    const scroller = table().parentElement as HTMLElement;
    scroller.scrollTop = 120 * 41;
    fireEvent.scroll(scroller);
    const row = (await screen.findByRole('cell', { name: 'member-120@example.com' })).closest('tr') as HTMLElement;
    expect(Number(row.getAttribute('aria-rowindex'))).toBeGreaterThan(100);
    expect(within(row).getByRole('button', { name: 'Password' })).toBeInTheDocument();
    expect(screen.queryByRole('cell', { name: 'member-001@example.com' })).toBeNull();
    expect(drawnRows().length).toBeLessThan(60);
    expect(methodRequests()).toHaveLength(1);

    // The search reaches members that are not drawn.
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search members' }), { target: { value: 'MEMBER-007@' } });
    expect(await screen.findByRole('cell', { name: 'member-007@example.com' })).toBeInTheDocument();
    expect(table()).toHaveAttribute('aria-rowcount', '2');
  });

  it('keeps the row that holds the focus drawn while it scrolls out of view', async () => {
    signInToLargeAcme();
    openDirectory();
    const name = await screen.findByRole('button', { name: 'View project access of member-002@example.com' });
    act(() => name.focus());
    const scroller = table().parentElement as HTMLElement;
    scroller.scrollTop = 100 * 41;
    fireEvent.scroll(scroller);
    await screen.findByRole('cell', { name: 'member-100@example.com' });
    expect(name).toBeInTheDocument();
    expect(name).toHaveFocus();
  });
});

describe('the member access sheet', () => {
  it('opens from the name and from the row, closes on Escape and on an outside press, and gives the focus back', async () => {
    signInToAcme('admin');
    await openMembersPage();
    const nameButton = screen.getByRole('button', { name: 'View project access of bob@example.com' });
    nameButton.focus();
    fireEvent.click(nameButton);
    const sheet = await screen.findByRole('dialog', { name: 'Project access' });
    expect(sheet).toHaveTextContent('The projects Bob Stone reaches, the access they have and every way they get it.');
    fireEvent.keyDown(sheet, { key: 'Escape' });
    fireEvent(sheet, new Event('cancel', { cancelable: true }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(nameButton).toHaveFocus();

    fireEvent.click(screen.getByRole('cell', { name: 'olga@example.com' }));
    const olgaSheet = await screen.findByRole('dialog', { name: 'Project access' });
    expect(olgaSheet).toHaveTextContent('The projects Olga Owner reaches');
    fireEvent.pointerDown(olgaSheet, { clientX: -10, clientY: -10 });
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());

    fireEvent.click(roleSelect('bob@example.com') as HTMLElement);
    expect(screen.queryByRole('dialog', { name: 'Project access' })).toBeNull();
  });
});

describe('the shared-apps policy', () => {
  it('saves a flip, and after a failed save shows the stored policy with a toast and an alert', async () => {
    signInToAcme('admin');
    await openOrganizationPage();
    const sharing = screen.getByRole('switch', { name: 'Allow public app links' });
    await waitFor(() => expect(sharing).toBeChecked());
    fireEvent.click(sharing);
    expect(await within(toastArea()).findByText('Public links turned off')).toBeInTheDocument();
    await waitFor(() => expect(sharing).toBeEnabled());
    expect(sharing).not.toBeChecked();
    expect(world.server.organizationAdmin.allowPublicLinks.get('org-1')).toBe(false);

    world.server.refuseNext('PUT', '/organizations/app-sharing-policy', () => apiError(500, 'INTERNAL', 'Policy store down'));
    fireEvent.click(sharing);
    expect(await within(toastArea()).findByText('The setting was not updated')).toBeInTheDocument();
    expect(await pageAlert()).toHaveTextContent('Policy store down');
    await waitFor(() => expect(sharing).toBeEnabled());
    expect(sharing).not.toBeChecked();

    // An answer that is not a policy has no message of the server's to show.
    world.server.refuseNext('PUT', '/organizations/app-sharing-policy', () => Response.json({ unexpected: true }));
    fireEvent.click(sharing);
    await waitFor(async () => expect(await pageAlert()).toHaveTextContent('Could not save'));
    await waitFor(() => expect(sharing).toBeEnabled());
    expect(sharing).not.toBeChecked();
  });

  it('says the setting could not be loaded', async () => {
    signInToAcme('admin');
    world.server.refuseNext('GET', '/organizations/app-sharing-policy', () => apiError(500, 'INTERNAL', 'down'));
    await openOrganizationPage();
    expect(await pageAlert()).toHaveTextContent('The setting could not be loaded.');
    expect(screen.getByRole('switch', { name: 'Allow public app links' })).toBeDisabled();
  });
});

describe('the project access export', () => {
  it('saves the server\'s CSV as "project-access.csv" through an object URL, and a failure is an error toast', async () => {
    signInToAcme('admin');
    const saved: { name: string; blob: Blob }[] = [];
    const blobs = new Map<string, Blob>();
    // jsdom has no object URLs: these keep each blob under its address until it is released.
    const original = { createObjectURL: Object.getOwnPropertyDescriptor(URL, 'createObjectURL'), revokeObjectURL: Object.getOwnPropertyDescriptor(URL, 'revokeObjectURL') };
    URL.createObjectURL = (blob: Blob) => {
      const url = `blob:test/${String(blobs.size)}`;
      blobs.set(url, blob);
      return url;
    };
    URL.revokeObjectURL = (url: string) => void blobs.delete(url);
    const click = vi.spyOn(HTMLAnchorElement.prototype, 'click').mockImplementation(function (this: HTMLAnchorElement) {
      const blob = blobs.get(this.href);
      if (blob) saved.push({ name: this.download, blob });
    });
    try {
      await openMembersPage();
      fireEvent.click(screen.getByRole('button', { name: 'Download CSV' }));
      await waitFor(() => expect(saved).toHaveLength(1));
      expect(saved[0]?.name).toBe('project-access.csv');
      expect(await saved[0]?.blob.text()).toBe(world.server.organizationAdmin.projectAccessCsv('org-1'));
      await waitFor(() => expect(screen.getByRole('button', { name: 'Download CSV' })).toBeEnabled());

      world.server.refuseNext('GET', '/organization-project-access/export', () => apiError(500, 'INTERNAL', 'down'));
      fireEvent.click(screen.getByRole('button', { name: 'Download CSV' }));
      expect(await within(toastArea()).findByText('The export could not be downloaded.')).toBeInTheDocument();
      expect(saved).toHaveLength(1);
    } finally {
      click.mockRestore();
      for (const name of ['createObjectURL', 'revokeObjectURL'] as const) {
        const descriptor = original[name];
        if (descriptor) Object.defineProperty(URL, name, descriptor);
        else Reflect.deleteProperty(URL, name);
      }
    }
  });
});
