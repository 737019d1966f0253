import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest';
import { setApiBase, toast } from '../../platform';
import { FakeWorkspaceServer, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, pendingJournalEntries } from '../runs/sendJournal';
import { uploadManager } from '../uploads';
import { AgentRunController, type AgentRunOptions, type AgentRunState } from './AgentRunController';

// The run controller on its own, without React: stopping a run and following one the view did not start.
const ORIGIN = 'https://app.quarlent.example';
const CHAT = 'chat-1';
const network = setupServer();
let server: FakeWorkspaceServer;
const controllers: AgentRunController[] = [];

beforeAll(() => network.listen({ onUnhandledRequest: 'error' }));
afterAll(() => network.close());
beforeEach(() => {
  setApiBase(`${ORIGIN}/api`);
  sessionStorage.clear();
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
});
afterEach(() => {
  for (const controller of controllers.splice(0)) controller.dispose();
  network.resetHandlers();
  vi.restoreAllMocks();
});

function makeController(overrides: Partial<AgentRunOptions> = {}) {
  const onRunSettled = vi.fn();
  const activity: (string | null)[] = [];
  const controller = new AgentRunController(
    {
      projectId: null,
      ensureThread: () => Promise.resolve(CHAT),
      modelId: 'model-1',
      initialAutonomy: { level: 'ask' },
      activeChatId: CHAT,
      onRunSettled,
      onActividadCambio: (value) => activity.push(value),
      ...overrides,
    },
    {
      uploads: uploadManager,
      recover: async (_key, operation) => {
        await operation(new AbortController().signal);
      },
    },
  );
  controllers.push(controller);
  return { controller, onRunSettled, activity };
}

/** Waits, for as long as a loaded machine may need, until the controller's state passes the check. */
async function untilState(controller: AgentRunController, check: (state: AgentRunState) => boolean): Promise<void> {
  await vi.waitFor(() => expect(check(controller.getSnapshot())).toBe(true), { timeout: 10_000, interval: 10 });
}

async function untilServer(check: () => boolean): Promise<void> {
  await vi.waitFor(() => expect(check()).toBe(true), { timeout: 10_000, interval: 10 });
}

const idle = (state: AgentRunState) => !state.enviando && !state.recoveryPending;
const activeRequests = () => server.requestsTo(`/chats/${CHAT}/agent-runs/active`).length;
const cancelRequests = (runId: string) => server.requestsTo(`/agent-runs/${runId}/cancel`).length;

function sendEnded(controller: AgentRunController, content: string): Promise<unknown> {
  return controller.send(content).then(
    () => 'sent',
    (error: unknown) => error,
  );
}

describe('stopping a run', () => {
  it('cancels a run the server accepts after a stop, and is done stopping once the run ends', async () => {
    const { controller } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const release = server.agentRuns.holdNextStart();
    const sent = sendEnded(controller, 'Never mind');
    await untilServer(() => server.requestsTo(`/chats/${CHAT}/agent-runs`).length === 1);
    await controller.cancel();
    expect(controller.getSnapshot().enviando).toBe(false);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    release();
    await untilServer(() => server.agentRuns.runs.get('run-1')?.status === 'cancelled');
    expect(await sent).toBe('sent');
    expect(cancelRequests('run-1')).toBe(1);
    await untilState(controller, (state) => !state.isCancellationPending && idle(state));
    // The chat is idle again: the next message starts a run of its own and is followed.
    const next = sendEnded(controller, 'Go on');
    await untilState(controller, (state) => state.recoveredRunId === 'run-2');
    expect(controller.getSnapshot().enviando).toBe(true);
    server.agentRuns.emit('run-2', 'run-completed');
    expect(await next).toBe('sent');
  });

  it.each([
    { name: 'a run the view follows', followed: true },
    { name: 'a run looked up because the view follows none', followed: false },
  ])('shows the stop failure when the server refuses to stop $name', async ({ followed }) => {
    const failure = vi.spyOn(toast, 'error');
    const run = server.agentRuns.createRun(CHAT);
    const { controller } = makeController();
    if (followed) {
      controller.activate();
      await untilState(controller, (state) => state.recoveredRunId === run.runId);
    }
    server.refuseNext('POST', `/agent-runs/${run.runId}/cancel`, () => Response.json({ message: 'Not now' }, { status: 500 }));
    await controller.cancel();
    expect(controller.getSnapshot().isCancellationPending).toBe(false);
    expect(failure).toHaveBeenCalledTimes(1);
    expect(failure).toHaveBeenCalledWith('Could not confirm the stop', 'Try Stop again. The agent may still be running.', expect.objectContaining({ label: 'Retry' }));
    expect(server.agentRuns.runs.get(run.runId)?.status).toBe('running');
  });

  it('stops a finished run locally, without asking the server to cancel anything', async () => {
    const run = server.agentRuns.createRun(CHAT);
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, (state) => state.recoveredRunId === run.runId);
    server.agentRuns.emit(run.runId, 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    await controller.cancel();
    expect(cancelRequests(run.runId)).toBe(0);
    expect(controller.getSnapshot()).toMatchObject({ enviando: false, isCancellationPending: false, error: null });
    expect(activity.at(-1)).toBeNull();
  });

  it('starts no attach once the view is gone when the stop of a looked-up run is answered', async () => {
    const run = server.agentRuns.createRun(CHAT);
    const { controller } = makeController();
    const stopped = controller.cancel();
    controller.dispose();
    await stopped;
    await untilServer(() => server.agentRuns.runs.get(run.runId)?.status === 'cancelled');
    // One look-up for the stop, none after it.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(activeRequests()).toBe(1);
    expect(server.agentRuns.openStreamCount(run.runId)).toBe(0);
  });
});

