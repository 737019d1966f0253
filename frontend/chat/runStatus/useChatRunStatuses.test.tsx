import { act, render, renderHook, waitFor } from '@testing-library/react';
import { StrictMode } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { ChatRunStatusProvider, useChatRunStatus } from './ChatRunStatusProvider';
import { useChatRunStatuses } from './useChatRunStatuses';

// The invalidation stream is replaced by a hand-driven one: tests announce a change by calling the
// subscribed refresh, as the stream would.
const subscriptions = vi.hoisted(() => new Set<{ kinds: readonly string[]; refresh: () => Promise<unknown> }>());
vi.mock('../../platform/events/workspaceEventBus', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../../platform/events/workspaceEventBus')>()),
  subscribeWorkspaceEvents: (subscription: { kinds: readonly string[]; refresh: () => Promise<unknown>; isImmediate?: boolean }) => {
    subscriptions.add(subscription);
    if (subscription.isImmediate) void subscription.refresh();
    return () => subscriptions.delete(subscription);
  },
}));

async function announce(): Promise<void> {
  await act(async () => {
    await Promise.all([...subscriptions].map((subscription) => subscription.refresh()));
  });
}

function setVisibility(state: 'visible' | 'hidden'): void {
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => state });
  document.dispatchEvent(new Event('visibilitychange'));
}

const world = setUpPageWorld();

function statusRequests(): number {
  return world.server.requestsTo('/agent-runs/chat-statuses').length;
}

describe('useChatRunStatuses', () => {
  beforeEach(() => {
    subscriptions.clear();
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
    world.server.chatRunStatuses.titles.set('chat-1', 'Quarterly close');
  });
  afterEach(() => setVisibility('visible'));

  it('subscribes to the run kinds, fills from the first answer and keeps the map object for an equal answer', async () => {
    world.server.agentRuns.createRun('chat-1');
    const { result } = renderHook(() => useChatRunStatuses());
    await waitFor(() => expect(result.current.statuses.get('chat-1')?.indicator).toBe('working'));
    expect([...subscriptions][0]?.kinds).toEqual(['chat-runs', 'chat-activity', 'agent-governance', 'agent-task']);
    const held = result.current.statuses;
    await announce();
    expect(statusRequests()).toBe(2);
    expect(result.current.statuses).toBe(held);
  });

  it('keeps the last good statuses when an answer does not validate', async () => {
    world.server.agentRuns.createRun('chat-1');
    const { result } = renderHook(() => useChatRunStatuses());
    await waitFor(() => expect(result.current.statuses.size).toBe(1));
    world.server.refuseNext('GET', '/agent-runs/chat-statuses', () =>
      Response.json({ items: [{ chatId: 'chat-1', runId: 'run-1', status: 'completed', indicator: 'working' }] }),
    );
    await announce();
    expect(result.current.statuses.get('chat-1')?.status).toBe('running');
  });

  it('makes one PUT for two acknowledgements at once, and an acknowledged run awaiting a decision stays as awaiting', async () => {
    const first = world.server.agentRuns.createRun('chat-1');
    world.server.agentRuns.setStatus(first.runId, { status: 'completed' });
    const second = world.server.agentRuns.createRun('chat-2');
    world.server.agentRuns.setStatus(second.runId, { status: 'failed' });
    world.server.chatRunStatuses.awaitingDecision.add(second.runId);
    const { result } = renderHook(() => useChatRunStatuses());
    await waitFor(() => expect(result.current.statuses.size).toBe(2));

    let answers: boolean[] = [];
    await act(async () => {
      answers = await Promise.all([
        result.current.acknowledgeResult('chat-1', first.runId),
        result.current.acknowledgeResult('chat-1', first.runId),
        result.current.acknowledgeResult('chat-2', second.runId),
      ]);
    });
    expect(answers).toEqual([true, true, true]);
    expect(world.server.requests.filter((request) => request.method === 'PUT')).toHaveLength(2);
    expect(result.current.statuses.has('chat-1')).toBe(false);
    expect(result.current.statuses.get('chat-2')?.indicator).toBe('awaiting_decision');
  });

  it('answers false when the server does not answer 204', async () => {
    const run = world.server.agentRuns.createRun('chat-1');
    const { result } = renderHook(() => useChatRunStatuses());
    await waitFor(() => expect(result.current.statuses.size).toBe(1));
    let seen = true;
    await act(async () => {
      seen = await result.current.acknowledgeResult('chat-1', run.runId);
    });
    expect(seen).toBe(false);
    expect(result.current.statuses.get('chat-1')?.indicator).toBe('working');
  });

  it('empties on "organization-changed" until the next answer arrives', async () => {
    world.server.agentRuns.createRun('chat-1');
    const { result } = renderHook(() => useChatRunStatuses());
    await waitFor(() => expect(result.current.statuses.size).toBe(1));
    world.server.refuseNext('GET', '/agent-runs/chat-statuses', () => new Response(null, { status: 503 }));
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    expect(result.current.statuses.size).toBe(0);
    await waitFor(() => expect(statusRequests()).toBe(2));
    expect(result.current.statuses.size).toBe(0);
    await announce();
    expect(result.current.statuses.size).toBe(1);
  });

  it('fetches nothing while the page is hidden and refreshes at once when it shows again', async () => {
    world.server.agentRuns.createRun('chat-1');
    setVisibility('hidden');
    renderHook(() => useChatRunStatuses());
    expect(subscriptions.size).toBe(0);
    act(() => setVisibility('visible'));
    await waitFor(() => expect(statusRequests()).toBe(1));
    act(() => setVisibility('hidden'));
    expect(subscriptions.size).toBe(0);
  });
});

