import { act, renderHook, waitFor } from '@testing-library/react';
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setApiBase } from '../../platform';
import { FakeWorkspaceServer, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, pendingJournalEntries } from '../runs/sendJournal';
import type { AgentRunOptions } from './AgentRunController';
import { useAgentRun } from './useAgentRun';

const ORIGIN = 'https://app.quarlent.example';
// Kept before any test fakes the clock: waiting for the network under fake timers must not move them.
const realSetTimeout = globalThis.setTimeout;
const CHAT = 'chat-1';
const network = setupServer();
let server: FakeWorkspaceServer;

beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
afterAll(() => network.close());
beforeEach(() => {
  setApiBase(`${ORIGIN}/api`);
  sessionStorage.clear();
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
});
afterEach(() => {
  network.resetHandlers();
  vi.useRealTimers();
});

function startBodies(chatId = CHAT): Record<string, unknown>[] {
  return server.requestsTo(`/chats/${chatId}/agent-runs`).map((request) => JSON.parse(request.body) as Record<string, unknown>);
}

function activeRequests(chatId: string): number {
  return server.requestsTo(`/chats/${chatId}/agent-runs/active`).length;
}

function renderController(overrides: Partial<AgentRunOptions> = {}) {
  const onRunSettled = vi.fn();
  const options: AgentRunOptions = {
    projectId: null,
    ensureThread: vi.fn(() => Promise.resolve(CHAT)),
    modelId: 'model-1',
    initialAutonomy: { level: 'ask' },
    activeChatId: CHAT,
    onRunSettled,
    ...overrides,
  };
  const hook = renderHook((props: AgentRunOptions) => useAgentRun(props), { initialProps: options });
  return { ...hook, options, onRunSettled };
}

async function idle(result: { current: { recoveryPending: boolean; enviando: boolean } }): Promise<void> {
  await waitFor(() => expect(result.current.recoveryPending || result.current.enviando).toBe(false));
}

/** Sends and keeps the promise's end, so a failing send does not go unhandled. */
function sendIn(result: { current: ReturnType<typeof useAgentRun> }, content: string, options?: Parameters<ReturnType<typeof useAgentRun>['send']>[1]) {
  let ended: Promise<unknown> = Promise.resolve();
  act(() => {
    ended = result.current.send(content, options).then(
      () => 'sent',
      (error: unknown) => error,
    );
  });
  return ended;
}

describe('useAgentRun sending', () => {
  it('sends a second message as soon as the first is accepted, as a queue submission', async () => {
    const { result } = renderController();
    await idle(result);
    const first = sendIn(result, 'First');
    const second = sendIn(result, 'Second');
    await waitFor(() => expect(startBodies()).toHaveLength(2));
    expect(server.agentRuns.runs.get('run-1')?.status).toBe('running');
    expect(await second).toBe('sent');
    expect(result.current.recoveredRunId).toBe('run-1');
    expect(result.current.enviando).toBe(true);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await first).toBe('sent');
    expect(startBodies().map((body) => body.content)).toEqual(['First', 'Second']);
    await waitFor(() => expect(result.current.enviando).toBe(false));
  });

  it('sends a retry after a network failure under the same key', async () => {
    const { result } = renderController();
    await idle(result);
    server.agentRuns.failNextStarts('lost-request', 'lost-request');
    const failed = await sendIn(result, 'Reconcile March');
    expect(failed).toBeInstanceOf(TypeError);
    expect(result.current.error).not.toBeNull();
    const retried = sendIn(result, 'Reconcile March', { isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    expect(new Set(server.agentRuns.startKeys).size).toBe(1);
    expect(server.agentRuns.startKeys).toHaveLength(3);
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await retried).toBe('sent');
  });

  it.each([
    { ending: 'run-failed', data: { code: 'AGENT_UNAVAILABLE' }, retryOf: 'run-1' },
    { ending: 'run-completed', data: {}, retryOf: undefined },
    { ending: 'run-cancelled', data: { message: 'Stopped' }, retryOf: undefined },
  ])('starts a new run under a new key when the same text is sent again after $ending', async ({ ending, data, retryOf }) => {
    const { result } = renderController();
    await idle(result);
    const first = sendIn(result, 'Draft the memo');
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    act(() => void server.agentRuns.emit('run-1', ending, data));
    const outcome = await first;
    if (ending === 'run-failed') expect(outcome).toBeInstanceOf(AgentRunTerminalError);
    await idle(result);

    const again = sendIn(result, 'Draft the memo', { isRetry: true });
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(2));
    const [firstKey, secondKey] = server.agentRuns.startKeys;
    expect(secondKey).not.toBe(firstKey);
    expect(startBodies()[1]?.retryOfRunId).toBe(retryOf);
    act(() => void server.agentRuns.emit('run-2', 'run-completed'));
    expect(await again).toBe('sent');
  });

  it('stops locally when cancelled before acceptance, and cancels the run the server then accepts', async () => {
    const { result } = renderController();
    await idle(result);
    const release = server.agentRuns.holdNextStart();
    const sent = sendIn(result, 'Never mind');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    await act(() => result.current.cancel());
    expect(result.current.enviando).toBe(false);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    release();
    await waitFor(() => expect(server.agentRuns.runs.get('run-1')?.status).toBe('cancelled'));
    expect(server.requestsTo('/agent-runs/run-1/cancel')).toHaveLength(1);
    expect(await sent).toBe('sent');
  });

  it('keeps a send that created the chat the view now shows, and attaches again after a send another chat interrupted', async () => {
    const created = renderController({ activeChatId: null, ensureThread: () => Promise.resolve('chat-new') });
    await idle(created.result);
    const release = server.agentRuns.holdNextStart();
    const sent = sendIn(created.result, 'Start here');
    await waitFor(() => expect(startBodies('chat-new')).toHaveLength(1));
    created.rerender({ ...created.options, activeChatId: 'chat-new' });
    release();
    await waitFor(() => expect(server.agentRuns.runs.size).toBe(1));
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    expect(await sent).toBe('sent');
    expect(activeRequests('chat-new')).toBe(0);
    await waitFor(() => expect(created.onRunSettled).toHaveBeenCalledWith('chat-new', 'run-1', undefined, expect.any(AbortSignal)));
    created.unmount();

    const other = renderController();
    await idle(other.result);
    const hold = server.agentRuns.holdNextStart();
    const interrupted = sendIn(other.result, 'Going elsewhere');
    await waitFor(() => expect(startBodies()).toHaveLength(1));
    other.rerender({ ...other.options, activeChatId: 'chat-2' });
    expect(activeRequests('chat-2')).toBe(0);
    hold();
    expect(await interrupted).toBe('sent');
    await waitFor(() => expect(activeRequests('chat-2')).toBe(1));
  });
});

