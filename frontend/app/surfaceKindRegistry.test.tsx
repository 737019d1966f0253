// The registry of surface kinds in the page: a kind made up by the test, registered beside the
// application's, opens in a project's workspace like any other (picker, "Open tab" menu, tab
// strip, storage) though no file of the workspace names it, and, given a route, a link and a
// context, opens full width, goes into a session started from there and reaches the agent; and
// stored tabs of every kind, as the workspace wrote them before kinds were registered, still open.
import { readdirSync, readFileSync, statSync } from 'node:fs';
import { dirname, join } from 'node:path';
import { fileURLToPath } from 'node:url';
import { act, fireEvent, screen, waitFor, within } from '@testing-library/react';
import { $createParagraphNode, $createTextNode, $getRoot, getNearestEditorFromDOMNode } from 'lexical';
import { Puzzle } from 'lucide-react';
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { DropdownMenuContent, DropdownMenuItem } from '../platform/ui';
import { registerPinSource, registerSurfaceKind, renderRoutesAt, setUpPageWorld, signIn } from '../testing/pageWorld';
import { stubResizeObserver } from '../testing/stubResizeObserver';
import { RowMenu, type PinDialogTarget, type PinnedRowActionsProps, type PinSource } from '../workspace';
import type { SurfaceHubListProps, SurfaceKindDefinition, SurfacePanelProps } from '../workspace/contracts';

const world = setUpPageWorld();

beforeEach(() => stubResizeObserver());
afterEach(() => localStorage.clear());

/** A kind of surface that exists only in this test: a project's sketchpads. */
const SKETCHPAD_KIND = 'sketchpad';

interface Sketchpad {
  id: string;
  title: string;
}

const SKETCHPADS: Sketchpad[] = [
  { id: 'gauge', title: 'Cash gauge' },
  { id: 'dial', title: 'Burn dial' },
];

function SketchpadPanel({ id, isShown }: SurfacePanelProps) {
  return (
    <p data-testid="sketchpad-panel" data-shown={String(isShown)}>
      Sketchpad {id}
    </p>
  );
}

const sketchpadKind: SurfaceKindDefinition<Sketchpad> = {
  kind: SKETCHPAD_KIND,
  parse: (ref) => (/^sketchpad:[a-z]+$/.test(ref) ? ref.slice(SKETCHPAD_KIND.length + 1) : null),
  ref: (id) => `${SKETCHPAD_KIND}:${id}`,
  icon: Puzzle,
  label: (_t, known) => known ?? 'Sketchpad',
  panel: { load: () => Promise.resolve(SketchpadPanel) },
  inventory: {
    key: (projectId) => `project:${projectId}:sketchpads`,
    load: () => Promise.resolve(SKETCHPADS),
    entry: (sketchpad) => ({ id: sketchpad.id, itemId: sketchpad.id, name: sketchpad.title, label: sketchpad.title, searchText: sketchpad.title }),
  },
  picker: { category: 'sketchpads', order: 60, title: () => 'Sketchpads' },
  menu: {
    title: () => 'Sketchpads',
    loading: () => 'Loading sketchpads…',
    failed: () => 'Could not load sketchpads',
    retryLabel: () => 'Retry sketchpads',
    empty: () => 'No sketchpads yet',
  },
};

function projectInWorld() {
  const { organizations } = signIn(world, { organizations: [{ name: 'Northwind' }], active: 0 });
  return world.server.projects.add({ organizationId: organizations[0]?.id ?? '', name: 'Month-end close' });
}

const strip = () => screen.getByRole('tablist', { name: 'Project surfaces' });
const tabNames = () => within(strip()).getAllByRole('tab').map((tab) => tab.textContent);

/** Drags the tab by the pointer to the left of the first one, the tabs laid out 100 px apart. */
function dragToFront(name: string): void {
  const wrappers = within(strip())
    .getAllByRole('tab')
    .map((tab) => tab.parentElement as HTMLElement);
  wrappers.forEach((wrapper, index) => {
    wrapper.getBoundingClientRect = () => DOMRect.fromRect({ x: index * 100, y: 0, width: 100, height: 32 });
  });
  const index = tabNames().indexOf(name);
  const pointer = (target: EventTarget, type: string, clientX: number) =>
    act(() => {
      target.dispatchEvent(new PointerEvent(type, { bubbles: true, button: 0, pointerId: 1, clientX, clientY: 10 }));
    });
  pointer(within(strip()).getByRole('tab', { name }), 'pointerdown', index * 100 + 50);
  pointer(window, 'pointermove', index * 100 + 30);
  pointer(window, 'pointermove', 10);
  pointer(window, 'pointerup', 10);
}

