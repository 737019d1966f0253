// A sidebar project's row against the fake server: it unfolds by itself for the open session, its
// name folds the current project and opens another, unpinning it from the Pinned list hands the
// focus to "Go to Projects", a clone started from its menu shows on the row after the menu has
// closed, and archiving fails with the dialog kept open and its text, or
// succeeds with the project gone from the list and the toast.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { fixedTexts } from '../../platform/i18n';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { sessionCollectionMemory } from './currentNavigation';
import { GO_TO_PROJECTS_ID } from './sidebarFocus';

const world = setUpPageWorld();
beforeEach(() => sessionCollectionMemory.resetForTesting());

const SIDEBAR_WAIT = { timeout: 20_000 };

async function openArchiveDialog() {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1', canManageAccess: true });
  renderRoutesAt('/sessions');
  const options = await screen.findByTestId('sidebar-project-options-p1', undefined, { timeout: 20_000 });
  fireEvent.pointerDown(options, { button: 0, pointerType: 'mouse' });
  fireEvent.click(await screen.findByTestId('sidebar-project-archive-p1', undefined, { timeout: 10_000 }));
  const dialog = await screen.findByTestId('archive-project-dialog');
  fireEvent.click(within(dialog).getByRole('button', { name: fixedTexts('projects')('archive.confirm') }));
  return dialog;
}

describe('the project row', () => {
  it('unfolds by itself for the open session, which stays marked where it was chosen', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1' });
    world.server.projects.add({ id: 'p2', name: 'Forecast', organizationId: 'org-1', ownerId: 'user-1' });
    world.server.chats.add({ id: 's1', organizationId: 'org-1', title: 'Accruals review', projectId: 'p1' });
    world.server.chats.add({ id: 's2', organizationId: 'org-1', title: 'Budget draft', projectId: 'p2' });
    renderRoutesAt('/sessions');
    const recent = await screen.findByTestId('recent-session-s1', undefined, SIDEBAR_WAIT);
    expect((await screen.findByTestId('sidebar-project-toggle-p1', undefined, SIDEBAR_WAIT)).getAttribute('aria-expanded')).toBe('false');

    fireEvent.click(within(recent).getByRole('link', { name: /Accruals review/ }));
    const treeRow = await screen.findByTestId('sidebar-tree-session-s1', undefined, SIDEBAR_WAIT);
    expect(screen.getByTestId('sidebar-project-toggle-p1').getAttribute('aria-expanded')).toBe('true');
    expect(screen.getByTestId('sidebar-project-toggle-p2').getAttribute('aria-expanded')).toBe('false');
    expect(treeRow.hasAttribute('data-active')).toBe(false);
    expect(screen.getByTestId('recent-session-s1').hasAttribute('data-active')).toBe(true);

    // Chosen from the tree, the session is marked there instead.
    fireEvent.click(within(treeRow).getByRole('link', { name: 'Accruals review' }));
    await waitFor(() => expect(screen.getByTestId('sidebar-tree-session-s1').hasAttribute('data-active')).toBe(true));
    expect(screen.getByTestId('recent-session-s1').hasAttribute('data-active')).toBe(false);

    // Folded by the member, it stays folded while the same session stays open.
    fireEvent.click(screen.getByTestId('sidebar-project-toggle-p1'));
    expect(screen.getByTestId('sidebar-project-toggle-p1').getAttribute('aria-expanded')).toBe('false');
    fireEvent.click(within(screen.getByTestId('recent-session-s2')).getByRole('link', { name: /Budget draft/ }));
    await waitFor(() => expect(screen.getByTestId('sidebar-project-toggle-p2').getAttribute('aria-expanded')).toBe('true'));
    expect(screen.getByTestId('sidebar-project-toggle-p1').getAttribute('aria-expanded')).toBe('false');
  });

  it('navigates from another project\'s name and stays folded; on the current project the name folds and unfolds', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1' });
    renderRoutesAt('/sessions');
    const link = await screen.findByTestId('sidebar-project-link-p1', undefined, { timeout: 20_000 });
    const toggle = screen.getByTestId('sidebar-project-toggle-p1');
    fireEvent.click(toggle);
    expect(toggle.getAttribute('aria-expanded')).toBe('true');
    fireEvent.click(link);
    await waitFor(() => expect(screen.getByTestId('sidebar-project-link-p1').getAttribute('aria-current')).toBe('page'));
    expect(screen.getByTestId('sidebar-project-toggle-p1').getAttribute('aria-expanded')).toBe('false');

    const current = screen.getByTestId('sidebar-project-link-p1');
    expect(current.getAttribute('aria-label')).toBe(fixedTexts('sidebar')('project.expand', { name: 'Month-end close' }));
    fireEvent.click(current);
    expect(current.getAttribute('aria-expanded')).toBe('true');
    expect(current.getAttribute('aria-current')).toBe('page');
  });
});

