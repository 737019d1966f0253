// A sidebar project's menu against the fake server: archiving fails with the dialog kept open and
// its text, or succeeds with the project gone from the list and the toast.
import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { fixedTexts } from '../../platform';
import { apiError } from '../../testing/fakeWorkspaceServer';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';

const world = setUpPageWorld();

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