/** The files of a folder, below it. */
function filesUnder(folder: string): string[] {
  return readdirSync(folder).flatMap((name) => {
    const path = join(folder, name);
    return statSync(path).isDirectory() ? filesUnder(path) : [path];
  });
}

describe('a kind of surface registered beside the application\'s', () => {
  it('is named by no file of the workspace', () => {
    const workspace = join(dirname(fileURLToPath(import.meta.url)), '..', 'workspace');
    const naming = filesUnder(workspace).filter((file) => readFileSync(file, 'utf8').toLowerCase().includes(SKETCHPAD_KIND));
    expect(naming).toEqual([]);
  });

  it('is listed by the picker and the "Open tab" menu, shows as tabs that reorder, and comes back after a reload', async () => {
    registerSurfaceKind(world, sketchpadKind);
    const project = projectInWorld();
    const address = `/projects/${project.id}?workspace=code`;
    const firstVisit = renderRoutesAt(address);

    const picked = await screen.findByTitle('Cash gauge');
    expect(picked).toHaveAttribute('data-surface-kind', 'sketchpads');
    expect(screen.getByRole('tab', { name: 'Sketchpads' })).toBeInTheDocument();
    fireEvent.click(picked);
    expect(await screen.findByRole('tab', { name: 'Cash gauge', selected: true })).toBeInTheDocument();
    expect(await screen.findByTestId('sketchpad-panel')).toHaveTextContent('Sketchpad gauge');
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent('surface=sketchpad%3Agauge'));

    fireEvent.pointerDown(screen.getByRole('button', { name: 'Open tab' }), { button: 0, pointerType: 'mouse' });
    fireEvent.keyDown(await screen.findByRole('menuitem', { name: 'Sketchpads' }), { key: 'ArrowRight' });
    const submenu = within(screen.getAllByRole('menu').at(-1) as HTMLElement);
    expect(submenu.getByRole('menuitem', { name: 'Cash gauge, open' })).toBeInTheDocument();
    fireEvent.click(submenu.getByRole('menuitem', { name: 'Burn dial' }));
    expect(await screen.findByRole('tab', { name: 'Burn dial', selected: true })).toBeInTheDocument();
    expect(tabNames()).toEqual(['Cash gauge', 'Burn dial']);

    dragToFront('Burn dial');
    expect(tabNames()).toEqual(['Burn dial', 'Cash gauge']);
    await waitFor(() => expect(JSON.parse(localStorage.getItem(`qnt.workspace.tabs.project%3A${project.id}`) ?? '{}')).toMatchObject({
      openOtherSurfaces: ['sketchpad:gauge', 'sketchpad:dial'],
      otherSurfaceLabels: { 'sketchpad:gauge': 'Cash gauge', 'sketchpad:dial': 'Burn dial' },
      openSurfaceOrder: ['sketchpad:dial', 'sketchpad:gauge'],
    }));
    firstVisit.unmount();

    renderRoutesAt(`${address}&surface=sketchpad:gauge`);
    expect(await screen.findByRole('tab', { name: 'Cash gauge', selected: true })).toBeInTheDocument();
    expect(tabNames()).toEqual(['Burn dial', 'Cash gauge']);
  });
});

const A = '0a000000-0000-4000-8000-000000000001';
const TABLE = '0b000000-0000-4000-8000-000000000001';
const AGENT = '0c000000-0000-4000-8000-000000000001';
const SCHEDULE = '0d000000-0000-4000-8000-000000000001';
const DOC = '0e000000-0000-4000-8000-000000000001';
const SOURCE = '0f000000-0000-4000-8000-000000000001';

