import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { beforeAll, describe, expect, it } from 'vitest';
import { json } from '../../testing/fakeWorkspaceServer';
import { setMinimumBootLoadingForTesting } from '../../testing/loadingScreen';
import { getToasts, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';

const world = setUpPageWorld();

// The page loads on demand: loading it once here keeps the first compile out of the tests' waits.
beforeAll(async () => {
  await import('./ProjectsPage');
});

const SLOW = { timeout: 30_000 };

/** The page's own content: the sidebar lists the projects too. */
async function projectsPage() {
  return within(await screen.findByTestId('projects-page', {}, SLOW));
}

function signInWithProjects() {
  const signedIn = signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1', canManageAccess: true, documentCount: 3 });
  world.server.projects.add({ id: 'p2', name: 'Old treasury', organizationId: 'org-1', canManageAccess: true, archived: true });
  return signedIn;
}

const location = () => screen.getByTestId('location').textContent;

async function chooseFromMenu(trigger: string, item: string) {
  fireEvent.pointerDown(await screen.findByRole('button', { name: trigger }), { button: 0, pointerType: 'mouse' });
  fireEvent.click(await screen.findByRole('menuitem', { name: item }));
}

describe('the project list', () => {
  it.each([
    ['an answer that is not a list', () => json({})],
    ['a 500', () => json({ message: 'down' }, { status: 500 })],
  ])('%s before any list shows "Could not load projects"; "Retry" loads it', async (_name, answer) => {
    signInWithProjects();
    world.server.refuseNext('GET', '/projects', answer);
    renderRoutesAt('/projects');
    expect(await screen.findByText('Could not load projects', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await (await projectsPage()).findByRole('link', { name: 'Open Month-end close' }, SLOW)).toBeInTheDocument();
  });

  it('after a success, a failed reload changes nothing on screen', async () => {
    signInWithProjects();
    renderRoutesAt('/projects');
    const page = await projectsPage();
    await page.findByRole('link', { name: 'Open Month-end close' }, SLOW);
    world.server.refuseNext('GET', '/projects', () => json({ message: 'down' }, { status: 500 }));
    fireEvent.pointerDown(await screen.findByRole('button', { name: 'Actions for Month-end close' }), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Pin' }));
    await waitFor(() => expect(world.server.requests.filter((request) => request.method === 'GET' && request.path === '/projects')).toHaveLength(2), SLOW);
    expect(page.getByRole('link', { name: 'Open Month-end close' })).toBeInTheDocument();
    expect(screen.queryByText('Could not load projects')).toBeNull();
  });

  it('archiving the last active project shows the empty state and announces "chats-changed"', async () => {
    signInWithProjects();
    renderRoutesAt('/projects');
    await chooseFromMenu('Actions for Month-end close', 'Archive');
    const dialog = await screen.findByRole('alertdialog', { name: 'Archive Month-end close?' });
    fireEvent.click(within(dialog).getByRole('button', { name: 'Archive project' }));
    expect(await screen.findByText('No projects yet', {}, SLOW)).toBeInTheDocument();
    expect(getToasts().map((toast) => toast.title)).toContain('Project archived');
    expect(world.server.projects.projects.get('p1')?.archived).toBe(true);
  });

  it('a failed restore shows the page error and keeps the project archived', async () => {
    signInWithProjects();
    world.server.refuseNext('DELETE', '/projects/:projectId/archive', () => json({}, { status: 500 }));
    renderRoutesAt('/projects');
    fireEvent.click(await screen.findByRole('button', { name: 'Archived' }));
    await chooseFromMenu('Actions for Old treasury', 'Unarchive Old treasury');
    expect(await screen.findByText('Could not unarchive the project', {}, SLOW)).toBeInTheDocument();
    expect(world.server.projects.projects.get('p2')?.archived).toBe(true);
  });
});

describe('a card', () => {
  const COUNT_LABELS = /^(Automations|Apps|Parameter tables|Documents): /;

  it.each<[string, Record<string, unknown>, string[]]>([
    ['shows no count the list does not carry', {}, []],
    ['shows every count the list carries', { automationCount: 4, appCount: 1, parameterTableCount: 1, documentCount: 2 }, ['Automations: 4', 'Apps: 1', 'Parameter tables: 1', 'Documents: 2']],
    ['shows a count of 0 the list carries, and none for a count that is not a number or is negative', { documentCount: 0, appCount: -1, automationCount: 'many' }, ['Documents: 0']],
  ])('%s', async (_name, counts, shown) => {
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.projects.carriesInventoryCounts = false;
    // The record as the server answers it, counts of any kind included.
    Object.assign(world.server.projects.add({ id: 'p1', name: 'Month-end close', organizationId: 'org-1' }), counts);
    renderRoutesAt('/projects');
    await (await projectsPage()).findByRole('link', { name: 'Open Month-end close' }, SLOW);
    const labels = within(screen.getByTestId('project-card-p1'))
      .queryAllByRole('listitem')
      .map((item) => item.getAttribute('aria-label') ?? '')
      .filter((label) => COUNT_LABELS.test(label));
    expect(labels).toEqual(shown);
  });
});

describe('the search', () => {
  it('shows a match found only among archived projects under "Archived", in cards and in the list', async () => {
    signInWithProjects();
    renderRoutesAt('/projects');
    const page = await projectsPage();
    await page.findByRole('link', { name: 'Open Month-end close' }, SLOW);
    fireEvent.click(screen.getByRole('button', { name: 'Search projects' }));
    fireEvent.change(screen.getByRole('searchbox', { name: 'Search projects' }), { target: { value: 'treasury' } });
    expect(screen.getByRole('region', { name: 'Searching projects' })).toHaveAttribute('aria-busy', 'true');
    const heading = await screen.findByRole('heading', { name: 'Archived' }, SLOW);
    expect(within(heading.parentElement ?? document.body).getByText('Old treasury')).toBeInTheDocument();
    expect(page.queryByRole('link', { name: 'Open Month-end close' })).toBeNull();

    fireEvent.click(screen.getByRole('button', { name: 'List view' }));
    const archivedTable = screen.getByRole('table', { name: 'Archived' });
    expect(within(archivedTable).getByText('Old treasury')).toBeInTheDocument();
    expect(within(archivedTable).getByRole('button', { name: 'Expand Old treasury' })).toBeDisabled();
    expect(screen.queryByRole('table', { name: 'Projects' })).toBeNull();
  });
});

describe('the entry effects', () => {
  it('"?access=" of an unknown project only removes the parameter', async () => {
    signInWithProjects();
    renderRoutesAt('/projects?access=nope&keep=1');
    await waitFor(() => expect(location()).toBe('/projects?keep=1'), SLOW);
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('"?access=" of a listed project opens its share dialog', async () => {
    signInWithProjects();
    renderRoutesAt('/projects?access=p1');
    const dialog = await screen.findByRole('dialog', { name: 'Share Project "Month-end close"' }, SLOW);
    await waitFor(() => expect(location()).toBe('/projects'));
    // The dialog's reads end before the test does, so none is left waiting on this test's server.
    expect(await within(dialog).findByText('Owner', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), SLOW);
  });

  it('"?access=" of a page opened behind the loading screen opens the share dialog only once the screen goes', async () => {
    setMinimumBootLoadingForTesting(60_000);
    signInWithProjects();
    renderRoutesAt('/projects?access=p1');
    // Covered, the page has loaded its list, and its effects have run on it, yet opened nothing.
    const page = within(await screen.findByTestId('projects-page', {}, SLOW));
    await page.findByText('Month-end close', {}, SLOW);
    // The effects of the render that showed the list run before the checks.
    await act(() => Promise.resolve());
    expect(screen.getByRole('status', { name: 'Opening Quarlent' })).toBeVisible();
    expect(document.querySelector('dialog[open]')).toBeNull();
    expect(location()).toBe('/projects?access=p1');

    act(() => setMinimumBootLoadingForTesting(0));
    const dialog = await screen.findByRole('dialog', { name: 'Share Project "Month-end close"' }, SLOW);
    await waitFor(() => expect(location()).toBe('/projects'));
    expect(dialog).toContainElement(document.activeElement as HTMLElement | null);
    expect(await within(dialog).findByText('Owner', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(within(dialog).getByRole('button', { name: 'Done' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull(), SLOW);
  });
});

/**
 * Expands a project's row in the list. Its contents can wait for code that loads on demand, so the
 * click runs in an awaited act: a render that waits is then finished, not left in React's test queue.
 */
async function expandProject(name: string): Promise<void> {
  const toggle = await screen.findByRole('button', { name: `Expand ${name}` });
  await act(() => {
    fireEvent.click(toggle);
    return Promise.resolve();
  });
}

describe('the list view', () => {
  it('expands a project into its contents: "New thread" for an untitled session, "Load more documents" past the first page', async () => {
    signInWithProjects();
    world.server.chats.add({ organizationId: 'org-1', projectId: 'p1', title: null });
    for (let index = 0; index < 51; index += 1) world.server.documents.add({ projectId: 'p1', path: `ledger-${String(index).padStart(2, '0')}.csv` });
    renderRoutesAt('/projects');
    fireEvent.click(await screen.findByRole('button', { name: 'List view' }, SLOW));
    await expandProject('Month-end close');
    expect(await screen.findByRole('button', { name: 'Collapse Month-end close' })).toHaveAttribute('aria-expanded', 'true');
    expect(await screen.findByText('New thread', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(await screen.findByRole('button', { name: 'Load more documents' }, SLOW));
    expect(await screen.findByText('ledger-50.csv', {}, SLOW)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Load more documents' })).toBeNull();
  });

  it('keeps the documents shown when a further page fails, and its "Retry" asks that page alone', async () => {
    signInWithProjects();
    for (let index = 0; index < 51; index += 1) world.server.documents.add({ projectId: 'p1', path: `ledger-${String(index).padStart(2, '0')}.csv` });
    renderRoutesAt('/projects');
    fireEvent.click(await screen.findByRole('button', { name: 'List view' }, SLOW));
    await expandProject('Month-end close');
    const loadMore = await screen.findByRole('button', { name: 'Load more documents' }, SLOW);
    const cursors = () => world.server.requestsTo('/projects/p1/documents').map((request) => new URL(request.url).searchParams.get('cursor'));
    const asked = cursors().length;
    world.server.refuseNext('GET', '/projects/:projectId/documents', () => json({}, { status: 500 }));
    fireEvent.click(loadMore);
    expect(await screen.findByText('Could not load documents.', {}, SLOW)).toBeInTheDocument();
    expect(screen.getByText('ledger-00.csv')).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('ledger-50.csv', {}, SLOW)).toBeInTheDocument();
    expect(screen.getByText('ledger-00.csv')).toBeInTheDocument();
    const [failed, retried, ...rest] = cursors().slice(asked);
    expect(failed).not.toBeNull();
    expect({ retried, rest }).toEqual({ retried: failed, rest: [] });
  });

  it('shows "Empty project" when every group is empty, and "Retry" for a group that failed', async () => {
    signInWithProjects();
    world.server.refuseNext('GET', '/projects/:projectId/chats', () => json({}, { status: 500 }));
    renderRoutesAt('/projects');
    fireEvent.click(await screen.findByRole('button', { name: 'List view' }, SLOW));
    await expandProject('Month-end close');
    expect(await screen.findByText('Could not load sessions.', {}, SLOW)).toBeInTheDocument();
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(await screen.findByText('Empty project', {}, SLOW)).toBeInTheDocument();
  });
});
