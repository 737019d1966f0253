// The project roles page, the teams page and the access details against the fake server: what an
// administrator and a member each see, the role form's permissions, saves and deletes one at a
// time, the team directory with its detail, membership changes and the create dialog, and the
// access details computed from the server's grants.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { apiError, json } from '../../testing/fakeWorkspaceServer';
import { renderPageAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { SessionGate } from '../gates/SessionGate';
import { OrganizationMembersPage } from './OrganizationMembersPage';
import { OrganizationTeamsPage } from './OrganizationTeamsPage';
import { ProjectRolesPage } from './ProjectRolesPage';

const world = setUpPageWorld();

/** Ada (with the role given) in Acme, with custom roles on, Bob and Cy as members. */
function signInToAcme(role: string, { customRoles = true } = {}) {
  const signedIn = signIn(world, { user: { name: 'Ada Lovelace', email: 'ada@example.com' }, organizations: [{ name: 'Acme', role }], active: 0 });
  if (customRoles) world.server.auth.customRolesEnabled.add('org-1');
  const bob = world.server.addUser({ id: 'user-bob', name: 'Bob Stone', email: 'bob@example.com' });
  const cy = world.server.addUser({ id: 'user-cy', name: 'Cy Young', email: 'cy@example.com' });
  world.server.auth.addMember('org-1', bob.id, 'member');
  world.server.auth.addMember('org-1', cy.id, 'member');
  return signedIn;
}

const access = () => world.server.projectAccess;
const requestsTo = (path: string) => world.server.requestsTo(path);
const bodiesOf = (path: string, method: string) =>
  requestsTo(path)
    .filter((request) => request.method === method)
    .map((request) => JSON.parse(request.body) as Record<string, unknown>);
const pageAlert = () => within(screen.getByRole('main')).findByRole('alert');

function openRolesPage() {
  renderPageAt(
    <SessionGate>
      <ProjectRolesPage />
    </SessionGate>,
    '/settings/organization/roles',
  );
}

function openTeamsPage() {
  renderPageAt(
    <SessionGate>
      <OrganizationTeamsPage />
    </SessionGate>,
    '/settings/organization/teams',
  );
}

function roleRow(name: string): HTMLElement {
  const row = screen.getByRole('button', { name: `View where ${name} is assigned` }).closest('li');
  if (!row) throw new Error(`no row for ${name}`);
  return row;
}

describe('project roles page', () => {
  it('sends a member of an organization without custom roles to the organization page', async () => {
    signInToAcme('admin', { customRoles: false });
    openRolesPage();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toBe('/settings/organization'));
    expect(requestsTo('/organization-project-roles')).toHaveLength(0);
  });

  it('shows a member the heading only and asks the server nothing; the server refuses a member anyway', async () => {
    signInToAcme('member');
    openRolesPage();
    expect(await screen.findByRole('heading', { name: 'Project roles', level: 1 })).toBeInTheDocument();
    await waitFor(() => expect(screen.queryByText('Loading…')).not.toBeInTheDocument());
    expect(screen.queryByRole('button', { name: 'New role' })).not.toBeInTheDocument();
    expect(requestsTo('/organization-project-roles')).toHaveLength(0);
    const answer = await fetch('/api/organization-project-roles', { method: 'POST', body: JSON.stringify({ name: 'X', permissions: ['project.read'] }) });
    expect(((await answer.json()) as { code: string }).code).toBe('PROJECT_ROLE_ADMIN_REQUIRED');
  });

  it('keeps project.read, saves checked boxes in table order and sends the name as typed', async () => {
    signInToAcme('admin');
    openRolesPage();
    expect(await screen.findByText('No roles yet.')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'New role' }));
    const read = screen.getByRole('checkbox', { name: 'View the project' });
    expect(read).toBeChecked();
    expect(read).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Save role' })).toBeDisabled();
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: ' Reconciler ' } });
    for (const label of ['Publish automations', 'Trigger runs', 'Reconcile manually', 'Upload files']) {
      fireEvent.click(screen.getByRole('checkbox', { name: label }));
    }
    fireEvent.click(screen.getByRole('checkbox', { name: 'Upload files' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save role' }));
    expect(await screen.findByText('Role saved')).toBeInTheDocument();
    expect(bodiesOf('/organization-project-roles', 'POST')).toEqual([
      { name: ' Reconciler ', permissions: ['project.read', 'run.trigger', 'reconciliation.manual', 'automation.publish'] },
    ]);
    expect(await screen.findByRole('button', { name: 'View where Reconciler is assigned' })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Save role' })).not.toBeInTheDocument();
  });

  it('leaves project.read alone when every box is unchecked, and PATCHes an edited role', async () => {
    signInToAcme('admin');
    const role = access().addRole('org-1', { name: 'Uploader', permissions: ['project.read', 'file.upload'] });
    openRolesPage();
    fireEvent.click(await screen.findByRole('button', { name: 'Edit Uploader' }));
    expect(screen.getByRole('heading', { name: 'Edit role' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('checkbox', { name: 'Upload files' }));
    fireEvent.click(screen.getByRole('checkbox', { name: 'View the project' }));
    fireEvent.click(screen.getByRole('button', { name: 'Save role' }));
    expect(await screen.findByText('Role saved')).toBeInTheDocument();
    expect(bodiesOf(`/organization-project-roles/${role.id}`, 'PATCH')).toEqual([{ name: 'Uploader', permissions: ['project.read'] }]);
    expect(bodiesOf('/organization-project-roles', 'POST')).toEqual([]);
    // One permission, no grant: one line in the row and "View the project" in its detail.
    await waitFor(() => expect(within(roleRow('Uploader')).getByText(/1 permission · Not assigned/)).toBeInTheDocument());
    fireEvent.click(screen.getByRole('button', { name: 'View where Uploader is assigned' }));
    const detail = await screen.findByText('This role is not assigned in any project.');
    expect(within(detail.closest('[data-slot="role-access-detail"]') as HTMLElement).getByText('View the project')).toBeInTheDocument();
  });

  it('keeps a role in use after a refused delete, and shows the server text with the grant count', async () => {
    signInToAcme('admin');
    const role = access().addRole('org-1', { name: 'Reviewer', permissions: ['project.read', 'run.trigger'] });
    world.server.projects.add({ id: 'p-1', name: 'Close', organizationId: 'org-1', ownerId: 'user-bob' });
    access().grant({ projectId: 'p-1', principal: { type: 'user', id: 'user-bob' }, roleId: role.id });
    access().grant({ projectId: 'p-1', principal: { type: 'user', id: 'user-cy' }, roleId: role.id });
    openRolesPage();
    await screen.findByText(/2 permissions · 2 assigned/);
    fireEvent.click(screen.getByRole('button', { name: 'Delete Reviewer' }));
    expect(screen.getByText('Delete the role "Reviewer"? This cannot be undone.')).toBeInTheDocument();
    const hold = world.server.holdNext('DELETE', `/organization-project-roles/${role.id}`);
    fireEvent.click(screen.getByRole('button', { name: 'Delete role' }));
    await hold.arrived;
    expect(screen.getByRole('button', { name: 'Deleting…' })).toBeDisabled();
    for (const name of ['New role', 'Edit Reviewer', 'Delete Reviewer']) expect(screen.getByRole('button', { name })).toBeDisabled();
    hold.release();
    expect(await pageAlert()).toHaveTextContent('This role is assigned to 2 access grant(s). Reassign them before deleting it.');
    expect(screen.queryByText('Delete the role "Reviewer"? This cannot be undone.')).not.toBeInTheDocument();
    expect(roleRow('Reviewer')).toBeInTheDocument();
  });

  it('deletes an unused role and closes its open detail', async () => {
    signInToAcme('admin');
    access().addRole('org-1', { name: 'Spare' });
    openRolesPage();
    fireEvent.click(await screen.findByRole('button', { name: 'View where Spare is assigned' }));
    expect(await screen.findByRole('button', { name: 'Close details' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Delete Spare' }));
    fireEvent.click(screen.getByRole('button', { name: 'Delete role' }));
    expect(await screen.findByText('Role deleted')).toBeInTheDocument();
    expect(await screen.findByText('No roles yet.')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Close details' })).not.toBeInTheDocument();
  });

  it('shows a taken name as the page error and keeps the form', async () => {
    signInToAcme('admin');
    access().addRole('org-1', { name: 'Reconciler' });
    openRolesPage();
    fireEvent.click(await screen.findByRole('button', { name: 'New role' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: 'reconciler' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save role' }));
    expect(await pageAlert()).toHaveTextContent('A role with that name already exists. Choose another name.');
    expect(screen.getByRole('textbox', { name: 'Name' })).toHaveValue('reconciler');
  });

  it('shows a list that failed to load as the page error with no roles, until a save starts and the list loads again', async () => {
    signInToAcme('admin');
    access().addRole('org-1', { name: 'Reconciler' });
    world.server.refuseNext('GET', '/organization-project-roles', () => apiError(503, 'UNAVAILABLE', 'Roles are unavailable'));
    openRolesPage();
    expect(await screen.findByText('No roles yet.')).toBeInTheDocument();
    expect(await pageAlert()).toHaveTextContent('Something went wrong. Try again in a few seconds.');
    fireEvent.click(screen.getByRole('button', { name: 'New role' }));
    fireEvent.change(screen.getByRole('textbox', { name: 'Name' }), { target: { value: 'Auditor' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save role' }));
    expect(await screen.findByRole('button', { name: 'View where Auditor is assigned' })).toBeInTheDocument();
    expect(roleRow('Reconciler')).toBeInTheDocument();
    expect(within(screen.getByRole('main')).queryByRole('alert')).not.toBeInTheDocument();
  });
});

describe('teams page', () => {
  async function openWithTeam(role = 'admin') {
    signInToAcme(role);
    const team = access().addTeam('org-1', { name: 'Treasury', description: 'Cash and banks', userIds: ['user-bob'] });
    openTeamsPage();
    await screen.findByText('bob@example.com');
    return team;
  }

  it('shows a member the directory and details without create, add or remove; the server refuses a member', async () => {
    await openWithTeam('member');
    expect(screen.getByText('Cash and banks')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Create Team' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Add people' })).not.toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Remove bob@example.com from Treasury' })).not.toBeInTheDocument();
    expect(screen.queryByRole('region', { name: 'Projects' })).not.toBeInTheDocument();
    const answer = await fetch('/api/auth/organization/remove-team-member', { method: 'POST', body: JSON.stringify({ teamId: 'team-1', userId: 'user-bob' }) });
    expect(answer.status).toBe(403);
    expect(access().teams[0]?.userIds).toEqual(['user-bob']);
  });

  it('adds a person from the dialog and removes the last member, refreshing the detail each time', async () => {
    await openWithTeam();
    fireEvent.click(screen.getByRole('button', { name: 'Add people' }));
    const dialog = await screen.findByRole('dialog', { name: 'Add people' });
    expect(within(dialog).getByRole('searchbox', { name: 'Search organization members' })).toHaveFocus();
    expect(within(dialog).queryByText('bob@example.com')).not.toBeInTheDocument();
    fireEvent.change(within(dialog).getByRole('searchbox', { name: 'Search organization members' }), { target: { value: ' CY ' } });
    fireEvent.click(within(dialog).getByRole('button', { name: /Cy Young/ }));
    expect(await screen.findByText('cy@example.com added to Treasury')).toBeInTheDocument();
    expect(await within(dialog).findByText('No available members match your search.')).toBeInTheDocument();
    fireEvent.click(within(dialog).getAllByRole('button', { name: 'Done' }).at(-1) as HTMLElement);

    for (const email of ['bob@example.com', 'cy@example.com']) {
      fireEvent.click(await screen.findByRole('button', { name: `Remove ${email} from Treasury` }));
      expect(await screen.findByText(`${email} removed from Treasury`)).toBeInTheDocument();
    }
    expect(await screen.findByText('This Team has no members.')).toBeInTheDocument();
    expect(access().teams[0]?.userIds).toEqual([]);
  });

  it('shows "Team not found." for a team deleted elsewhere', async () => {
    signInToAcme('admin');
    access().addTeam('org-1', { name: 'Alpha' });
    access().addTeam('org-1', { name: 'Gone' });
    openTeamsPage();
    await screen.findByRole('button', { name: 'Gone' });
    access().teams.splice(1, 1);
    fireEvent.click(screen.getByRole('button', { name: 'Gone' }));
    expect(await pageAlert()).toHaveTextContent('Team not found.');
  });

  it.each([
    { case: 'a blank name', name: '   ', description: '', text: 'Team name is required.' },
    { case: 'a name of 101 characters', name: 'n'.repeat(101), description: '', text: 'Use a Team name of up to 100 characters.' },
    { case: 'a description over 500 characters', name: 'Ops', description: 'd'.repeat(501), text: 'Use a description of up to 500 characters.' },
  ])('refuses $case without a request', async ({ name, description, text }) => {
    await openWithTeam();
    fireEvent.click(screen.getByRole('button', { name: 'Create Team' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Team' });
    // The fields stop at their limits when typing; a pasted value set past them is still checked.
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Team name' }), { target: { value: name } });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Description' }), { target: { value: description } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Team' }));
    expect(await within(dialog).findByText(text)).toBeInTheDocument();
    expect(requestsTo('/auth/organization/create-team')).toHaveLength(0);
  });

  it('accepts a name of exactly 100 characters and selects the new team', async () => {
    await openWithTeam();
    fireEvent.click(screen.getByRole('button', { name: 'Create Team' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Team' });
    expect(within(dialog).getByRole('textbox', { name: 'Team name' })).toHaveFocus();
    expect(within(dialog).getByRole('textbox', { name: 'Team name' })).toHaveAttribute('maxlength', '100');
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Team name' }), { target: { value: 'x'.repeat(100) } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Team' }));
    expect(await screen.findByText(`${'x'.repeat(100)} created`)).toBeInTheDocument();
    expect(bodiesOf('/auth/organization/create-team', 'POST')).toEqual([{ name: 'x'.repeat(100) }]);
    await waitFor(() => expect(screen.getByRole('button', { name: 'x'.repeat(100) })).toHaveAttribute('aria-current', 'true'));
    expect(await screen.findByText('This Team has no members.')).toBeInTheDocument();
  });

  it('shows "Team already exists" as the duplicate text and keeps the dialog', async () => {
    await openWithTeam();
    fireEvent.click(screen.getByRole('button', { name: 'Create Team' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Team' });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Team name' }), { target: { value: 'treasury' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Team' }));
    expect(await within(dialog).findByText('A Team with that name already exists.')).toBeInTheDocument();
    expect(within(dialog).getByRole('textbox', { name: 'Team name' })).toHaveValue('treasury');
  });

  it('closes the dialog after a created team whose directory reload fails, so no second team is made', async () => {
    await openWithTeam();
    fireEvent.click(screen.getByRole('button', { name: 'Create Team' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Team' });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Team name' }), { target: { value: 'Payables' } });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Description' }), { target: { value: ' Vendor payments ' } });
    world.server.refuseNext('GET', '/auth/organization/list-teams', () => apiError(500, 'INTERNAL', 'down'));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Team' }));
    expect(await pageAlert()).toHaveTextContent('The Team was created, but the list of Teams could not be loaded again.');
    await waitFor(() => expect(screen.queryByRole('dialog', { name: 'Create Team' })).not.toBeInTheDocument());
    expect(access().teams.map((team) => [team.name, team.description])).toEqual([
      ['Treasury', 'Cash and banks'],
      ['Payables', 'Vendor payments'],
    ]);
    fireEvent.click(screen.getByRole('button', { name: 'Reload Teams' }));
    expect(await screen.findByRole('button', { name: 'Payables' })).toBeInTheDocument();
    await waitFor(() => expect(within(screen.getByRole('main')).queryByRole('alert')).not.toBeInTheDocument());
    fireEvent.click(screen.getByRole('button', { name: 'Create Team' }));
    const reopened = await screen.findByRole('dialog', { name: 'Create Team' });
    expect(within(reopened).getByRole('textbox', { name: 'Team name' })).toHaveValue('');
  });
});

describe('teams page loads around a write', () => {
  it('lists and selects a team created while the first load of the directory was still out', async () => {
    signInToAcme('admin');
    const treasury = access().addTeam('org-1', { name: 'Treasury' });
    // The first load answers the directory as it was before the creation, after the creation's reload.
    let answered!: () => void;
    const firstAnswered = new Promise<void>((resolve) => (answered = resolve));
    const first = world.server.holdNext('GET', '/auth/organization/list-teams', () => {
      answered();
      return json([{ id: treasury.id, name: 'Treasury' }]);
    });
    openTeamsPage();
    await first.arrived;
    fireEvent.click(await screen.findByRole('button', { name: 'Create Team' }));
    const dialog = await screen.findByRole('dialog', { name: 'Create Team' });
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Team name' }), { target: { value: 'Payables' } });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Create Team' }));
    expect(await screen.findByText('Payables created')).toBeInTheDocument();
    await waitFor(() => expect(screen.getByRole('button', { name: 'Payables' })).toHaveAttribute('aria-current', 'true'));

    first.release();
    await firstAnswered;
    // The late answer has had time to land, were it still to be shown.
    await act(() => new Promise((resolve) => setTimeout(resolve, 200)));
    expect(screen.getByRole('button', { name: 'Payables' })).toHaveAttribute('aria-current', 'true');
    expect(await screen.findByText('This Team has no members.')).toBeInTheDocument();
  });

  it('keeps the detail and says the member list could not be refreshed when the reload after a change fails', async () => {
    signInToAcme('admin');
    access().addTeam('org-1', { name: 'Treasury', userIds: ['user-bob'] });
    openTeamsPage();
    await screen.findByText('bob@example.com');
    world.server.refuseNext('GET', '/organization-teams/:id', () => apiError(500, 'INTERNAL', 'down'));
    fireEvent.click(screen.getByRole('button', { name: 'Remove bob@example.com from Treasury' }));
    expect(await pageAlert()).toHaveTextContent('The member list could not be refreshed.');
    expect(screen.getByText('bob@example.com')).toBeInTheDocument();
    expect(access().teams[0]?.userIds).toEqual([]);
  });
});

describe('access details', () => {
  /** Bob reaches "Close" through Treasury with the role Reconciler and directly with View. */
  function seedGrants() {
    const role = access().addRole('org-1', { name: 'Reconciler', permissions: ['project.read', 'run.trigger', 'reconciliation.manual'] });
    const team = access().addTeam('org-1', { name: 'Treasury', userIds: ['user-bob'] });
    world.server.projects.add({ id: 'p/1', name: 'Close', organizationId: 'org-1', ownerId: 'user-1', visibility: 'private' });
    world.server.projects.add({ id: 'p-2', name: 'Forecast', organizationId: 'org-1', ownerId: 'user-1', visibility: 'organization', organizationAccessLevel: 'operate' });
    access().grant({ projectId: 'p/1', principal: { type: 'team', id: team.id }, roleId: role.id });
    access().grant({ projectId: 'p/1', principal: { type: 'user', id: 'user-bob' }, level: 'view' });
    return { role, team };
  }

  async function openBobsAccess() {
    renderPageAt(
      <SessionGate>
        <OrganizationMembersPage />
      </SessionGate>,
      '/settings/organization/members',
    );
    fireEvent.click(await screen.findByRole('button', { name: 'View project access of bob@example.com' }));
    return screen.findByRole('dialog', { name: 'Project access' });
  }

  it('shows a member reaching a project through a team role and directly, with the link and visibility', async () => {
    signInToAcme('admin');
    seedGrants();
    const sheet = await openBobsAccess();
    const close = await within(sheet).findByRole('link', { name: 'Close' });
    expect(close).toHaveAttribute('href', '/projects?access=p%2F1');
    expect(close).toHaveAttribute('title', 'Manage access in Close');
    expect(requestsTo('/organization-project-access/members/user-bob')).toHaveLength(1);
    const rows = within(sheet).getAllByRole('row').slice(1);
    expect(rows.map((row) => within(row).getAllByRole('cell').map((cell) => cell.textContent))).toEqual([
      ['CloseRestricted', 'ReconcilerTrigger runs, Reconcile manually', 'Team Treasury · ReconcilerDirect · View'],
      ['ForecastOrganization', 'Operate', 'Organization visibility · Operate'],
    ]);
    expect(within(rows[0] as HTMLElement).getAllByRole('listitem')).toHaveLength(2);
  });

  it('shows a via it does not know as it stands, and the empty text for a member without projects', async () => {
    signInToAcme('admin');
    world.server.route('GET', '/organization-project-access/members/:id', ({ params }) =>
      Response.json(
        params.id === 'user-bob'
          ? [{ project: { id: 'p-9', name: 'Audit', visibility: 'private' }, level: 'view', permissions: ['project.read'], sources: [{ via: 'guest_link', level: 'view' }] }]
          : [],
      ),
    );
    const sheet = await openBobsAccess();
    expect(await within(sheet).findByText('guest_link · View')).toBeInTheDocument();
    fireEvent.click(within(sheet).getByRole('button', { name: 'Close' }));
    fireEvent.click(await screen.findByRole('button', { name: 'View project access of cy@example.com' }));
    expect(await screen.findByText('Cy Young does not reach any project yet.')).toBeInTheDocument();
  });

  it('shows the loading text, then the error with "Retry", which loads again', async () => {
    signInToAcme('admin');
    seedGrants();
    world.server.refuseNext('GET', '/organization-project-access/members/:id', () => apiError(429, 'PROJECT_ACCESS_DETAIL_RATE_LIMITED', 'slow down'));
    const hold = world.server.holdNext('GET', '/organization-project-access/members/:id');
    const sheet = await openBobsAccess();
    await hold.arrived;
    expect(within(sheet).getByText('Loading access…')).toBeInTheDocument();
    hold.release();
    expect(await within(sheet).findByText('Too many access look-ups in a short time. Wait a moment and try again.')).toBeInTheDocument();
    fireEvent.click(within(sheet).getByRole('button', { name: 'Retry' }));
    expect(await within(sheet).findByRole('link', { name: 'Close' })).toBeInTheDocument();
  });

  it('shows a team its projects by role or level, and refuses a member the access details', async () => {
    signInToAcme('admin');
    const { team } = seedGrants();
    access().grant({ projectId: 'p-2', principal: { type: 'team', id: team.id }, level: 'operate' });
    openTeamsPage();
    const projects = await screen.findByRole('region', { name: 'Projects' });
    const rows = (await within(projects).findAllByRole('row')).slice(1);
    expect(rows.map((row) => within(row).getAllByRole('cell').map((cell) => cell.textContent))).toEqual([
      ['CloseRestricted', 'Reconciler'],
      ['ForecastOrganization', 'Operate'],
    ]);
    await act(async () => {
      world.server.auth.memberOf('org-1', 'user-1')!.role = 'member';
      const answer = await fetch(`/api/organization-project-access/teams/${team.id}`);
      expect(((await answer.json()) as { code: string }).code).toBe('PROJECT_ACCESS_DETAIL_ADMIN_REQUIRED');
    });
  });

  it('lists where a role is assigned, a team and a person', async () => {
    signInToAcme('admin');
    const { role } = seedGrants();
    access().grant({ projectId: 'p-2', principal: { type: 'user', id: 'user-cy' }, roleId: role.id });
    openRolesPage();
    fireEvent.click(await screen.findByRole('button', { name: 'View where Reconciler is assigned' }));
    const detail = await screen.findByRole('region', { name: 'Reconciler' });
    const rows = (await within(detail).findAllByRole('row')).slice(1);
    expect(rows.map((row) => within(row).getAllByRole('cell').map((cell) => cell.textContent))).toEqual([
      ['TreasuryTeam', 'CloseRestricted'],
      ['Cy Youngcy@example.com', 'ForecastOrganization'],
    ]);
    expect(within(detail).getByText('Trigger runs')).toBeInTheDocument();
  });
});
