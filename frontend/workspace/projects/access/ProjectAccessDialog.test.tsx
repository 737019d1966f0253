// The sharing dialog against the fake server: invitations whose failures are retried alone, a
// removal whose refresh fails and is retried without writing again, and the search popover that
// Escape closes without closing the dialog.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../../platform/events';
import { deferred } from '../../../testing/deferred';
import { apiError } from '../../../testing/fakeWorkspaceServer';
import { FakeShell } from '../../../testing/fakeShell';
import { TEST_ORIGIN, getToasts, renderPageAt, setUpPageWorld, signIn } from '../../../testing/pageWorld';
import { ProjectAccessDialog } from './ProjectAccessDialogView';

const world = setUpPageWorld();

function seed() {
  const { user } = signIn(world, { user: { name: 'Olivia Owner', email: 'olivia@acme.io', locale: 'en' }, organizations: [{ name: 'Acme' }], active: 0 });
  const { server } = world;
  const ann = server.addUser({ id: 'user-ann', name: 'Ann Archer', email: 'ann@acme.io' });
  const bo = server.addUser({ id: 'user/bo?', name: 'Bo Baker', email: 'bo@acme.io' });
  server.auth.addMember('org-1', ann.id);
  server.auth.addMember('org-1', bo.id);
  const finance = server.projectAccess.addTeam('org-1', { id: 'team-finance', name: 'Finance', userIds: [ann.id] });
  server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: user.id, canManageAccess: true });
  return { ann, bo, finance };
}

function openDialog(onChanged: () => Promise<void> = () => Promise.resolve()) {
  const onClose = vi.fn();
  const changed = vi.fn(onChanged);
  renderPageAt(<ProjectAccessDialog project={{ id: 'p1', name: 'Month-end close', visibility: 'private' }} onClose={onClose} onChanged={changed} />, '/projects');
  const dialog = screen.getByTestId('project-access-dialog');
  return { dialog, onClose, onChanged: changed };
}

const requestsOf = (method: string, path: string) => world.server.requests.filter((request) => request.method === method && request.path === path);

async function pick(dialog: HTMLElement, field: string, text: string, name: string) {
  fireEvent.change(within(dialog).getByTestId(field), { target: { value: text } });
  const results = await within(dialog).findByTestId('project-access-results');
  fireEvent.click(await within(results).findByRole('button', { name: new RegExp(name) }));
}

describe('inviting', () => {
  it('keeps only the refused invitee, names it, and its Retry sends that one request', async () => {
    const { bo, finance } = seed();
    const { dialog, onClose, onChanged } = openDialog();
    expect(await within(dialog).findByTestId('project-access-owner')).toHaveTextContent('Olivia Owner');

    await pick(dialog, 'project-access-search', 'bo', 'Bo Baker');
    expect(within(dialog).getByRole('heading', { name: 'Invite people or groups' })).toBeInTheDocument();
    await pick(dialog, 'project-access-search-more', 'bo', 'Bo Baker');
    await pick(dialog, 'project-access-search-more', 'fin', 'Finance');
    expect(within(dialog).getAllByTestId('project-access-invitee')).toHaveLength(2);

    world.server.refuseNext('POST', '/projects/:projectId/teams', () => apiError(400, 'INVALID_TEAM_SELECTION', 'No'));
    fireEvent.click(within(dialog).getByTestId('project-access-send'));
    const error = await within(dialog).findByTestId('project-access-error');
    expect(error).toHaveTextContent('Could not send invitations. Try again.');
    expect(error).toHaveTextContent('Not granted: Finance');
    expect(within(dialog).getAllByTestId('project-access-invitee').map((row) => row.textContent)).toEqual([expect.stringContaining('Finance')]);
    expect(world.server.projectSharing.grantsOf('p1').map((grant) => grant.principal.id)).toEqual([bo.id]);
    expect(requestsOf('POST', '/projects/p1/members').map((request) => JSON.parse(request.body) as unknown)).toEqual([{ userId: bo.id, level: 'view' }]);
    await waitFor(() => expect(onChanged).toHaveBeenCalledTimes(1));

    fireEvent.click(within(error).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(onClose).toHaveBeenCalled());
    expect(requestsOf('POST', '/projects/p1/members')).toHaveLength(1);
    expect(requestsOf('POST', '/projects/p1/teams').map((request) => JSON.parse(request.body) as unknown)).toEqual([
      { teamId: finance.id, level: 'view' },
      { teamId: finance.id, level: 'view' },
    ]);
    expect(getToasts().map((toast) => toast.title)).toContain('Access was granted');
  });

  it('makes one invitee of a person picked twice, and two of a person and a group with the same id', async () => {
    const { ann } = seed();
    world.server.projectAccess.addTeam('org-1', { id: ann.id, name: 'Annex team' });
    const { dialog } = openDialog();
    await pick(dialog, 'project-access-search', 'ann', 'Ann Archer');
    await pick(dialog, 'project-access-search-more', 'ann', 'Ann Archer');
    await pick(dialog, 'project-access-search-more', 'ann', 'Annex team');
    expect(within(dialog).getAllByTestId('project-access-invitee')).toHaveLength(2);
  });
});