describe('ChatRunStatusProvider', () => {
  beforeEach(() => {
    subscriptions.clear();
    signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
  });

  it('counts the unseen results in the title, also when rendered twice in strict mode', async () => {
    const run = world.server.agentRuns.createRun('chat-1');
    world.server.agentRuns.setStatus(run.runId, { status: 'completed' });
    const view = render(
      <StrictMode>
        <ChatRunStatusProvider>page</ChatRunStatusProvider>
      </StrictMode>,
    );
    await waitFor(() => expect(document.title).toBe('(1) Quarlent Code'));
    view.unmount();
    expect(document.title).toBe('Quarlent Code');
  });

  it('redraws only the rows of the chat whose status changed', async () => {
    const renders = new Map<string, number>();
    function StatusRow({ chatId }: { chatId: string }) {
      renders.set(chatId, (renders.get(chatId) ?? 0) + 1);
      const status = useChatRunStatus(chatId);
      return <p data-testid={`row-${chatId}`}>{status?.indicator ?? 'none'}</p>;
    }
    const first = world.server.agentRuns.createRun('chat-1');
    world.server.agentRuns.createRun('chat-2');
    const view = render(
      <ChatRunStatusProvider>
        {['chat-1', 'chat-2', 'chat-3'].map((chatId) => (
          <StatusRow key={chatId} chatId={chatId} />
        ))}
      </ChatRunStatusProvider>,
    );
    await waitFor(() => expect(view.getByTestId('row-chat-2').textContent).toBe('working'));
    const before = new Map(renders);

    world.server.agentRuns.setStatus(first.runId, { status: 'completed' });
    await announce();
    expect(view.getByTestId('row-chat-1').textContent).toBe('unseen_result');
    expect(renders.get('chat-1')).toBe((before.get('chat-1') ?? 0) + 1);
    expect([renders.get('chat-2'), renders.get('chat-3')]).toEqual([before.get('chat-2'), before.get('chat-3')]);
    const settled = new Map(renders);

    world.server.agentRuns.createRun('chat-3');
    await announce();
    expect(view.getByTestId('row-chat-3').textContent).toBe('working');
    expect(renders.get('chat-3')).toBe((settled.get('chat-3') ?? 0) + 1);
    expect([renders.get('chat-1'), renders.get('chat-2')]).toEqual([settled.get('chat-1'), settled.get('chat-2')]);
  });
});
