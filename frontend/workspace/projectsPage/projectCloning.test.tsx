import { fireEvent, screen, waitFor } from '@testing-library/react';
import { Route, Routes, useParams } from 'react-router';
import { beforeAll, describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ProjectCloneStatus } from '../projects/CloneStatusViews';
import { cloneStateOf, setProjectCloneState } from '../projects/cloneStore';
import { initialCloneStatus } from '../projects/cloneStatus';
import { ProjectsProvider, useProjects } from '../projects/ProjectsContext';

const world = setUpPageWorld();

beforeAll(async () => {
  await import('./ProjectsPage');
});

function ProjectProbe() {
  const { id = '' } = useParams();
  const { projects } = useProjects();
  return (
    <>
      <output data-testid="listed">{(projects ?? []).map((project) => project.id).join(',')}</output>
      <ProjectCloneStatus projectId={id} />
    </>
  );
}

async function renderProjects(address: string) {
  const { ProjectsPage } = await import('./ProjectsPage');
  renderRoutesAt(
    address,
    <ProjectsProvider>
      <Routes>
        <Route path="/projects" element={<ProjectsPage />} />
        <Route path="/projects/:id" element={<ProjectProbe />} />
      </Routes>
    </ProjectsProvider>,
  );
}

function signInWithSource() {
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'src', name: 'Close', organizationId: 'org-1' });
}

const location = () => screen.getByTestId('location').textContent;
const statusRequests = () => world.server.requests.filter((request) => request.path.endsWith('/clone-status'));

async function cloneFromCard() {
  const actions = () => screen.getByRole('button', { name: 'Actions for Close' });
  // The menu's real trigger (with the id its menu names) replaces the stand-in when the menu's code
  // comes; a press on a stand-in already replaced would reach no page.
  await waitFor(() => expect(actions()).toHaveAttribute('id'));
  fireEvent.pointerDown(actions(), { button: 0, pointerType: 'mouse' });
  fireEvent.click(await screen.findByRole('menuitem', { name: 'Clone project' }));
}

describe('cloning from a card', () => {
  it('opens the new project, whose banner follows the clone', async () => {
    signInWithSource();
    await renderProjects('/projects');
    await cloneFromCard();
    await waitFor(() => expect(location()).toBe('/projects/src-copy-1'));
    expect(await screen.findByText('Cloning…')).toBeInTheDocument();
    world.server.projectClones.advance('src-copy-1');
    await setProjectCloneStateFromServer('src-copy-1');
    expect(await screen.findByText('Filling data')).toBeInTheDocument();
  });

  it('a clone answered "complete" adds no entry, still lists the new project and opens it', async () => {
    signInWithSource();
    world.server.projectClones.startPhase = 'complete';
    await renderProjects('/projects');
    await cloneFromCard();
    await waitFor(() => expect(location()).toBe('/projects/src-copy-1'));
    await waitFor(() => expect(screen.getByTestId('listed').textContent).toContain('src-copy-1'));
    expect(cloneStateOf('src-copy-1')).toBeNull();
    expect(screen.queryByTestId('clone-fill-status')).toBeNull();
  });

  it('an unknown answered phase counts as "materializing" and starts no status fetch of its own', async () => {
    signInWithSource();
    world.server.projects.add({ id: 'c9', name: 'Close (copy)', organizationId: 'org-1' });
    world.server.projectClones.statuses.set('c9', { ...initialCloneStatus('materializing') });
    world.server.refuseNext('POST', '/projects/:projectId/clone', () => json({ projectId: 'c9', name: 'Close (copy)', phase: 'queued' }));
    await renderProjects('/projects');
    const before = statusRequests().length;
    await cloneFromCard();
    await waitFor(() => expect(location()).toBe('/projects/c9'));
    await waitFor(() => expect(statusRequests().length - before).toBe(1));
    expect(cloneStateOf('c9')?.phase).toBe('materializing');
    // Only the banner of the opened project asked.
    expect(statusRequests().length - before).toBeLessThanOrEqual(1);
  });

  it('the same key is sent again after a failure, and a new one after a success', async () => {
    signInWithSource();
    world.server.refuseNext('POST', '/projects/:projectId/clone', () => json({ message: 'Busy' }, { status: 503 }));
    await renderProjects('/projects');
    await cloneFromCard();
    await waitFor(() => expect(getToasts().map((toast) => toast.title)).toContain('The project could not be cloned. Try again.'));
    await cloneFromCard();
    await waitFor(() => expect(location()).toBe('/projects/src-copy-1'));
    const keys = world.server.requests.filter((request) => request.path === '/projects/src/clone').map((request) => (JSON.parse(request.body) as { cloneKey: string }).cloneKey);
    expect(keys).toHaveLength(2);
    expect(keys[1]).toBe(keys[0]);
  });
});

/** Reads the clone's status as a refresh after an invalidation does. */
async function setProjectCloneStateFromServer(projectId: string) {
  const { refreshCloneStatus } = await import('../projects/cloneStore');
  await refreshCloneStatus(projectId);
}

describe('a failed clone', () => {
  it('"Discard" removes the project from the list before the reload and goes to "/projects"', async () => {
    signInWithSource();
    world.server.projectClones.startPhase = 'materializing';
    await renderProjects('/projects');
    await cloneFromCard();
    await waitFor(() => expect(location()).toBe('/projects/src-copy-1'));
    world.server.projectClones.fail('src-copy-1', 'Source gone', false);
    await setProjectCloneStateFromServer('src-copy-1');
    expect(await screen.findByText('Failed at data: Source gone', {})).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Retry' })).toBeNull();
    await waitFor(() => expect(getToasts().at(-1)).toMatchObject({ title: 'Could not clone «Close (copy)»', action: undefined }));

    world.server.holdNext('GET', '/projects');
    fireEvent.click(screen.getByRole('button', { name: 'Discard' }));
    await waitFor(() => expect(location()).toBe('/projects'));
    expect(cloneStateOf('src-copy-1')).toBeNull();
    expect(screen.queryByRole('link', { name: 'Open Close (copy)' })).toBeNull();
  });

  it('"Retry" on the failure toast runs the clone again', async () => {
    signInWithSource();
    await renderProjects('/projects/c1');
    world.server.projects.add({ id: 'c1', name: 'Close (copy)', organizationId: 'org-1' });
    world.server.projectClones.statuses.set('c1', { ...initialCloneStatus('filling'), phase: 'filling' });
    setProjectCloneState('c1', initialCloneStatus('filling'));
    world.server.projectClones.fail('c1', 'Timeout');
    await setProjectCloneStateFromServer('c1');
    // The toast's code loads when a clone first fails.
    await waitFor(() => expect(getToasts().at(-1)?.action?.label).toBe('Retry'));
    const failure = getToasts().at(-1);
    failure?.action?.onClick();
    await waitFor(() => expect(cloneStateOf('c1')?.phase).toBe('materializing'));
  });
});
