// The resource workspace in the signed-in pages: a resource's location shows it instead of the
// page, further tabs open from "Open tab", an App without a project asks for one, and "Start
// Session" turns the trail into a new chat with the same tabs.
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { Puzzle } from 'lucide-react';
import { useNavigate, type NavigateFunction } from 'react-router';
import { afterEach, describe, expect, it } from 'vitest';
import { PARAMETER_TABLES_CHANGED_EVENT } from '../../platform';
import { apiError } from '../../testing/fakeWorkspaceServer/fakeServerKit';
import { registerSurfaceKind, renderPageAt, renderRoutesAt, setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { SurfaceKindDefinition, SurfaceKindHost } from './surfaceKinds';
import { projectSurfaceHref, withResourcePanel } from './workspaceLinks';
import { resourceFromLocation, type WorkspaceResource } from './workspaceLocation';
import type { ResourceTrailEntry } from './resourceTrail';
import { useStartResourceConversation, type StartResourceConversation } from './useStartResourceConversation';
import { WorkspaceLayoutProvider } from './WorkspaceLayoutProvider';
import { appSurfaceKinds } from '../../testing/surfaceKinds';
import { readWorkspaceTabs } from './workspaceTabs';
import { storedContextualVisible } from './workspaceLayoutStorage';

const KINDS = appSurfaceKinds();
const world = setUpPageWorld();
afterEach(() => localStorage.clear());

function projectInWorld() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return world.server.projects.add({ organizationId: organizations[0]?.id ?? '', name: 'Month-end close' });
}

/** Signs in beside the App "budget", bound to the projects "Ledger" and "Payroll". */
function signInWithAppOfTwoProjects() {
  signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  world.server.projectApps.addApp('p1', {
    id: 'budget',
    name: 'Budget',
    bindings: [
      { projectId: 'p1', name: 'Ledger', status: 'available' },
      { projectId: 'p2', name: 'Payroll', status: 'available' },
    ],
  });
}