/** A record of open tabs of every kind, as the workspace stored it before kinds were registered. */
const STORED_BEFORE = {
  activeSurface: `parameter-table:${TABLE}`,
  mapOpen: false,
  openAutomationIds: [A],
  openAppIds: ['aa:ledger'],
  openAgentIds: [AGENT],
  openParameterTableIds: [TABLE],
  agentLabels: { [AGENT]: 'Closer' },
  appLabels: { 'aa:ledger': 'Ledger' },
  openScheduledIds: [SCHEDULE],
  agentScheduledIds: [SCHEDULE],
  scheduledLabels: { [SCHEDULE]: 'Nightly close' },
  openSurfaceOrder: [
    `recon:${A}:node_1`,
    `automation:${A}`,
    'app:aa:ledger',
    `agent:${AGENT}`,
    `parameter-table:${TABLE}`,
    `scheduled:${SCHEDULE}`,
    'sources',
    `source:${SOURCE}`,
    'documents',
    `document:${DOC}`,
    // The plan documents' tabs come last: their provider reports them after the workspace started.
    'plan:plan-1',
  ],
  openPlanDocuments: [{ id: 'plan-1', planId: 'plan-1', title: 'Close plan', status: 'draft', originMessageId: 'm1', version: 1, type: 'plan' }],
  planDocumentScroll: {},
  sourcesOpen: true,
  openSourceIds: [SOURCE],
  documentsOpen: true,
  openDocumentIds: [DOC],
  documentLabels: { [DOC]: 'Bank statement.pdf' },
  openReconciliationIds: [`${A}:node_1`],
  reconciliationLabels: { [`${A}:node_1`]: 'Match deposits' },
  previousSurface: null,
};

describe('stored tabs written before kinds were registered', () => {
  it('open again with their labels, in their order, in a project chat\'s workspace', async () => {
    const project = projectInWorld();
    world.server.projectAutomations.addAutomation(project.id, { id: A, name: 'Bank reconciliation' });
    const chat = world.server.chats.add({ id: crypto.randomUUID(), organizationId: project.organizationId, title: 'Close', projectId: project.id });
    localStorage.setItem(`qnt.workspace.tabs.chat%3A${chat.id}`, JSON.stringify(STORED_BEFORE));
    renderRoutesAt(`/chats/${chat.id}`);
    await waitFor(() =>
      expect(tabNames()).toEqual([
        'Manual reconciliation · Match deposits',
        'Bank reconciliation',
        'Ledger',
        'Closer',
        'Parameter table',
        'Nightly close',
        'Sources',
        'Source',
        'Documents',
        'Bank statement.pdf',
        'Close plan',
      ]),
    );
    expect(screen.getByRole('tab', { name: 'Parameter table', selected: true })).toBeInTheDocument();
  });
});

function SketchpadCards({ items }: SurfaceHubListProps<Sketchpad>) {
  return (
    <ul>
      {items.map((sketchpad) => (
        <li key={sketchpad.id} data-testid={`sketchpad-card-${sketchpad.id}`}>
          {sketchpad.title}
        </li>
      ))}
    </ul>
  );
}

/** The made-up kind with its places beyond the workspace: the sidebar tree, search, the projects page and the overview. */
const placedSketchpadKind: SurfaceKindDefinition<Sketchpad> = {
  ...sketchpadKind,
  sidebar: {
    order: 25,
    testIds: { section: 'sketchpads', row: 'sketchpad' },
    heading: () => 'Sketchpads',
    noun: () => 'sketchpads',
    unavailable: () => 'Sketchpads unavailable',
    row: (sketchpad) => ({ id: sketchpad.id, itemId: sketchpad.id, name: sketchpad.title }),
  },
  pin: { key: (sketchpad) => `${SKETCHPAD_KIND}:${sketchpad.id}` },
  search: { resultKind: SKETCHPAD_KIND, order: 70, label: () => 'Sketchpads' },
  projectsPage: { group: 'sketchpads', order: 70, label: () => 'Sketchpads' },
  hub: { tab: 'sketchpads', order: 45, label: () => 'Sketchpads', searchText: (sketchpad) => sketchpad.title, load: () => Promise.resolve(SketchpadCards) },
};

interface PinnedSketchpad extends Sketchpad {
  projectId: string;
}

function SketchpadPinActions({ item, openDialog }: PinnedRowActionsProps<PinnedSketchpad>) {
  return (
    <RowMenu name={item.title} testId={`pinned-sketchpad-options-${item.id}`}>
      <DropdownMenuContent align="end">
        <DropdownMenuItem onSelect={() => openDialog(item, item.projectId)}>Rename sketchpad</DropdownMenuItem>
      </DropdownMenuContent>
    </RowMenu>
  );
}

function SketchpadRenameDialog({ target }: { target: PinDialogTarget }) {
  const sketchpad = target.item as PinnedSketchpad;
  return (
    <div role="dialog" aria-label={`Rename ${sketchpad.title}`}>
      in project {target.projectId}
    </div>
  );
}