/** Waits in real time, without moving the fake clock, until the check passes. */
async function until(check: () => boolean): Promise<void> {
  for (let round = 0; round < 1000 && !check(); round += 1) {
    await act(() => new Promise<void>((resolve) => realSetTimeout(resolve, 10)));
  }
  expect(check()).toBe(true);
}

describe('useAgentRun attaching', () => {
  it('sends a journal entry the server never received again under its key and follows its run', async () => {
    addPendingJournalEntry(CHAT, 'key-lost', serializeAgentRunRequest({ content: 'Sent before the reload' }));
    const { result, onRunSettled } = renderController();
    await waitFor(() => expect(result.current.recoveredRunId).toBe('run-1'));
    expect(server.agentRuns.startKeys).toEqual(['key-lost']);
    expect(startBodies()[0]?.content).toBe('Sent before the reload');
    act(() => void server.agentRuns.emit('run-1', 'run-completed'));
    await waitFor(() => expect(onRunSettled).toHaveBeenCalledWith(CHAT, 'run-1', undefined, expect.any(AbortSignal)));
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    expect(result.current.recoveryPending).toBe(false);
  });

  it('follows the working run of the chat and reports its end', async () => {
    const run = server.agentRuns.createRun(CHAT);
    const progress = vi.fn();
    const { result } = renderController({ onProgress: progress });
    await waitFor(() => expect(result.current.recoveredRunId).toBe(run.runId));
    act(() => void server.agentRuns.emitText(run.runId, 'Hi'));
    await waitFor(() => expect(progress).toHaveBeenCalledWith(expect.objectContaining({ type: 'text-delta', delta: 'Hi' })));
    act(() => void server.agentRuns.emit(run.runId, 'run-completed'));
    await waitFor(() => expect(result.current.recoveredRunId).toBeNull());
    expect(result.current.enviando).toBe(false);
  });

  it('tries a failing attach again after 750 ms, then 1,500 ms', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'Date'] });
    server.refuseNext('GET', `/chats/${CHAT}/agent-runs/active`, () => new Response(null, { status: 500 }), 2);
    const { result } = renderController();
    await until(() => result.current.error === 'The active agent run could not be loaded');
    expect(activeRequests(CHAT)).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(749));
    expect(activeRequests(CHAT)).toBe(1);
    await act(() => vi.advanceTimersByTimeAsync(1));
    await until(() => activeRequests(CHAT) === 2 && !result.current.enviando);
    await act(() => vi.advanceTimersByTimeAsync(1499));
    expect(activeRequests(CHAT)).toBe(2);
    await act(() => vi.advanceTimersByTimeAsync(1));
    await until(() => activeRequests(CHAT) === 3 && !result.current.recoveryPending);
    expect(result.current.error).toBeNull();
  });
});