async function openTabMenu(submenu: string) {
  fireEvent.pointerDown(await screen.findByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
  fireEvent.keyDown(await screen.findByRole('menuitem', { name: submenu }), { key: 'ArrowRight' });
  const content = screen.getAllByRole('menu').at(-1);
  if (!content) throw new Error('no submenu');
  return within(content);
}

/** The host the made-up kind's provider was last given. */
let probedHost: SurfaceKindHost | null = null;

/** A kind of no tabs of its own whose provider only keeps the host it is given, as a kind's provider would act through it. */
const hostProbeKind: SurfaceKindDefinition = {
  kind: 'host-probe',
  parse: () => null,
  ref: (id) => `host-probe:${id}`,
  icon: Puzzle,
  label: () => 'Probe',
  isOffered: false,
  Provider: ({ host, children }) => {
    probedHost = host;
    return children;
  },
};

function probed(): SurfaceKindHost {
  if (probedHost === null) throw new Error('the kinds\' providers are not mounted');
  return probedHost;
}

describe('the resource workspace', () => {
  it('shows a resource in the page’s place and opens a table from "Open tab" beside it', async () => {
    const project = projectInWorld();
    const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
    const table = world.server.projectApps.addParameterTable(project.id, { name: 'FX rates' });
    renderRoutesAt(projectSurfaceHref(project.id, `automation:${automation.id}`, undefined, KINDS));
    const split = await screen.findByTestId('workspace-split');
    expect(split).toHaveAttribute('data-workspace-mode', 'resource');
    expect(await screen.findByRole('tab', { name: 'Reconcile banks', selected: true })).toBeInTheDocument();
    expect(screen.getByRole('tablist', { name: 'Resource surfaces' })).toBeInTheDocument();

    const menu = await openTabMenu('Parameter tables');
    fireEvent.click(await menu.findByRole('menuitem', { name: 'FX rates' }));
    expect(await screen.findByRole('tab', { name: 'FX rates', selected: true })).toBeInTheDocument();
    expect(screen.getByRole('tab', { name: 'Reconcile banks', selected: false })).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent(`resourcePanel=automation%3A${automation.id}`);
    expect(screen.getByTestId('map-band')).toHaveAttribute('data-surface', `parameter-table:${table.id}`);
    // The automation's panel stays mounted, hidden, while the table shows.
    expect(screen.getByTestId('contextual-map-panel')).not.toBeVisible();
  });

  it('lends the kinds\' providers its tabs: they open a further tab, list, name and close tabs of the trail', async () => {
    probedHost = null;
    registerSurfaceKind(world, hostProbeKind);
    const project = projectInWorld();
    const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
    const table = world.server.projectApps.addParameterTable(project.id, { name: 'FX rates' });
    renderRoutesAt(projectSurfaceHref(project.id, `automation:${automation.id}`, undefined, KINDS));
    await screen.findByRole('tab', { name: 'Reconcile banks', selected: true });
    await waitFor(() => expect(probed().listed('parameter-table')).toEqual([table.id]));
    expect(probed().nameOf(`automation:${automation.id}`)).toBe('Reconcile banks');

    act(() => probed().open(`parameter-table:${table.id}`, 'FX rates'));
    expect(await screen.findByRole('tab', { name: 'FX rates', selected: true })).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent(`resourcePanel=automation%3A${automation.id}`);

    act(() => probed().close(`parameter-table:${table.id}`));
    await waitFor(() => expect(screen.queryByRole('tab', { name: 'FX rates' })).toBeNull());
    expect(screen.getByRole('tab', { name: 'Reconcile banks', selected: true })).toBeInTheDocument();
    expect(screen.getByTestId('map-band')).toHaveAttribute('data-surface', `automation:${automation.id}`);

    // A node's reconciliation is named in its kind's words.
    act(() => probed().open(`recon:${automation.id}:match`, 'Match invoices'));
    expect(await screen.findByRole('tab', { name: 'Manual reconciliation · Match invoices', selected: true })).toBeInTheDocument();
  });

  it('a table removed from its project closes its tab, which both the trail and the table\'s kind hear of, and shows the tab before it', async () => {
    const project = projectInWorld();
    const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
    const table = world.server.projectApps.addParameterTable(project.id, { name: 'FX rates' });
    renderRoutesAt(projectSurfaceHref(project.id, `automation:${automation.id}`, undefined, KINDS));
    const menu = await openTabMenu('Parameter tables');
    fireEvent.click(await menu.findByRole('menuitem', { name: 'FX rates' }));
    await screen.findByRole('tab', { name: 'FX rates', selected: true });

    act(() => void window.dispatchEvent(new CustomEvent(PARAMETER_TABLES_CHANGED_EVENT, { detail: { projectId: project.id, removedId: table.id } })));
    await waitFor(() => expect(screen.queryByRole('tab', { name: 'FX rates' })).toBeNull());
    expect(screen.getByRole('tab', { name: 'Reconcile banks', selected: true })).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent(`/projects/${project.id}/automations/${automation.id}`);
  });

  it('names a document\'s tab with the name its viewer loaded, though the project\'s list of documents failed', async () => {
    const project = projectInWorld();
    const document = world.server.documents.add({ projectId: project.id, path: 'Statements/march.csv', content: new TextEncoder().encode('a,b') });
    world.server.refuseNext('GET', '/projects/:projectId/documents', () => apiError(500, 'BROKEN', 'Broken'), 10);
    renderRoutesAt(projectSurfaceHref(project.id, `document:${document.id}`));
    expect(await screen.findByRole('tab', { name: 'Document', selected: true })).toBeInTheDocument();
    expect(await screen.findByRole('tab', { name: 'march.csv', selected: true })).toBeInTheDocument();
  });

  it('closing the only tab goes to the project’s overview', async () => {
    const project = projectInWorld();
    const automation = world.server.projectAutomations.addAutomation(project.id, { name: 'Reconcile banks' });
    renderRoutesAt(projectSurfaceHref(project.id, `automation:${automation.id}`, undefined, KINDS));
    fireEvent.click(await screen.findByTitle('Close Reconcile banks'));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(new RegExp(`^/projects/${project.id}$`)));
    expect(screen.queryByTestId('workspace-split')).toBeNull();
  });

  it('asks an App without a project for one: a failure offers Retry, two bindings a choice that enables Start Session', async () => {
    signInWithAppOfTwoProjects();
    world.server.refuseNext('GET', '/apps/budget', () => apiError(500, 'BROKEN', 'Broken'));
    renderRoutesAt('/apps/budget');
    const start = await screen.findByTestId('resource-start-conversation');
    expect(start).toBeDisabled();
    expect(start).toHaveAttribute('title', 'Choose an available project in Open tab before starting a session');

    fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
    const menu = within(await screen.findByTestId('app-project-menu'));
    await waitFor(() => expect(menu.getByText('Could not load app project')).toBeInTheDocument());
    fireEvent.click(menu.getByRole('menuitem', { name: 'Retry' }));
    await waitFor(() => expect(screen.queryByTestId('app-project-menu')).toBeNull());

    fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
    const choices = within(await screen.findByTestId('app-project-menu'));
    fireEvent.click(await choices.findByRole('menuitem', { name: 'Payroll' }));
    await waitFor(() => expect(screen.getByTestId('resource-start-conversation')).toBeEnabled());
    expect(screen.getByTestId('resource-start-conversation')).toHaveAccessibleName('Start Session');
  });

  it('shows an App without a project at once, and keeps the same view once its project is chosen', async () => {
    signInWithAppOfTwoProjects();
    renderRoutesAt('/apps/budget');
    const panel = await screen.findByTestId('contextual-app-panel');
    expect(panel).toHaveAttribute('data-app-id', 'aa:budget');
    const view = await within(panel).findByTestId('app-surface');
    expect(view).toHaveAttribute('data-active', 'true');

    fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await within(await screen.findByTestId('app-project-menu')).findByRole('menuitem', { name: 'Ledger' }));
    await waitFor(() => expect(screen.getByTestId('resource-start-conversation')).toBeEnabled());
    expect(screen.getByTestId('app-surface')).toBe(view);
  });

  it('shows an App bound to no available project, and says why it cannot start a session', async () => {
    signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
    world.server.projectApps.addApp('p1', { id: 'budget', name: 'Budget', bindings: [{ projectId: 'p1', name: 'Ledger', status: 'archived' }] });
    renderRoutesAt('/apps/budget');
    expect(await within(await screen.findByTestId('contextual-app-panel')).findByTestId('app-surface')).toBeVisible();
    fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
    const menu = within(await screen.findByTestId('app-project-menu'));
    await waitFor(() => expect(menu.getByRole('menuitem', { name: 'No accessible project for this app' })).toHaveAttribute('aria-disabled', 'true'));
    expect(screen.getByTestId('resource-start-conversation')).toBeDisabled();
  });
});