describe('unpinning a project from the Pinned list', () => {
  it('moves the focus to "Go to Projects" once the row has left the list', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1' });
    world.server.projects.add({ id: 'p2', name: 'Forecast', organizationId: 'org-1', ownerId: 'user-1' });
    world.server.projects.pins.set('user-1', new Map([['p1', new Date().toISOString()], ['p2', new Date().toISOString()]]));
    renderRoutesAt('/sessions');
    const pinnedList = await screen.findByTestId('sidebar-pinned-list', undefined, SIDEBAR_WAIT);
    const options = await within(pinnedList).findByTestId('sidebar-project-options-p1', undefined, SIDEBAR_WAIT);
    fireEvent.pointerDown(options, { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByTestId('sidebar-project-pin-p1', undefined, { timeout: 10_000 }));

    await waitFor(() => expect(within(screen.getByTestId('sidebar-pinned-list')).queryByTestId('sidebar-project-p1')).toBeNull(), { timeout: 10_000 });
    await waitFor(() => expect(document.activeElement?.id).toBe(GO_TO_PROJECTS_ID));
    expect(within(screen.getByTestId('sidebar-projects-list')).getByTestId('sidebar-project-p1')).toBeTruthy();
    expect(world.server.projects.pins.get('user-1')?.has('p1')).toBe(false);
  });
});

describe('archiving a project from the sidebar', () => {
  it('keeps the dialog open with "Could not archive the project" when the server refuses', async () => {
    world.server.refuseNext('PUT', '/projects/:projectId/archive', () => apiError(500, 'INTERNAL', 'down'));
    const dialog = await openArchiveDialog();
    await waitFor(() => expect(dialog.textContent).toContain(fixedTexts('errors')('PROJECT_ARCHIVE_FAILED')));
    expect(screen.getByTestId('sidebar-project-p1')).toBeTruthy();
  });

  it('removes the project after the list reloads, then confirms', async () => {
    await openArchiveDialog();
    await waitFor(() => expect(screen.queryByTestId('sidebar-project-p1')).toBeNull(), { timeout: 10_000 });
    await waitFor(() => expect(getToasts().map((toast) => toast.title)).toContain(fixedTexts('sidebar')('project.archived')));
    expect(screen.queryByTestId('archive-project-dialog')).toBeNull();
  });
});

describe('cloning a project from the sidebar', () => {
  it('marks the row while the clone runs, offers no second start, then opens the new project', async () => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', ownerId: 'user-1' });
    const held = world.server.holdNext('POST', '/projects/:projectId/clone');
    renderRoutesAt('/sessions');
    const startClone = async () => {
      fireEvent.pointerDown(await screen.findByTestId('sidebar-project-options-p1', undefined, SIDEBAR_WAIT), { button: 0, pointerType: 'mouse' });
      fireEvent.click(await screen.findByTestId('sidebar-project-clone-p1', undefined, { timeout: 10_000 }));
      await waitFor(() => expect(screen.queryByTestId('sidebar-project-clone-p1')).toBeNull());
    };
    await startClone();
    await held.arrived;
    const link = screen.getByTestId('sidebar-project-link-p1');
    await waitFor(() => expect(within(link).getByRole('status', { name: fixedTexts('projects')('menu.cloning') })).toBeTruthy());

    // While it runs, the menu offers the clone disabled.
    fireEvent.pointerDown(screen.getByTestId('sidebar-project-options-p1'), { button: 0, pointerType: 'mouse' });
    expect((await screen.findByTestId('sidebar-project-clone-p1', undefined, { timeout: 10_000 })).getAttribute('aria-disabled')).toBe('true');
    fireEvent.keyDown(document.activeElement ?? document.body, { key: 'Escape' });

    held.release();
    await waitFor(() => expect(screen.getByTestId('location').textContent).toMatch(/^\/projects\/(?!p1$)/), { timeout: 10_000 });
    await waitFor(() => expect(within(screen.getByTestId('sidebar-project-link-p1')).queryByRole('status')).toBeNull());
    expect(world.server.requests.filter((request) => request.method === 'POST' && request.path.endsWith('/p1/clone'))).toHaveLength(1);
  });
});
