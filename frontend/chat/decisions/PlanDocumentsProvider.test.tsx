import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { planDocumentStore, readWorkspaceTabs, saveWorkspaceTabs, EMPTY_WORKSPACE_TABS } from '../../workspace/contracts';
import { workspaceEventBusFor } from '../../platform/events';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import type { PlanDocument } from '../thread/planDocument';
import { MessagePlanDocuments } from '../thread/PlanDocumentCard';
import { usePlanDocuments, type PlanDocumentsValue } from '../thread/planDocumentsContext';
import { PlanDocumentTab, PlanDocumentTabPanel } from './PlanDocumentTab';
import { PlanDocumentsProvider, planDocumentsStateModule } from './PlanDocumentsProvider';

const world = setUpPageWorld();

// The state loads on demand; these tests drive it once it is in.
beforeAll(() => planDocumentsStateModule.load());
const SCOPE = 'chat:chat-1';
const store = planDocumentStore(SCOPE);

function planDocument(id: string, fields: Partial<PlanDocument> = {}): PlanDocument {
  return { id, planId: 'plan-1', originMessageId: '', title: `Title ${id}`, type: 'plan', status: 'review', version: 1, ...fields };
}

beforeEach(() => {
  localStorage.clear();
  sessionStorage.clear();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  world.server.chats.add({ id: 'chat-1', organizationId: 'org-1', title: 'Close' });
  world.server.agent.plans.set('chat-1', {
    id: 'plan-1',
    status: 'review',
    version: 2,
    contentHash: 'h2',
    objective: 'Close March',
    steps: ['Import'],
    successCriteria: ['Matched'],
    progress: {},
    html: '<h1 onclick="x()">Visual</h1><script>parent.x()</script>',
    versions: [{ version: 1, objective: 'Close February', steps: ['Old'] }, { version: 2 }],
  });
});

const probe: { value: PlanDocumentsValue | null } = { value: null };
function Probe() {
  const value = usePlanDocuments();
  useEffect(() => {
    probe.value = value;
  });
  return null;
}
const plans = () => {
  if (probe.value === null) throw new Error('no provider');
  return probe.value;
};

function Tabs() {
  const value = usePlanDocuments();
  return (
    <div role="tablist">
      {value?.openDocuments.map((document) => (
        <PlanDocumentTab key={document.id} documentId={document.id} />
      ))}
    </div>
  );
}

/** The provider with a panel that follows its surface as the workspaces do. */
function Workspace({ initialSurface = null, documents = [] }: { initialSurface?: string | null; documents?: PlanDocument[] }) {
  const [surface, setSurface] = useState<string | null>(initialSurface);
  return (
    <PlanDocumentsProvider store={store} chatId="chat-1" currentSurface={surface} onActivateSurface={setSurface}>
      <Probe />
      <output data-testid="surface">{surface ?? 'none'}</output>
      <MessagePlanDocuments documents={documents} />
      <Tabs />
      <PlanDocumentTabPanel />
      <button type="button" onClick={() => setSurface('sources')}>
        Show sources
      </button>
    </PlanDocumentsProvider>
  );
}
function openIds(): string[] {
  return probe.value?.openDocuments.map((document) => document.id) ?? [];
}
const shownSurface = () => screen.getByTestId('surface').textContent;