describe('following a run', () => {
  it.each<{ name: string; begin: (controller: AgentRunController) => Promise<unknown> }>([
    {
      name: 'a start whose acceptance was lost is recovered under its key',
      begin: async (controller) => {
        controller.activate();
        await untilState(controller, idle);
        server.agentRuns.failNextStarts('lost-answer');
        return sendEnded(controller, 'Reconcile March');
      },
    },
    {
      name: 'a start the server took before a reload is followed again',
      begin: async (controller) => {
        const body = serializeAgentRunRequest({ content: 'Sent before the reload' });
        addPendingJournalEntry(CHAT, 'key-taken', body);
        await server.handle(
          new Request(`${ORIGIN}/api/chats/${CHAT}/agent-runs`, { method: 'POST', headers: { 'Idempotency-Key': 'key-taken', 'Content-Type': 'application/json' }, body }),
        );
        controller.activate();
        return 'attached';
      },
    },
    {
      name: 'a run started elsewhere is attached to when the run statuses name it',
      begin: async (controller) => {
        controller.activate();
        await untilState(controller, idle);
        controller.attachActiveRun(server.agentRuns.createRun(CHAT).runId);
        return 'attached';
      },
    },
  ])('$name, once, to its end', async ({ begin }) => {
    const { controller, onRunSettled, activity } = makeController();
    const begun = begin(controller);
    await untilState(controller, (state) => state.recoveredRunId === 'run-1' && state.enviando);
    expect(activity.at(-1)).toBe('running');
    server.agentRuns.emit('run-1', 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    expect(await (await begun)).not.toBeInstanceOf(Error);
    await vi.waitFor(() => expect(onRunSettled).toHaveBeenCalledWith(CHAT, 'run-1', undefined, expect.any(AbortSignal)), { timeout: 10_000 });
    expect(server.agentRuns.runs.size).toBe(1);
    expect(server.agentRuns.streamHistory.filter((stream) => stream.runId === 'run-1')).toHaveLength(1);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    expect(activity.at(-1)).toBeNull();
  });


  it('attaches to a run started elsewhere, shows it working, and stops it', async () => {
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const run = server.agentRuns.createRun(CHAT);
    controller.attachActiveRun(run.runId);
    await untilState(controller, (state) => state.recoveredRunId === run.runId && state.enviando);
    expect(activity.at(-1)).toBe('running');
    // A second word from the run statuses while it is followed does not follow it twice.
    controller.attachActiveRun(run.runId);
    await controller.cancel();
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null && !state.isCancellationPending);
    expect(server.agentRuns.runs.get(run.runId)?.status).toBe('cancelled');
    expect(activeRequests()).toBe(2);
    expect(activity.at(-1)).toBeNull();
    // The run statuses may still say "working" for it: the ended run is not attached to again.
    controller.attachActiveRun(run.runId);
    expect(controller.getSnapshot().enviando).toBe(false);
    expect(activeRequests()).toBe(2);
  });
});