describe('changing a grant', () => {
  it('names the remaining sources of a removed person, and after a failed refresh retries only the refresh', async () => {
    const { bo, finance } = seed();
    finance.userIds.push(bo.id);
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'user', id: bo.id }, level: 'edit' });
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    let refreshes = 0;
    const { dialog, onChanged } = openDialog(() => (refreshes++ === 0 ? Promise.reject(new Error('offline')) : Promise.resolve()));
    const rows = await within(dialog).findAllByTestId('project-access-grant');
    expect(rows[0]).toHaveTextContent('Also: Group: Finance');

    fireEvent.click(within(rows[0] as HTMLElement).getByRole('button', { name: 'Remove Bo Baker' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    expect(await within(dialog).findByTestId('project-access-error')).toHaveTextContent('Access was updated, but the list could not refresh.');
    expect(within(dialog).getByTestId('project-access-notice')).toHaveTextContent('Direct access removed. Also has access through: Group: Finance.');
    // The id holding "/" and "?" reached the server as one segment.
    expect(requestsOf('DELETE', '/projects/p1/members/user%2Fbo%3F')).toHaveLength(1);

    fireEvent.click(within(within(dialog).getByTestId('project-access-error')).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(within(dialog).queryByTestId('project-access-error')).toBeNull());
    expect(onChanged).toHaveBeenCalledTimes(2);
    expect(world.server.requests.filter((request) => request.method === 'DELETE')).toHaveLength(1);
  });

  it("is free again once a write is answered, while the opener's refresh has not settled", async () => {
    const { finance } = seed();
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    const { dialog, onClose, onChanged } = openDialog(() => new Promise<void>(() => undefined));
    const [row] = await within(dialog).findAllByTestId('project-access-grant');
    fireEvent.click(within(row as HTMLElement).getByRole('button', { name: 'Remove Finance' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    expect(await within(dialog).findByTestId('project-access-notice')).toHaveTextContent('Group access removed.');
    expect(onChanged).toHaveBeenCalledTimes(1);
    await waitFor(() => expect(within(dialog).getByTestId('project-access-done')).toBeEnabled());
    expect(within(dialog).getByTestId('project-access-history-button')).toBeEnabled();
    fireEvent.click(within(dialog).getByTestId('project-access-done'));
    expect(onClose).toHaveBeenCalledTimes(1);
  });

  it("tells nothing of an opener's refresh that fails after the next write began", async () => {
    const { bo, finance } = seed();
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'user', id: bo.id }, level: 'edit' });
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    const first = deferred<undefined>();
    const refreshes = [first.promise, Promise.resolve()];
    const { dialog, onChanged } = openDialog(() => refreshes.shift() ?? Promise.resolve());
    const removeFrom = async (name: string, notice: string) => {
      const row = (await within(dialog).findAllByTestId('project-access-grant')).find((entry) => within(entry).queryByRole('button', { name: `Remove ${name}` }));
      fireEvent.click(within(row as HTMLElement).getByRole('button', { name: `Remove ${name}` }));
      fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
      expect(await within(dialog).findByTestId('project-access-notice')).toHaveTextContent(notice);
    };
    await removeFrom('Bo Baker', 'Access updated.');
    await removeFrom('Finance', 'Group access removed.');
    expect(onChanged).toHaveBeenCalledTimes(2);
    await act(async () => {
      first.reject(new Error('offline'));
      await first.promise.catch(() => undefined);
    });
    expect(within(dialog).queryByTestId('project-access-error')).toBeNull();
  });

  it('closes on another organization, and a write answered afterwards tells nothing', async () => {
    const { finance } = seed();
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    const { dialog, onClose, onChanged } = openDialog();
    const [row] = await within(dialog).findAllByTestId('project-access-grant');
    const held = world.server.holdNext('DELETE', '/projects/:projectId/teams/:id');
    fireEvent.click(within(row as HTMLElement).getByRole('button', { name: 'Remove Finance' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    await held.arrived;
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(onClose).toHaveBeenCalledTimes(1);
    held.release();
    await waitFor(() => expect(requestsOf('DELETE', `/projects/p1/teams/${finance.id}`)).toHaveLength(1));
    await waitFor(() => expect(within(dialog).getByTestId('project-access-done')).toBeEnabled());
    expect(within(dialog).queryByTestId('project-access-notice')).toBeNull();
    expect(onChanged).not.toHaveBeenCalled();
  });

  it('shows the group notice for a removed group, and a refused write repeats the same request on Retry', async () => {
    const { finance } = seed();
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    const { dialog } = openDialog();
    const [row] = await within(dialog).findAllByTestId('project-access-grant');
    world.server.refuseNext('DELETE', '/projects/:projectId/teams/:id', () => apiError(403, 'PROJECT_ACCESS_EXCEEDS_GRANTOR', 'No'));
    fireEvent.click(within(row as HTMLElement).getByRole('button', { name: 'Remove Finance' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    const error = await within(dialog).findByTestId('project-access-error');
    expect(error).toHaveTextContent('Could not update access. Try again.');
    fireEvent.click(within(error).getByRole('button', { name: 'Retry' }));
    expect(await within(dialog).findByTestId('project-access-notice')).toHaveTextContent('Group access removed. Members may retain access through another source.');
    expect(requestsOf('DELETE', `/projects/p1/teams/${finance.id}`)).toHaveLength(2);
  });
});

describe('the access list', () => {
  it('holds the dialog while a further page loads, keeps the owner as it joins, and a failed page keeps the list until Retry loads it anew', async () => {
    const { bo, finance } = seed();
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'user', id: bo.id }, level: 'edit' });
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'team', id: finance.id }, level: 'view' });
    world.server.projectSharing.accessPageSize = 1;
    const { dialog } = openDialog();
    expect(await within(dialog).findAllByTestId('project-access-grant')).toHaveLength(1);
    const accessCursors = () => requestsOf('GET', '/projects/p1/access').map((request) => new URL(request.url).searchParams.get('cursor'));

    const held = world.server.holdNext('GET', '/projects/:projectId/access');
    fireEvent.click(within(dialog).getByRole('button', { name: 'More access entries' }));
    await held.arrived;
    expect(within(dialog).getByTestId('project-access-done')).toBeDisabled();
    expect(within(dialog).getByRole('button', { name: 'Remove Bo Baker' })).toBeDisabled();
    held.release();
    await waitFor(() => expect(within(dialog).getAllByTestId('project-access-grant')).toHaveLength(2));
    expect(within(dialog).getByTestId('project-access-owner')).toHaveTextContent('Olivia Owner');
    expect(within(dialog).getByTestId('project-access-done')).toBeEnabled();
    expect(within(dialog).queryByRole('button', { name: 'More access entries' })).toBeNull();

    // Another grant makes a third page; the first one asked of it fails.
    world.server.projectAccess.grant({ projectId: 'p1', principal: { type: 'user', id: 'user-ann' }, level: 'view' });
    fireEvent.click(within(within(dialog).getAllByTestId('project-access-grant')[0] as HTMLElement).getByRole('button', { name: 'Remove Bo Baker' }));
    fireEvent.click(within(dialog).getByRole('button', { name: 'Remove' }));
    // The write reloads the list from its first page.
    await waitFor(() => expect(accessCursors().at(-1)).toBeNull());
    const more = await within(dialog).findByRole('button', { name: 'More access entries' });
    world.server.refuseNext('GET', '/projects/:projectId/access', () => apiError(503, 'UNAVAILABLE', 'Down'));
    fireEvent.click(more);
    expect(await within(dialog).findByText('Could not load more access entries. Try again.')).toBeInTheDocument();
    expect(within(dialog).getAllByTestId('project-access-grant')).toHaveLength(1);
    expect(within(dialog).getByTestId('project-access-done')).toBeEnabled();

    const asked = accessCursors().length;
    fireEvent.click(within(dialog).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(within(dialog).queryByText('Could not load more access entries. Try again.')).toBeNull());
    expect(await within(dialog).findAllByTestId('project-access-grant')).toHaveLength(1);
    expect(accessCursors().slice(asked)).toEqual([null]);
  });
});

