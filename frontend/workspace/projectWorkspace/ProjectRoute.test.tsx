import { fireEvent, screen, waitFor, within } from '@testing-library/react';
import { afterEach, describe, expect, it } from 'vitest';
import { apiError } from '../../testing/fakeWorkspaceServer/fakeServerKit';
import { renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { writeCachedResource } from '../../platform/cache';
import { PARAMETER_TABLES_CHANGED_EVENT, SOURCE_CITATION_OPENED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { projectSummaryKey } from './useProjectSummary';

const world = setUpPageWorld();

// The workspace stores its tabs per project, and every test's project has the same id.
afterEach(() => localStorage.clear());

function projectInWorld(fields: { name?: string; canManageAccess?: boolean } = {}) {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  const organizationId = organizations[0]?.id ?? '';
  return world.server.projects.add({ organizationId, name: 'Month-end close', ...fields });
}

const PICKER_HEADING = 'What do you want to open?';

describe('the project route', () => {
  it('shows the surface picker of the code workspace', async () => {
    const project = projectInWorld();
    renderRoutesAt(`/projects/${project.id}?workspace=code`);
    expect(await screen.findByRole('heading', { name: PICKER_HEADING })).toBeInTheDocument();
    expect(screen.getByTestId('map-band')).toHaveAttribute('data-surface', 'map');
  });

  it('takes a non-UUID automation path to its surface parameter, in place', async () => {
    const project = projectInWorld();
    renderRoutesAt(`/projects/${project.id}/automations/build-7?node=n1#log`);
    await waitFor(() =>
      expect(screen.getByTestId('location')).toHaveTextContent(`/projects/${project.id}/automations/build-7?node=n1&surface=automation%3Abuild-7#log`),
    );
    // Not a surface the workspace accepts: the overview shows.
    await screen.findByTestId('project-hub');
  });

  it('hands an automation opened from the picker to the resource workspace', async () => {
    const project = projectInWorld();
    const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
    renderRoutesAt(`/projects/${project.id}?workspace=code`);
    fireEvent.click(await screen.findByTitle('Reconcile banks'));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(`/projects/${project.id}/automations/${automation.id}`));
    expect(await screen.findByRole('tab', { name: 'Reconcile banks', selected: true })).toBeInTheDocument();
    expect(screen.getByTestId('workspace-split')).toHaveAttribute('data-workspace-mode', 'resource');
    expect(screen.queryByTestId('project-chat-workspace')).toBeNull();
  });

  it.each([
    { answer: () => apiError(500, 'SOMETHING_NEW', 'down'), text: 'Could not load the project' },
    { answer: () => new Response('<html>bad gateway</html>', { status: 502 }), text: 'Could not load the project' },
    { answer: () => apiError(404, 'PROJECT_NOT_FOUND', 'No such project'), text: 'Could not load the project. It does not exist or you do not have access to it.' },
  ])('shows "$text" with a way back when the project fails to load and nothing is known of it', async ({ answer, text }) => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    world.server.refuseNext('GET', '/projects/:projectId', answer);
    renderRoutesAt('/projects/gone?workspace=code');
    const failure = await screen.findByTestId('project-workspace-error');
    expect(within(failure).getByRole('alert')).toHaveTextContent(text);
    expect(within(failure).getByRole('link', { name: 'Back to projects' })).toHaveAttribute('href', '/projects');
    expect(screen.queryByRole('heading', { name: PICKER_HEADING })).not.toBeInTheDocument();
  });

  it('keeps the workspace on the cached summary when the project cannot be loaded', async () => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    writeCachedResource(projectSummaryKey('p-cached'), { id: 'p-cached', name: 'Cached close', canManageAccess: true });
    world.server.refuseNext('GET', '/projects/:projectId', () => apiError(404, 'PROJECT_NOT_FOUND', 'No such project'));
    renderRoutesAt('/projects/p-cached?workspace=code');
    expect(await screen.findByRole('heading', { name: PICKER_HEADING })).toBeInTheDocument();
    await waitFor(() => expect(world.server.requests.some((request) => request.path === '/projects/p-cached')).toBe(true));
    expect(screen.queryByTestId('project-workspace-error')).not.toBeInTheDocument();
  });
});

describe('the project workspace without a chat', () => {
  it('opens the document tab of a citation of this project, and ignores another project\'s', async () => {
    const project = projectInWorld();
    renderRoutesAt(`/projects/${project.id}?workspace=code`);
    await screen.findByRole('heading', { name: PICKER_HEADING });
    const documentId = '0e000000-0000-4000-8000-000000000001';
    const citation = { uploadId: 'u1', page: 2, name: 'Bank statement.pdf', documentId };
    dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { ...citation, projectId: 'another' });
    dispatchWindowEvent(SOURCE_CITATION_OPENED_EVENT, { ...citation, projectId: project.id });
    expect(await screen.findByRole('tab', { name: 'Bank statement.pdf', selected: true })).toBeInTheDocument();
    expect(screen.getAllByRole('tab')).toHaveLength(1);
  });

  it('closes the tab of a parameter table deleted elsewhere, and keeps it for another project\'s', async () => {
    const project = projectInWorld();
    const tableId = '0b000000-0000-4000-8000-000000000001';
    renderRoutesAt(`/projects/${project.id}?surface=parameter-table:${tableId}`);
    expect(await screen.findByRole('tab', { name: 'Parameter table', selected: true })).toBeInTheDocument();
    dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: 'another', removedId: tableId });
    dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: project.id });
    expect(screen.getByRole('tab', { name: 'Parameter table' })).toBeInTheDocument();
    dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, { projectId: project.id, removedId: tableId });
    // Its only tab closed, the resource workspace gives way to the project's overview.
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(new RegExp(`^/projects/${project.id}$`)));
    expect(screen.queryByRole('tab', { name: 'Parameter table' })).toBeNull();
  });
});