const DOCUMENT = '11111111-2222-4333-8444-555555555555';
const AUTOMATION = '0b6f2c52-5d0a-4c47-9d0e-6f1f6c1e2a11';

function startProbe(address: string) {
  const seen: { current: StartResourceConversation | null; navigate: NavigateFunction | null } = { current: null, navigate: null };
  function Probe() {
    seen.current = useStartResourceConversation(KINDS);
    seen.navigate = useNavigate();
    return null;
  }
  renderPageAt(
    <WorkspaceLayoutProvider workspaceScope="global">
      <Probe />
    </WorkspaceLayoutProvider>,
    address,
  );
  const hook = () => {
    if (!seen.current) throw new Error('not rendered');
    return seen.current;
  };
  const navigate = (to: string) => void seen.navigate?.(to);
  return { hook, navigate };
}

function entryAt(href: string, label: string): ResourceTrailEntry {
  const url = new URL(href, 'https://workspace.invalid');
  const resource = resourceFromLocation({ pathname: url.pathname, search: url.search }, KINDS);
  if (resource === null) throw new Error(`no resource at ${href}`);
  return { resource, href, label };
}

/** Signs in with an organization whose project has the id "p1". */
function signInWithProject() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  world.server.projects.add({ id: 'p1', organizationId: organizations[0]?.id ?? '', name: 'Month-end close' });
}