describe('PlanDocumentsProvider', () => {
  it('remembers the surface before the first document and returns to it, focusing the first card, when the last one closes', async () => {
    saveWorkspaceTabs(SCOPE, { ...EMPTY_WORKSPACE_TABS, sourcesOpen: true, activeSurface: 'sources' });
    render(<Workspace initialSurface="sources" documents={[planDocument('plan-1', { version: 2 })]} />);
    fireEvent.click(screen.getByRole('button', { name: 'Open plan document Title plan-1' }));
    expect(shownSurface()).toBe('plan:plan-1');
    expect(readWorkspaceTabs(SCOPE)).toMatchObject({ activeSurface: 'plan:plan-1', previousSurface: 'sources' });
    await screen.findByTestId('plan-html-preview');

    act(() => plans().closeDocument('plan-1'));
    expect(shownSurface()).toBe('sources');
    await waitFor(() => expect(document.activeElement).toBe(screen.getByRole('button', { name: 'Open plan document Title plan-1' })));
    expect(readWorkspaceTabs(SCOPE).openPlanDocuments).toEqual([]);
  });

  it.each([
    { name: 'closing the active tab of three activates the first remaining one', close: 'b', active: 'a', surface: 'plan:a' },
    { name: 'closing a tab that is not active keeps the active one', close: 'a', active: 'b', surface: 'plan:b' },
  ])('$name', ({ close, active, surface }) => {
    render(<Workspace />);
    act(() => {
      plans().registerDocument(planDocument('a'));
      plans().registerDocument(planDocument('c'));
      plans().openDocument(planDocument('b'));
    });
    expect(openIds()).toEqual(['a', 'c', 'b']);
    act(() => plans().closeDocument(close));
    expect(plans().activeDocument?.id).toBe(active);
    expect(shownSurface()).toBe(surface);
  });

  it('marks a newer version "Updated" until it is opened; a first-seen document gets no mark', () => {
    sessionStorage.setItem('qnt.plan-doc.seen.plan-1', '1');
    render(<Workspace documents={[planDocument('plan-1', { version: 2 }), planDocument('other')]} />);
    act(() => {
      plans().rememberDocument(planDocument('plan-1', { version: 2 }));
      plans().rememberDocument(planDocument('other'));
    });
    expect(screen.getAllByTestId('plan-document-updated')).toHaveLength(1);
    expect(sessionStorage.getItem('qnt.plan-doc.seen.other')).toBe('1');

    fireEvent.click(screen.getByRole('button', { name: 'Open plan document Title plan-1' }));
    expect(screen.queryByTestId('plan-document-updated')).toBeNull();
    expect(sessionStorage.getItem('qnt.plan-doc.seen.plan-1')).toBe('2');
  });

  it('loads the version’s content: the visual plan sanitised, and the steps of an older version', async () => {
    render(<Workspace />);
    act(() => plans().openDocument(planDocument('plan-1', { version: 2, title: 'Close March' })));
    const preview = await screen.findByTestId('plan-html-preview');
    expect(preview.getAttribute('sandbox')).toBe('allow-same-origin');
    expect(preview.getAttribute('srcdoc')).not.toMatch(/<script|onclick/);
    fireEvent.click(screen.getByRole('button', { name: 'Steps' }));
    expect(screen.getByRole('button', { name: 'Steps' }).getAttribute('aria-pressed')).toBe('true');
    // The heading is the panel's title: the markdown does not repeat it.
    expect(await screen.findByText('Import')).toBeInTheDocument();
    expect(within(screen.getByRole('tabpanel')).getAllByText('Close March')).toHaveLength(1);

    act(() => plans().openDocument(planDocument('plan-1:v1', { version: 1, title: 'Close February', status: 'superseded' })));
    expect(await screen.findByText('Old')).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Visual plan' })).toBeNull();
  });

  it('returns to the visual view for a new version after "Steps" was chosen for the old one', async () => {
    render(<Workspace />);
    act(() => plans().openDocument(planDocument('plan-1', { version: 2 })));
    fireEvent.click(await screen.findByRole('button', { name: 'Steps' }));
    expect(screen.queryByTestId('plan-html-preview')).toBeNull();
    world.server.agent.plans.set('chat-1', { id: 'plan-1', status: 'review', version: 3, contentHash: 'h3', objective: 'x', steps: [], successCriteria: [], progress: {}, html: '<p>v3</p>' });
    act(() => plans().rememberDocument(planDocument('plan-1', { version: 3 })));
    expect(await screen.findByTestId('plan-html-preview')).toBeInTheDocument();
  });

  it.each([
    ['the chat has another plan now', () => world.server.agent.plans.set('chat-1', { id: 'plan-9', version: 1 })],
    ['the chat has no plan', () => world.server.agent.plans.delete('chat-1')],
    ['the read fails', () => world.server.refuseNext('GET', '/chats/chat-1/agent-plan', () => Response.json({}, { status: 500 }))],
  ])('shows the open error with a retry on the panel and the card when %s', async (_name, arrange) => {
    arrange();
    render(<Workspace documents={[planDocument('plan-1', { version: 2 })]} />);
    fireEvent.click(screen.getByRole('button', { name: 'Open plan document Title plan-1' }));
    const alerts = await screen.findAllByText('This plan document could not be opened. Try again.');
    expect(alerts).toHaveLength(2);
    expect(screen.getAllByTestId('plan-document-retry')).toHaveLength(2);
  });

  it('drops a late answer for a document that is no longer active', async () => {
    const hold = world.server.holdNext('GET', '/chats/chat-1/agent-plan', () =>
      Response.json({ id: 'plan-1', version: 2, status: 'review', objective: 'Stale objective', steps: ['Stale'], successCriteria: [], progress: {} }),
    );
    render(<Workspace />);
    act(() => plans().openDocument(planDocument('plan-1', { version: 2 })));
    await hold.arrived;
    act(() => plans().openDocument(planDocument('plan-1:v1', { version: 1, title: 'Close February' })));
    expect(await screen.findByText('Old')).toBeInTheDocument();
    hold.release();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(screen.queryByText('Stale')).toBeNull();
  });

  it('refreshes a running plan quietly on task changes: a refresh replaces the read in progress, whose late answer never lands, and a failed refresh keeps what is shown', async () => {
    const running = (steps: string[]) => ({ id: 'plan-1', version: 2, status: 'in_progress', objective: 'Close March', steps, successCriteria: [], progress: {} });
    const hold = world.server.holdNext('GET', '/chats/chat-1/agent-plan', () => Response.json(running(['Late read'])));
    render(<Workspace />);
    act(() => plans().openDocument(planDocument('plan-1', { version: 2, status: 'in_progress' })));
    await hold.arrived;
    world.server.agent.plans.set('chat-1', running(['Newest read']));
    act(() => workspaceEventBusFor(null).invalidate('agent-task'));
    expect(await screen.findByText('Newest read')).toBeInTheDocument();
    hold.release();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(screen.queryByText('Late read')).toBeNull();

    world.server.refuseNext('GET', '/chats/chat-1/agent-plan', () => Response.json({}, { status: 500 }));
    act(() => workspaceEventBusFor(null).invalidate('agent-task'));
    await waitFor(() => expect(world.server.requestsTo('/chats/chat-1/agent-plan')).toHaveLength(3));
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(screen.getByText('Newest read')).toBeInTheDocument();
    expect(screen.queryByText('This plan document could not be opened. Try again.')).toBeNull();
  });

  it('shows the failure of a refresh that replaced the first read before anything was shown', async () => {
    const running = { id: 'plan-1', version: 2, status: 'in_progress', objective: 'Close March', steps: ['Late read'], successCriteria: [], progress: {} };
    const hold = world.server.holdNext('GET', '/chats/chat-1/agent-plan', () => Response.json(running));
    render(<Workspace />);
    act(() => plans().openDocument(planDocument('plan-1', { version: 2, status: 'in_progress' })));
    await hold.arrived;
    world.server.refuseNext('GET', '/chats/chat-1/agent-plan', () => Response.json({}, { status: 500 }));
    act(() => workspaceEventBusFor(null).invalidate('agent-task'));
    expect(await screen.findByText('This plan document could not be opened. Try again.')).toBeInTheDocument();
    hold.release();
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 0));
    });
    expect(screen.queryByText('Late read')).toBeNull();
  });

  it('starts from the scope’s stored tabs and leaves the plan tab when another surface shows', () => {
    saveWorkspaceTabs(SCOPE, { ...EMPTY_WORKSPACE_TABS, openPlanDocuments: [planDocument('a'), planDocument('b')], activeSurface: 'plan:b' });
    render(<Workspace initialSurface="plan:b" />);
    expect(plans().activeDocument?.id).toBe('b');
    fireEvent.click(screen.getByRole('button', { name: 'Show sources' }));
    expect(plans().activeDocument).toBeNull();
    expect(readWorkspaceTabs(SCOPE).activeSurface).toBeNull();
  });
});