/** The made-up kind's pinned items in the sidebar's Pinned list: one sketchpad of the project, with its menu and dialog. */
function sketchpadPinSource(projectId: string): PinSource<PinnedSketchpad> {
  const pinned = { items: [{ ...SKETCHPADS[1], projectId } as PinnedSketchpad], known: true, pinning: new Set<string>() };
  return {
    kind: SKETCHPAD_KIND,
    order: 35,
    usePinned: () => pinned,
    row: (sketchpad) => ({
      id: sketchpad.id,
      name: sketchpad.title,
      href: `/projects/${sketchpad.projectId}?surface=${encodeURIComponent(`${SKETCHPAD_KIND}:${sketchpad.id}`)}`,
      surface: `${SKETCHPAD_KIND}:${sketchpad.id}`,
    }),
    icon: Puzzle,
    Actions: SketchpadPinActions,
    Dialog: SketchpadRenameDialog,
  };
}

describe('a registered kind in the places beyond the workspace', () => {
  it('shows its items in the unfolded project of the sidebar, linking to their surfaces', async () => {
    registerSurfaceKind(world, placedSketchpadKind);
    const project = projectInWorld();
    renderRoutesAt('/chat/new');
    const unfold = await screen.findByRole('button', { name: `Expand project ${project.name}` });
    await act(() => {
      fireEvent.click(unfold);
      return Promise.resolve();
    });
    const section = await screen.findByTestId('sidebar-tree-sketchpads');
    expect(within(section).getByText('Sketchpads')).toBeInTheDocument();
    expect(within(section).getByRole('link', { name: 'Cash gauge' })).toHaveAttribute('href', `/projects/${project.id}?surface=sketchpad%3Agauge`);
    expect(within(section).getByTestId('sidebar-tree-sketchpad-dial')).toHaveTextContent('Burn dial');
  });

  it('finds its items in the global search under a tab of its own and opens the one chosen', async () => {
    registerSurfaceKind(world, placedSketchpadKind);
    const project = projectInWorld();
    world.server.search.add(project.organizationId, { kind: SKETCHPAD_KIND, id: 'gauge', name: 'Cash gauge', projectId: project.id });
    renderRoutesAt('/chat/new');
    fireEvent.click(await screen.findByTestId('sidebar-search-button'));
    const dialog = await screen.findByTestId('global-search-dialog');
    expect(await within(dialog).findByRole('tab', { name: 'Sketchpads' })).toBeInTheDocument();
    fireEvent.click(await within(dialog).findByRole('option', { name: /Cash gauge/ }));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(`/projects/${project.id}?surface=sketchpad%3Agauge`));
  });

  it('lists its items as a group of the project on the projects page', async () => {
    registerSurfaceKind(world, placedSketchpadKind);
    const project = projectInWorld();
    renderRoutesAt('/projects');
    fireEvent.click(await screen.findByRole('button', { name: 'List view' }));
    const expand = await screen.findByRole('button', { name: `Expand ${project.name}` });
    await act(() => {
      fireEvent.click(expand);
      return Promise.resolve();
    });
    const group = await screen.findByTestId(`project-tree-group-${project.id}-sketchpads`);
    expect(group).toHaveTextContent('Sketchpads');
    expect(await screen.findByRole('link', { name: 'Burn dial' })).toHaveAttribute('href', `/projects/${project.id}?surface=sketchpad%3Adial`);
  });

  it('has a tab of its cards on the project overview, counted, searched and placed by its order', async () => {
    registerSurfaceKind(world, placedSketchpadKind);
    const project = projectInWorld();
    renderRoutesAt(`/projects/${project.id}`);
    // The first page of the file loads the overview's code.
    const tab = await screen.findByRole('tab', { name: /Sketchpads/ }, { timeout: 30_000 });
    expect(within(tab).getByTestId('project-hub-tab-count-sketchpads')).toHaveTextContent('2');
    const tabs = within(screen.getByRole('tablist', { name: 'Project contents' })).getAllByRole('tab');
    expect(tabs.map((each) => each.id)).toEqual(['automations', 'apps', 'documents', 'parameters', 'sketchpads'].map((id) => `project-hub-tab-${id}`));

    fireEvent.click(tab);
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(`/projects/${project.id}?tab=sketchpads`));
    const panel = await screen.findByTestId('project-hub-panel-sketchpads');
    expect(await within(panel).findByTestId('sketchpad-card-gauge')).toHaveTextContent('Cash gauge');
    expect(within(panel).getByTestId('sketchpad-card-dial')).toHaveTextContent('Burn dial');

    fireEvent.click(screen.getByRole('button', { name: 'Search sketchpads' }));
    fireEvent.change(await screen.findByRole('searchbox', { name: 'Search sketchpads' }), { target: { value: 'burn' } });
    await waitFor(() => expect(within(panel).queryByTestId('sketchpad-card-gauge')).toBeNull());
    expect(within(panel).getByTestId('sketchpad-card-dial')).toBeInTheDocument();
  });

  it('shows its pinned items in the Pinned list, with a menu that opens its own dialog', async () => {
    const project = projectInWorld();
    registerPinSource(world, sketchpadPinSource(project.id));
    renderRoutesAt('/chat/new');
    const row = await screen.findByTestId('pinned-sketchpad-dial');
    expect(within(screen.getByTestId('sidebar-pinned-list')).getAllByRole('listitem')).toEqual([row]);
    expect(within(row).getByRole('link', { name: 'Burn dial' })).toHaveAttribute('href', `/projects/${project.id}?surface=sketchpad%3Adial`);
    fireEvent.pointerDown(within(row).getByRole('button', { name: 'Options for Burn dial' }), { button: 0, pointerType: 'mouse' });
    fireEvent.click(await screen.findByRole('menuitem', { name: 'Rename sketchpad' }));
    expect(await screen.findByRole('dialog', { name: 'Rename Burn dial' })).toHaveTextContent(`in project ${project.id}`);
  });
});