describe('searching', () => {
  it('sends nothing for blanks, and Escape closes only the results', async () => {
    seed();
    const { dialog, onClose } = openDialog();
    const search = within(dialog).getByTestId('project-access-search');
    fireEvent.change(search, { target: { value: '   ' } });
    await new Promise((resolve) => setTimeout(resolve, 300));
    expect(world.server.requests.filter((request) => request.path.endsWith('/access/candidates'))).toHaveLength(0);
    expect(within(dialog).queryByTestId('project-access-results')).toBeNull();

    fireEvent.change(search, { target: { value: 'ann' } });
    expect(await within(dialog).findByRole('button', { name: /Ann Archer/ })).toBeInTheDocument();
    fireEvent.keyDown(search, { key: 'Escape' });
    expect(within(dialog).queryByTestId('project-access-results')).toBeNull();
    expect(onClose).not.toHaveBeenCalled();
  });

  it('holds the dialog while more results load, drops them for a newer query, and keeps the results shown when more fail', async () => {
    seed();
    for (let number = 1; number <= 26; number += 1) {
      const member = world.server.addUser({ id: `user-m${String(number)}`, name: `Member ${String(number).padStart(2, '0')}`, email: `m${String(number)}@acme.io` });
      world.server.auth.addMember('org-1', member.id);
    }
    const { dialog } = openDialog();
    const search = within(dialog).getByTestId('project-access-search');
    const results = () => within(within(dialog).getByTestId('project-access-results'));
    fireEvent.change(search, { target: { value: 'member' } });
    expect(await within(dialog).findByRole('button', { name: /Member 25/ })).toBeInTheDocument();

    const held = world.server.holdNext('GET', '/projects/:projectId/access/candidates');
    fireEvent.click(results().getByRole('button', { name: 'More results' }));
    await held.arrived;
    expect(within(dialog).getByTestId('project-access-done')).toBeDisabled();
    fireEvent.change(search, { target: { value: 'ann' } });
    expect(await within(dialog).findByRole('button', { name: /Ann Archer/ })).toBeInTheDocument();
    expect(within(dialog).getByTestId('project-access-done')).toBeEnabled();
    held.release();
    await waitFor(() => expect(requestsOf('GET', '/projects/p1/access/candidates')).toHaveLength(3));
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(within(dialog).queryByRole('button', { name: /Member 26/ })).toBeNull();

    fireEvent.change(search, { target: { value: 'member' } });
    expect(await within(dialog).findByRole('button', { name: /Member 25/ })).toBeInTheDocument();
    world.server.refuseNext('GET', '/projects/:projectId/access/candidates', () => apiError(503, 'UNAVAILABLE', 'Down'));
    fireEvent.click(results().getByRole('button', { name: 'More results' }));
    expect(await results().findByRole('alert')).toHaveTextContent('Could not load more results. Try again.');
    expect(results().getByRole('button', { name: /Member 25/ })).toBeInTheDocument();
    fireEvent.click(within(results().getByRole('alert')).getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(results().queryByRole('alert')).toBeNull());
    fireEvent.click(await results().findByRole('button', { name: 'More results' }));
    expect(await results().findByRole('button', { name: /Member 26/ })).toBeInTheDocument();
  });

  it('never shows an older answer after a newer query', async () => {
    seed();
    const { dialog } = openDialog();
    const search = within(dialog).getByTestId('project-access-search');
    const held = world.server.holdNext('GET', '/projects/:projectId/access/candidates');
    fireEvent.change(search, { target: { value: 'ann' } });
    await held.arrived;
    fireEvent.change(search, { target: { value: 'bo' } });
    expect(await within(dialog).findByRole('button', { name: /Bo Baker/ })).toBeInTheDocument();
    held.release();
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(within(dialog).queryByRole('button', { name: /Ann Archer/ })).toBeNull();
  });
});

