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

/** The first page of a file loads the hub's code, which takes long on a loaded machine. */
const PAGE_CODE = { timeout: 30_000 };

describe('the project overview', () => {
  it('shows the automations for an unknown tab, counts each tab, and rewrites the tab in place', async () => {
    const project = projectInWorld();
    world.server.projectAutomations.addAutomation(project.id, { name: 'Accrual reversals', lifecycle: 'production', productionVersion: 4 });
    world.server.projectAutomations.addAutomation(project.id, { name: 'FX revaluation', lifecycle: 'needs_attention', compileErrors: 1200 });
    world.server.projectApps.addApp(project.id, { name: 'Accruals tracker' });
    renderHub(`/projects/${project.id}?tab=settings&x=1`);

    const automations = await screen.findByRole('tab', { name: /Automations/ }, PAGE_CODE);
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

  it('lists the folders that hold documents though the folder list names none of them, and opens them', async () => {
    const project = projectInWorld();
    world.server.documents.add({ projectId: project.id, path: 'Statements/march.csv' });
    world.server.documents.add({ projectId: project.id, path: 'Statements/2025/q1.csv' });
    world.server.documents.add({ projectId: project.id, path: 'Chat files/ledger-march.csv' });
    world.server.documents.addFolder(project.id, 'Archive');
    renderHub(`/projects/${project.id}?tab=documents`);

    const table = await screen.findByTestId('project-documents-table', {}, PAGE_CODE);
    await waitFor(() =>
      expect(within(table).getAllByRole('button', { name: /^Open folder / }).map((button) => button.textContent)).toEqual(['Archive', 'Chat files', 'Statements']),
    );
    expect(screen.queryByText('No documents yet')).toBeNull();

    fireEvent.click(within(table).getByRole('button', { name: 'Open folder Statements' }));
    await waitFor(() => expect(location()).toBe(`/projects/${project.id}?tab=documents&folder=Statements`));
    expect(await screen.findByRole('link', { name: /^Open document march\.csv/ })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Open folder 2025' })).toBeInTheDocument();
  });

  it('keeps "Create" of a new folder disabled until its name has more than spaces, and creates the trimmed name', async () => {
    const project = projectInWorld();
    renderHub(`/projects/${project.id}?tab=documents`);
    fireEvent.click(await screen.findByRole('button', { name: 'New folder' }, PAGE_CODE));
    const dialog = await screen.findByRole('dialog', { name: 'New folder' });
    const create = within(dialog).getByRole('button', { name: 'Create' });
    expect(create).toBeDisabled();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Name' }), { target: { value: '   ' } });
    expect(create).toBeDisabled();
    fireEvent.change(within(dialog).getByRole('textbox', { name: 'Name' }), { target: { value: '  Q1  ' } });
    expect(create).toBeEnabled();
    fireEvent.click(create);
    expect(await screen.findByRole('button', { name: 'Open folder Q1' })).toBeInTheDocument();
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
    expect(error).toHaveTextContent('Could not load the project. It does not exist or you do not have access to it.');
    fireEvent.click(within(error).getByRole('button', { name: 'Retry' }));
    expect(await screen.findByRole('heading', { level: 1, name: 'Month-end close' })).toBeInTheDocument();
  });

  describe('changes to the project and its contents', () => {
    const requestsTo = (method: string, path: string) => world.server.requests.filter((request) => request.method === method && request.path === path);
    const openMenu = async (trigger: HTMLElement | Promise<HTMLElement>) => fireEvent.pointerDown(await trigger, { button: 0, ctrlKey: false });

    it('re-icons the project from the header, and a refused change says so and keeps the icon', async () => {
      const project = projectInWorld();
      renderHub(`/projects/${project.id}`);
      fireEvent.click(await screen.findByRole('button', { name: 'Change project icon and color' }));
      fireEvent.click(await screen.findByRole('button', { name: 'Red color' }));
      await waitFor(() => expect(world.server.projects.projects.get(project.id)?.appearance).toMatchObject({ color: 'red' }));
      expect(requestsTo('PATCH', `/projects/${project.id}`).map((request) => Object.keys(JSON.parse(request.body) as object))).toEqual([['appearance']]);
      // The header draws the saved appearance once the list is read again.
      await waitFor(() => expect(screen.getByRole('button', { name: 'Change project icon and color' })).toBeEnabled());
      await waitFor(() => expect(screen.getByRole('button', { name: 'Red color' })).toHaveAttribute('aria-pressed', 'true'));

      world.server.refuseNext('PATCH', '/projects/:projectId', () => apiError(500, 'DOWN', 'down'));
      fireEvent.click(screen.getByRole('button', { name: 'Blue color' }));
      expect(await screen.findByText('Could not update the project icon')).toBeInTheDocument();
      expect(world.server.projects.projects.get(project.id)?.appearance).toMatchObject({ color: 'red' });
    });

    it('renames the project in place, and refuses an empty name without sending it', async () => {
      const project = projectInWorld();
      renderHub(`/projects/${project.id}`);
      fireEvent.click(await screen.findByRole('button', { name: 'Edit project name Month-end close' }));
      const field = screen.getByRole('textbox', { name: 'Project name' });
      fireEvent.change(field, { target: { value: '  Quarter close  ' } });
      fireEvent.keyDown(field, { key: 'Enter' });
      expect(await screen.findByRole('heading', { level: 1, name: 'Quarter close' })).toBeInTheDocument();
      expect(world.server.projects.projects.get(project.id)?.name).toBe('Quarter close');
      expect(within(screen.getByTestId('project-hub-breadcrumb')).getByText('Quarter close')).toBeInTheDocument();

      fireEvent.click(screen.getByRole('button', { name: 'Edit project name Quarter close' }));
      const again = screen.getByRole('textbox', { name: 'Project name' });
      fireEvent.change(again, { target: { value: '   ' } });
      fireEvent.keyDown(again, { key: 'Enter' });
      expect(await screen.findByText('Project name cannot be empty')).toBeInTheDocument();
      expect(screen.getByRole('textbox', { name: 'Project name' })).toBeInTheDocument();
      expect(requestsTo('PATCH', `/projects/${project.id}`)).toHaveLength(1);
      expect(world.server.projects.projects.get(project.id)?.name).toBe('Quarter close');
    });

    it('renames an App from its card, and the card and the list read the new name', async () => {
      const project = projectInWorld();
      const app = world.server.projectApps.addApp(project.id, { name: 'Accruals tracker' });
      renderHub(`/projects/${project.id}?tab=apps`);
      await screen.findByRole('link', { name: 'Open app Accruals tracker' });
      // A plain button holds the menu's place until the menu's module is in.
      await waitFor(() => expect(screen.getByTestId(`app-actions-${app.id}`)).toHaveAttribute('aria-haspopup', 'menu'));
      await openMenu(screen.getByTestId(`app-actions-${app.id}`));
      fireEvent.click(await screen.findByTestId(`app-rename-${app.id}`));
      const field = await screen.findByTestId('app-rename-input');
      fireEvent.change(field, { target: { value: 'Accruals by entity' } });
      // The card takes the answer's name at once, before any re-read of the Apps answers.
      const rereads = [world.server.holdNext('GET', '/projects/:projectId/apps'), world.server.holdNext('GET', '/projects/:projectId/apps')];
      fireEvent.click(screen.getByTestId('app-rename-submit-button'));
      expect(await screen.findByRole('link', { name: 'Open app Accruals by entity' })).toBeInTheDocument();
      await rereads[0]?.arrived;
      for (const reread of rereads) reread.release();
      expect(screen.queryByRole('link', { name: 'Open app Accruals tracker' })).toBeNull();
      expect(await screen.findByText('App renamed')).toBeInTheDocument();
      await waitFor(() => expect(screen.queryByTestId('app-rename-dialog')).toBeNull());
      expect(requestsTo('PATCH', `/apps/${app.id}`)).toHaveLength(1);
    });

    it('pins and unpins an automation from its card, and a refused pin says why', async () => {
      const project = projectInWorld();
      const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Payroll' });
      renderHub(`/projects/${project.id}`);
      const pinnedKeys = () => [...world.server.projectAutomations.pinnedByUser.values()].flat();
      const card = await screen.findByTestId(`project-hub-automation-card-${automation.id}`);

      world.server.refuseNext('PUT', '/projects/:projectId/automations/:automationId/pin', () => apiError(409, 'PIN_LIMIT', 'You can pin at most 10 automations.'));
      await openMenu(within(card).findByRole('button', { name: 'Actions for Payroll' }));
      fireEvent.click(await screen.findByRole('menuitem', { name: 'Pin' }));
      expect(await screen.findByText('Automation not pinned')).toBeInTheDocument();
      expect(screen.getByText('Could not pin the automation')).toBeInTheDocument();
      expect(pinnedKeys()).toEqual([]);

      await openMenu(within(card).findByRole('button', { name: 'Actions for Payroll' }));
      fireEvent.click(await screen.findByRole('menuitem', { name: 'Pin' }));
      expect(await screen.findByText('Automation pinned')).toBeInTheDocument();
      expect(pinnedKeys()).toEqual([`${project.id}/${automation.id}`]);

      await openMenu(within(card).findByRole('button', { name: 'Actions for Payroll' }));
      fireEvent.click(await screen.findByRole('menuitem', { name: 'Unpin' }));
      expect(await screen.findByText('Automation unpinned')).toBeInTheDocument();
      expect(pinnedKeys()).toEqual([]);
    });

    it('saves an automation\'s details, and the card shows them', async () => {
      const project = projectInWorld();
      const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Payroll', description: 'Monthly salaries' });
      renderHub(`/projects/${project.id}`);
      const card = await screen.findByTestId(`project-hub-automation-card-${automation.id}`);
      await openMenu(within(card).findByRole('button', { name: 'Actions for Payroll' }));
      fireEvent.click(await screen.findByRole('menuitem', { name: 'Edit details' }));
      const name = await screen.findByTestId('project-hub-automation-edit-name');
      expect(name).toHaveValue('Payroll');
      fireEvent.change(name, { target: { value: 'Payroll run' } });
      fireEvent.change(screen.getByTestId('project-hub-automation-edit-description'), { target: { value: 'Salaries and bonuses' } });
      fireEvent.click(screen.getByTestId('project-hub-automation-edit-save'));
      expect(await screen.findByRole('link', { name: 'Open automation Payroll run' })).toBeInTheDocument();
      expect(within(card).getByText('Salaries and bonuses')).toBeInTheDocument();
      expect(await screen.findByText('Automation details updated')).toBeInTheDocument();
      await waitFor(() => expect(screen.queryByTestId('project-hub-automation-edit-dialog')).toBeNull());
      expect(world.server.projectAutomations.automationsByProject.get(project.id)?.[0]).toMatchObject({ name: 'Payroll run', description: 'Salaries and bonuses' });
    });

    it('keeps the search of each project and tab while another is open', async () => {
      const project = projectInWorld();
      world.server.projectAutomations.addAutomation(project.id, { name: 'Payroll' });
      world.server.projectAutomations.addAutomation(project.id, { name: 'FX revaluation' });
      world.server.projectApps.addApp(project.id, { name: 'Payroll dashboard' });
      world.server.projectApps.addApp(project.id, { name: 'Accruals tracker' });
      const other = world.server.projects.add({ organizationId: project.organizationId, name: 'Treasury', canManageAccess: true });
      world.server.projectAutomations.addAutomation(other.id, { name: 'Cash sweep' });
      world.server.projectAutomations.addAutomation(other.id, { name: 'Bank fees' });
      renderHub(`/projects/${project.id}`);
      await screen.findByRole('link', { name: 'Open automation Payroll' });
      const searchField = async (label: string) => {
        const toolbar = screen.getByTestId('project-hub-search');
        const shown = within(toolbar).queryByRole('searchbox', { name: label });
        if (shown !== null) return shown;
        fireEvent.click(within(toolbar).getByRole('button', { name: label }));
        return within(toolbar).findByRole('searchbox', { name: label });
      };
      fireEvent.change(await searchField('Search automations'), { target: { value: 'revaluation' } });
      await waitFor(() => expect(screen.queryByRole('link', { name: 'Open automation Payroll' })).toBeNull());

      fireEvent.click(screen.getByRole('tab', { name: /Apps/ }));
      // The Apps tab starts with its own, empty search.
      expect(await screen.findByRole('link', { name: 'Open app Accruals tracker' })).toBeInTheDocument();
      fireEvent.change(await searchField('Search apps'), { target: { value: 'payroll' } });
      await waitFor(() => expect(screen.queryByRole('link', { name: 'Open app Accruals tracker' })).toBeNull());

      fireEvent.click(screen.getByRole('tab', { name: /Automations/ }));
      expect(await screen.findByRole('link', { name: 'Open automation FX revaluation' })).toBeInTheDocument();
      expect(screen.queryByRole('link', { name: 'Open automation Payroll' })).toBeNull();
      expect(await searchField('Search automations')).toHaveValue('revaluation');

      fireEvent.click(screen.getByRole('tab', { name: /Apps/ }));
      expect(await screen.findByRole('link', { name: 'Open app Payroll dashboard' })).toBeInTheDocument();
      expect(screen.queryByRole('link', { name: 'Open app Accruals tracker' })).toBeNull();
      expect(await searchField('Search apps')).toHaveValue('payroll');

      // Another project has its own searches, and coming back finds this one's again.
      fireEvent.click(screen.getByRole('tab', { name: /Automations/ }));
      fireEvent.click(await screen.findByRole('link', { name: 'Open Treasury' }));
      expect(await screen.findByRole('link', { name: 'Open automation Bank fees' })).toBeInTheDocument();
      expect(screen.getByRole('link', { name: 'Open automation Cash sweep' })).toBeInTheDocument();
      expect(await searchField('Search automations')).toHaveValue('');
      fireEvent.click(screen.getByRole('link', { name: 'Open Month-end close' }));
      expect(await screen.findByRole('link', { name: 'Open automation FX revaluation' })).toBeInTheDocument();
      expect(screen.queryByRole('link', { name: 'Open automation Payroll' })).toBeNull();
      expect(await searchField('Search automations')).toHaveValue('revaluation');
    });
  });
});