/** The made-up kind with what it needs outside the tab strip: a full-width route, a link and its context. */
const routedSketchpadKind: SurfaceKindDefinition<Sketchpad> = {
  ...sketchpadKind,
  route: { label: 'Sketchpad', keepsPanelMounted: true },
  link: { carries: ['zoom'] },
  context: { order: 5 },
};

/** Writes the text into the chat's composer and sends it once Send takes clicks. */
async function sendFromComposer(text: string): Promise<void> {
  const editor = getNearestEditorFromDOMNode(await screen.findByTestId('chat-composer-input'));
  act(() => {
    editor?.update(() => $getRoot().clear().append($createParagraphNode().append($createTextNode(text))).selectEnd(), { discrete: true });
  });
  await waitFor(() => expect(screen.getByTestId('chat-composer-submit')).toBeEnabled());
  fireEvent.click(screen.getByTestId('chat-composer-submit'));
}

describe('a kind registered beside the application\'s, outside the tab strip', () => {
  it('opens full width, starts a session that keeps its tab and its link\'s values, and reaches the agent\'s context', async () => {
    registerSurfaceKind(world, routedSketchpadKind);
    const project = projectInWorld();
    world.server.agent.turn = { reply: 'Drawn.', pauseMs: 5 };
    renderRoutesAt(`/projects/${project.id}?surface=sketchpad:gauge&zoom=3`);

    // Full width: the resource workspace, its tab named by the inventory, its panel shown.
    expect(await screen.findByRole('tab', { name: 'Cash gauge', selected: true })).toBeInTheDocument();
    expect(screen.getByTestId('workspace-split')).toHaveAttribute('data-workspace-mode', 'resource');
    expect(await screen.findByTestId('sketchpad-panel')).toHaveTextContent('Sketchpad gauge');
    expect(screen.getByTestId('contextual-sketchpad-panel')).toBeInTheDocument();

    // "Start Session": the chat keeps the tab and the link's values.
    await waitFor(() => expect(screen.getByTestId('resource-start-conversation')).toBeEnabled());
    fireEvent.click(screen.getByTestId('resource-start-conversation'));
    await waitFor(() => expect(screen.getByTestId('location')).toHaveTextContent(/^\/chats\/[^?]+\?surface=sketchpad%3Agauge&zoom=3$/));
    const chatId = decodeURIComponent(/^\/chats\/([^?]+)/.exec(screen.getByTestId('location').textContent)?.[1] ?? '');
    expect(JSON.parse(localStorage.getItem(`qnt.workspace.tabs.chat%3A${chatId}`) ?? '{}')).toMatchObject({
      activeSurface: 'sketchpad:gauge',
      openOtherSurfaces: ['sketchpad:gauge'],
      openSurfaceOrder: ['sketchpad:gauge'],
    });
    expect(await screen.findByRole('tab', { name: 'Cash gauge', selected: true })).toBeInTheDocument();

    // A turn tells the agent of the open sketchpad.
    await sendFromComposer('Redraw the gauge');
    await waitFor(() => expect(world.server.agentRuns.acceptedStarts).toHaveLength(1));
    expect((world.server.agentRuns.acceptedStarts[0]?.body as { workspaceContext?: unknown }).workspaceContext).toMatchObject({
      surface: 'sketchpad:gauge',
      openSurfaces: ['sketchpad:gauge'],
    });
  });
});