describe('copying the link', () => {
  it('copies the public address inside the desktop shell, and keeps "Copied" for two seconds after the last copy', async () => {
    seed();
    const writeText = vi.fn(() => Promise.resolve());
    Object.defineProperty(navigator, 'clipboard', { value: { writeText }, configurable: true });
    const { dialog } = openDialog();
    const copy = within(dialog).getByTestId('project-access-copy-link');
    const shell = new FakeShell();
    shell.install();
    try {
      fireEvent.click(copy);
      await waitFor(() => expect(copy).toHaveTextContent('Copied'));
    } finally {
      FakeShell.uninstall();
    }
    expect(writeText).toHaveBeenCalledWith(`${TEST_ORIGIN}/projects/p1`);
    expect(TEST_ORIGIN).not.toBe(window.location.origin);

    await new Promise((resolve) => setTimeout(resolve, 1200));
    fireEvent.click(copy);
    await new Promise((resolve) => setTimeout(resolve, 1200));
    // 2.4 s after the first copy, 1.2 s after the second.
    expect(copy).toHaveTextContent('Copied');
    await waitFor(() => expect(copy).not.toHaveTextContent('Copied'));
  }, 20_000);
});

describe('the change history', () => {
  /** The project with `count` changes, and the dialog opened on its history. */
  async function openHistory(count: number) {
    seed();
    for (let number = 1; number <= count; number += 1) {
      world.server.projectSharing.addHistoryEvent('p1', { eventType: 'grant_added', subjectLabel: `Person ${String(number)}`, levelAfter: 'view' });
    }
    const { dialog } = openDialog();
    fireEvent.click(await within(dialog).findByTestId('project-access-history-button'));
    return within(await within(dialog).findByTestId('project-access-history'));
  }
  const cursorsAsked = () => requestsOf('GET', '/projects/p1/access/history').map((request) => new URL(request.url).searchParams.get('cursor'));
  const refuseHistory = () => world.server.refuseNext('GET', '/projects/:projectId/access/history', () => apiError(503, 'UNAVAILABLE', 'Down'));

  it('appends the next page, keeps the pages shown when one fails, retries that page alone, and ends without "Load more"', async () => {
    const history = await openHistory(27);
    await waitFor(() => expect(history.getAllByTestId('project-access-history-event')).toHaveLength(25));
    expect(history.getByText('Access granted to Person 27')).toBeInTheDocument();

    refuseHistory();
    fireEvent.click(history.getByRole('button', { name: 'Load more' }));
    expect(await history.findByRole('alert')).toHaveTextContent('Could not load the history.');
    expect(history.getAllByTestId('project-access-history-event')).toHaveLength(25);
    expect(history.queryByRole('button', { name: 'Load more' })).toBeNull();

    fireEvent.click(history.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(history.getAllByTestId('project-access-history-event')).toHaveLength(27));
    expect(history.queryByRole('alert')).toBeNull();
    expect(history.queryByRole('button', { name: 'Load more' })).toBeNull();
    expect(cursorsAsked()).toEqual([null, '25', '25']);
  });

  it('shows a failed first page with Retry, which loads it again', async () => {
    refuseHistory();
    const history = await openHistory(2);
    expect(await history.findByRole('alert')).toHaveTextContent('Could not load the history.');
    expect(history.queryByText('No permission changes recorded.')).toBeNull();
    fireEvent.click(history.getByRole('button', { name: 'Retry' }));
    await waitFor(() => expect(history.getAllByTestId('project-access-history-event')).toHaveLength(2));
    expect(history.queryByRole('button', { name: 'Load more' })).toBeNull();
    expect(cursorsAsked()).toEqual([null, null]);
  });
});