describe('useStartResourceConversation', () => {
  const appHref = projectSurfaceHref('p1', 'app:aa:budget');
  const app: WorkspaceResource = { kind: 'app', id: 'aa:budget', projectId: 'p1' };
  const trail = () => [
    entryAt(withResourcePanel(projectSurfaceHref('p1', `document:${DOCUMENT}`), 'app:aa:budget', KINDS), 'Invoice.pdf'),
    entryAt(withResourcePanel(projectSurfaceHref('p1', `recon:${AUTOMATION}:n1`), 'app:aa:budget', KINDS), 'Manual reconciliation · Banks'),
  ];

  it('creates the chat with the trail’s tabs stored under its scope and its panel visible, then goes to it', async () => {
    signInWithProject();
    const { hook } = startProbe(appHref);
    act(() => hook().start(app, trail()));
    expect(hook().creating).toBe(true);
    act(() => hook().start(app, trail()));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/chats\/[^?]+\?surface=app%3Aaa%3Abudget$/));
    expect(world.server.requestsTo('/chats').filter((request) => request.method === 'POST')).toHaveLength(1);
    const chatId = decodeURIComponent(/^\/chats\/([^?]+)/.exec(screen.getByTestId('location').textContent)?.[1] ?? '');
    const scope = `chat:${chatId}`;
    expect(readWorkspaceTabs(scope)).toMatchObject({
      activeSurface: 'app:aa:budget',
      openAppIds: ['aa:budget'],
      openDocumentIds: [DOCUMENT],
      documentLabels: { [DOCUMENT]: 'Invoice.pdf' },
      openReconciliationIds: [`${AUTOMATION}:n1`],
      reconciliationLabels: { [`${AUTOMATION}:n1`]: 'Manual reconciliation · Banks' },
    });
    expect(storedContextualVisible(scope)).toBe(true);
    await waitFor(() => expect(hook().creating).toBe(false));
  });

  it('without a project only says so', async () => {
    signInWithProject();
    const { hook } = startProbe('/apps/budget');
    act(() => hook().start({ ...app, projectId: null }, []));
    expect(await screen.findByText('Choose an app project before starting a conversation')).toBeInTheDocument();
    expect(world.server.requestsTo('/chats')).toHaveLength(0);
    expect(hook().creating).toBe(false);
  });

  it('a failure says so and the workspace stays', async () => {
    signInWithProject();
    world.server.refuseNext('POST', '/chats', () => apiError(500, 'BROKEN', 'Broken'));
    const { hook } = startProbe(appHref);
    act(() => hook().start(app, []));
    expect(await screen.findByText('Could not start the conversation')).toBeInTheDocument();
    expect(screen.getByText('Please try again.')).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent('/projects/p1?surface=app');
    await waitFor(() => expect(hook().creating).toBe(false));
  });

  it('announces a chat created after the user moved on, without going to it', async () => {
    signInWithProject();
    const held = world.server.holdNext('POST', '/chats');
    const { hook, navigate } = startProbe(appHref);
    act(() => hook().start(app, []));
    await held.arrived;
    act(() => navigate('/projects/p1?surface=documents'));
    held.release();
    expect(await screen.findByText('Conversation created')).toBeInTheDocument();
    expect(screen.getByText('You can find it in Sessions.')).toBeInTheDocument();
    expect(screen.getByTestId('location')).toHaveTextContent('/projects/p1?surface=documents');
  });
});
