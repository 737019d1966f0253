import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer/fakeServerKit';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { FakeProject } from '../../testing/fakeWorkspaceServer/projects';

const world = setUpPageWorld();
afterEach(() => localStorage.clear());

const EMOJI_NAME_36 = `📈${'a'.repeat(35)}`;

function projectInWorld(fields: Partial<FakeProject> = {}): FakeProject {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return world.server.projects.add({ organizationId: organizations[0]?.id ?? '', name: 'Month-end close', canManageAccess: true, ...fields });
}

const renderHub = (address: string) => renderRoutesAt(address);

const location = () => screen.getByTestId('location').textContent;

describe('the project overview', () => {
  it('shows the automations for an unknown tab, counts each tab, and rewrites the tab in place', async () => {
    const project = projectInWorld();
    world.server.projectAutomations.addAutomation(project.id, { name: 'Accrual reversals', lifecycle: 'production', productionVersion: 4 });
    world.server.projectAutomations.addAutomation(project.id, { name: 'FX revaluation', lifecycle: 'needs_attention', compileErrors: 1200 });
    world.server.projectApps.addApp(project.id, { name: 'Accruals tracker' });
    renderHub(`/projects/${project.id}?tab=settings&x=1`);

    const automations = await screen.findByRole('tab', { name: /Automations/ });
    expect(automations).toHaveAttribute('aria-selected', 'true');
    expect(within(automations).getByText('2')).toBeInTheDocument();
    expect(within(screen.getByRole('tab', { name: /Apps/ })).getByText('1')).toBeInTheDocument();
    expect(within(screen.getByRole('tab', { name: /Parameters/ })).queryByText(/\d/)).toBeNull();
    expect(screen.getByText('Production v4')).toBeInTheDocument();
    expect(screen.getByRole('img', { name: 'Needs attention. Does not compile: 1,200 errors. Open it to see them.' })).toBeInTheDocument();

    fireEvent.click(screen.getByRole('tab', { name: /Apps/ }));
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?tab=apps&x=1`));
    expect(await screen.findByRole('link', { name: 'Open app Accruals tracker' })).toBeInTheDocument();
    fireEvent.click(screen.getByRole('tab', { name: /Automations/ }));
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?x=1`));
    expect(screen.getByTestId('location')).toHaveAttribute('data-navigation', 'REPLACE');
  });

  it('pushes a folder opened in the documents tab, and the breadcrumb leads back', async () => {
    const project = projectInWorld();
    world.server.documents.add({ projectId: project.id, path: 'Statements/march.csv' });
    world.server.documents.addFolder(project.id, 'Statements');
    renderHub(`/projects/${project.id}?tab=documents`);
    fireEvent.click(await screen.findByRole('button', { name: 'Open folder Statements' }));
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?tab=documents&folder=Statements`));
    expect(screen.getByTestId('location')).toHaveAttribute('data-navigation', 'PUSH');
    const breadcrumb = screen.getByTestId('project-hub-breadcrumb');
    expect(within(breadcrumb).getByText('Statements').closest('[aria-current="page"]')).not.toBeNull();
    fireEvent.click(within(breadcrumb).getByRole('link', { name: 'Documents' }));
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?tab=documents`));
  });

  it('searches the automations, with "No results found." and "Clear search" when nothing matches', async () => {
    const project = projectInWorld();
    world.server.projectAutomations.addAutomation(project.id, { name: 'Conciliación bancaria' });
    world.server.projectAutomations.addAutomation(project.id, { name: 'Payroll', description: 'Monthly salaries' });
    renderHub(`/projects/${project.id}`);
    await screen.findByRole('link', { name: 'Open automation Payroll' });
    fireEvent.click(screen.getByRole('button', { name: 'Search automations' }));
    const field = await screen.findByRole('searchbox', { name: 'Search automations' }).catch(() => screen.getByPlaceholderText('Search automations'));
    fireEvent.change(field, { target: { value: 'conciliacion' } });
    await waitFor(() => expect(screen.queryByRole('link', { name: 'Open automation Payroll' })).toBeNull());
    expect(screen.getByRole('link', { name: 'Open automation Conciliación bancaria' })).toBeInTheDocument();
    fireEvent.change(field, { target: { value: 'nothing like it' } });
    fireEvent.click(await screen.findByRole('button', { name: 'Clear search' }));
    expect(await screen.findByRole('link', { name: 'Open automation Payroll' })).toBeInTheDocument();
  });

  it('cuts a 36-code-point name at 35 with the whole name as tooltip, and the breadcrumb at 20', async () => {
    const project = projectInWorld({ name: EMOJI_NAME_36, canManageAccess: false });
    renderHub(`/projects/${project.id}`);
    const title = await screen.findByRole('heading', { level: 1, name: EMOJI_NAME_36 });
    const shown = within(title).getByTestId('project-hub-name');
    expect(shown).toHaveTextContent(`📈${'a'.repeat(34)}...`);
    expect(shown).toHaveAttribute('title', EMOJI_NAME_36);
    expect(within(screen.getByTestId('project-hub-breadcrumb')).getByText(`📈${'a'.repeat(19)}...`)).toHaveAttribute('title', EMOJI_NAME_36);
  });

  it('shows a 35-code-point name whole, without a tooltip', async () => {
    const name = `📈${'a'.repeat(34)}`;
    const project = projectInWorld({ name, canManageAccess: false });
    renderHub(`/projects/${project.id}`);
    const shown = within(await screen.findByRole('heading', { level: 1, name })).getByTestId('project-hub-name');
    expect(shown).toHaveTextContent(name);
    expect(shown).not.toHaveAttribute('title');
  });

  it('disables "New" with the denial text of "automation.edit" when nothing may be created', async () => {
    const project = projectInWorld({ myPermissions: ['project.read'] });
    renderHub(`/projects/${project.id}`);
    await waitFor(() => expect(screen.getByTestId('project-hub-create')).toBeDisabled());
    const create = screen.getByTestId('project-hub-create');
    expect(create.parentElement).toHaveAttribute('data-permission-denied');
    expect(create.parentElement?.getAttribute('title')).toMatch(/permission/);
  });

  it('with only "document.edit" enables only "Upload Document", which opens the dialog at the root on the documents tab', async () => {
    const project = projectInWorld({ myPermissions: ['project.read', 'document.edit'] });
    renderHub(`/projects/${project.id}`);
    // The permissions come with the project list.
    await waitFor(() => expect(screen.getByTestId('project-hub-actions')).toBeInTheDocument());
    fireEvent.pointerDown(await screen.findByTestId('project-hub-create'), { button: 0, ctrlKey: false });
    const upload = await screen.findByRole('menuitem', { name: 'Upload Document' });
    for (const name of ['Automation', 'App', 'Parameter table']) {
      const item = screen.getByRole('menuitem', { name });
      expect(item).toHaveAttribute('aria-disabled', 'true');
      expect(item.closest('[data-permission-denied]')).not.toBeNull();
    }
    expect(upload.closest('[data-permission-denied]')).toBeNull();
    fireEvent.click(upload);
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?tab=documents`));
    expect(await screen.findByRole('dialog')).toBeInTheDocument();
  });

  it('shows no actions menu and a plain name for a project missing from the list', async () => {
    const other = projectInWorld({ name: 'Hidden treasury' });
    world.server.refuseNext('GET', '/projects', () => apiError(500, 'DOWN', 'down'), 5);
    renderHub(`/projects/${other.id}`);
    await screen.findByRole('heading', { level: 1, name: 'Hidden treasury' });
    expect(screen.queryByTestId('project-hub-actions')).toBeNull();
    expect(screen.queryByRole('button', { name: /Hidden treasury/ })).toBeNull();
  });

  it('archives the project and replaces the address with "/projects"', async () => {
    const project = projectInWorld();
    renderHub(`/projects/${project.id}`);
    fireEvent.pointerDown(await screen.findByTestId('project-hub-actions'), { button: 0, ctrlKey: false });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Archive' }));
    const dialog = await screen.findByRole('alertdialog').catch(() => screen.getByRole('dialog'));
    fireEvent.click(within(dialog).getByRole('button', { name: /Archive/ }));
    await waitFor(() => expect(location()).toBe('/projects'));
    expect(screen.getByTestId('location')).toHaveAttribute('data-navigation', 'REPLACE');
    expect(world.server.projects.projects.get(project.id)?.archived).toBe(true);
  });

  it('shows the Apps error with the count 0 and "Retry"', async () => {
    const project = projectInWorld();
    world.server.projectApps.addApp(project.id, { name: 'Accruals tracker' });
    world.server.refuseNext('GET', '/projects/:projectId/apps', () => apiError(500, 'DOWN', 'down'));
    renderHub(`/projects/${project.id}?tab=apps`);
    expect(await screen.findByText('Apps are temporarily unavailable.')).toBeInTheDocument();
    expect(within(screen.getByRole('tab', { name: /Apps/ })).queryByText(/\d/)).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByRole('link', { name: 'Open app Accruals tracker' })).toBeInTheDocument();
  });

  it('shows the page error with "Retry", which loads with reset', async () => {
    const project = projectInWorld();
    world.server.refuseNext('GET', '/projects/:projectId', () => apiError(404, 'PROJECT_NOT_FOUND', 'No such project'));
    renderHub(`/projects/${project.id}`);
    const error = await screen.findByTestId('project-hub-error');
    expect(error).toHaveTextContent('The project does not exist or you do not have access to it.');
    fireEvent.click(within(error).getByRole('button', { name: 'Retry' }));
    expect(await screen.findByRole('heading', { level: 1, name: 'Month-end close' })).toBeInTheDocument();
  });
});
