import { afterEach, describe, expect, it, vi } from 'vitest';
import { toast } from '../../platform/ui';
import { setUpFakeServerNetwork, TEST_ORIGIN as ORIGIN } from '../../testing/fakeServerNetwork';
import { serializeAgentRunRequest } from '../runs/agentRunTypes';
import { addPendingJournalEntry, pendingJournalEntries } from '../runs/sendJournal';
import { uploadManager } from '../uploads';
import { deferred } from '../../testing/deferred';
import { AgentRunController, type AgentRunOptions, type AgentRunState } from './AgentRunController';

// A send's turn is prepared as the real one is, unless a test holds it (as capturing screenshots
// for an annotated send may take a while).
interface HeldTurn {
  reached: () => void;
  gate: Promise<void>;
  prepared: Promise<unknown> | null;
}
const heldTurns = vi.hoisted(() => ({ next: null as HeldTurn | null }));
vi.mock('./sendTurn', async (importOriginal) => {
  const actual = await importOriginal<typeof import('./sendTurn')>();
  return {
    ...actual,
    sendTurnOf: (...args: Parameters<typeof actual.sendTurnOf>) => {
      const held = heldTurns.next;
      if (!held) return actual.sendTurnOf(...args);
      heldTurns.next = null;
      held.prepared = held.gate.then(() => actual.sendTurnOf(...args));
      held.reached();
      return held.prepared;
    },
  };
});

// The run controller on its own, without React: stopping a run and following one the view did not start.
const CHAT = 'chat-1';
const fakeServer = setUpFakeServerNetwork();
const controllers: AgentRunController[] = [];

afterEach(() => {
  for (const controller of controllers.splice(0)) controller.dispose();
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

/** Moves the view to the chat, whose sends go to it, with the activity reported into `activity` when given. */
function showChat(controller: AgentRunController, chatId: string, activity?: (string | null)[]): void {
  controller.configure({
    projectId: null,
    ensureThread: () => Promise.resolve(chatId),
    modelId: 'model-1',
    initialAutonomy: { level: 'ask' },
    activeChatId: chatId,
    ...(activity ? { onActividadCambio: (value: string | null) => activity.push(value) } : {}),
  });
  controller.activate();
}

async function untilServer(check: () => boolean): Promise<void> {
  await vi.waitFor(() => expect(check()).toBe(true), { timeout: 10_000, interval: 10 });
}

/**
 * Holds the next send while it prepares its turn: `reached` settles once the send prepares it, and
 * `release` lets it go and answers once the send has gone on with its prepared turn.
 */
function holdNextTurn(): { reached: Promise<void>; release: () => Promise<void> } {
  const gate = deferred<undefined>();
  const reached = deferred<undefined>();
  const held: HeldTurn = { reached: () => reached.resolve(undefined), gate: gate.promise, prepared: null };
  heldTurns.next = held;
  return {
    reached: reached.promise,
    release: async () => {
      gate.resolve(undefined);
      await held.prepared;
      // The send goes on from its prepared turn in the tasks queued behind it.
      await new Promise((resolve) => setTimeout(resolve, 0));
    },
  };
}

const idle = (state: AgentRunState) => !state.enviando && !state.recoveryPending;
const activeRequests = () => fakeServer().requestsTo(`/chats/${CHAT}/agent-runs/active`).length;
const cancelRequests = (runId: string) => fakeServer().requestsTo(`/agent-runs/${runId}/cancel`).length;

function sendEnded(controller: AgentRunController, content: string): Promise<unknown> {
  return controller.send(content).then(
    () => 'sent',
    (error: unknown) => error,
  );
}

/** A send whose start the server holds, stopped before the server accepted it. */
async function stopBeforeAcceptance() {
  const { controller } = makeController();
  controller.activate();
  await untilState(controller, idle);
  const release = fakeServer().agentRuns.holdNextStart();
  const sent = sendEnded(controller, 'Never mind');
  await untilServer(() => fakeServer().requestsTo(`/chats/${CHAT}/agent-runs`).length === 1);
  await controller.cancel();
  return { controller, release, sent };
}

/** A send from a new chat, stopped before the server answers its start; then the view moves to `moveTo`. */
async function stopOnNewChatThenMove(moveTo: string) {
  const { controller } = makeController({ activeChatId: null });
  controller.activate();
  const release = fakeServer().agentRuns.holdNextStart();
  const sent = sendEnded(controller, 'Never mind');
  await untilServer(() => fakeServer().requestsTo(`/chats/${CHAT}/agent-runs`).length === 1);
  await controller.cancel();
  expect(controller.getSnapshot().enviando).toBe(false);
  showChat(controller, moveTo);
  return { controller, release, sent };
}

describe('stopping a run', () => {
  it('cancels a run the server accepts after a stop, and is done stopping once the run ends', async () => {
    const { controller, release, sent } = await stopBeforeAcceptance();
    expect(controller.getSnapshot().enviando).toBe(false);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    release();
    await untilServer(() => fakeServer().agentRuns.runs.get('run-1')?.status === 'cancelled');
    expect(await sent).toBe('sent');
    expect(cancelRequests('run-1')).toBe(1);
    await untilState(controller, (state) => !state.isCancellationPending && idle(state));
    // The chat is idle again: the next message starts a run of its own and is followed.
    const next = sendEnded(controller, 'Go on');
    await untilState(controller, (state) => state.recoveredRunId === 'run-2');
    expect(controller.getSnapshot().enviando).toBe(true);
    fakeServer().agentRuns.emit('run-2', 'run-completed');
    expect(await next).toBe('sent');
  });

  it('cancels a run accepted after a stop, and follows the chat the view moved to with one look-up', async () => {
    const OTHER = 'chat-2';
    const { controller, release, sent } = await stopBeforeAcceptance();
    const options = { projectId: null, ensureThread: () => Promise.resolve(OTHER), modelId: 'model-1', initialAutonomy: { level: 'ask' as const }, activeChatId: OTHER };
    controller.configure(options);
    controller.activate();
    release();
    expect(await sent).toBe('sent');
    await untilServer(() => cancelRequests('run-1') === 1);
    await untilState(controller, idle);
    // The stop's answer is handled within a moment of its arrival.
    await new Promise((resolve) => setTimeout(resolve, 100));
    // The one look-up is the view's own, for the chat it moved to.
    expect(fakeServer().requestsTo(`/chats/${OTHER}/agent-runs/active`)).toHaveLength(1);
    expect(fakeServer().agentRuns.openStreamCount('run-1')).toBe(0);
  });

  it.each([
    { name: 'the view moves to another chat, and the stop finds the run still working', moveTo: 'chat-2', over: false },
    { name: 'the view moves to another chat, and the stop finds the run already ended', moveTo: 'chat-2', over: true },
    { name: 'the view moves to the chat the send created, and the stop finds the run still working', moveTo: CHAT, over: false },
    { name: 'the view moves to the chat the send created, and the stop finds the run already ended', moveTo: CHAT, over: true },
  ])('ends idle after a stop answered before the start: $name', async ({ moveTo, over }) => {
    // The view starts on a new chat, which the send creates.
    const { controller, release, sent } = await stopOnNewChatThenMove(moveTo);
    if (over) {
      // A server that ends a run at once answers its stop with the run's end.
      fakeServer().refuseNext('POST', '/agent-runs/run-1/cancel', () => {
        fakeServer().agentRuns.emit('run-1', 'run-cancelled', { message: 'Stopped by the user' });
        return Response.json({ runId: 'run-1', status: 'cancelled' });
      });
    }
    release();
    expect(await sent).toBe('sent');
    await untilServer(() => fakeServer().agentRuns.runs.get('run-1')?.status === 'cancelled');
    await untilState(controller, (state) => idle(state) && !state.isCancellationPending);
    expect(cancelRequests('run-1')).toBe(1);
    expect(fakeServer().agentRuns.openStreamCount('run-1')).toBe(0);
    // The view's chat is idle: the next message starts a run of its own, which the view follows.
    const next = sendEnded(controller, 'Go on');
    await untilState(controller, (state) => state.recoveredRunId === 'run-2');
    expect(controller.getSnapshot()).toMatchObject({ enviando: true, turnChatId: moveTo });
    fakeServer().agentRuns.emit('run-2', 'run-completed');
    expect(await next).toBe('sent');
  });

  it('leaves the run the view went on to follow alone when a send stopped before the start is accepted', async () => {
    const other = fakeServer().agentRuns.createRun('chat-2');
    const { controller, release, sent } = await stopOnNewChatThenMove('chat-2');
    await untilState(controller, (state) => state.recoveredRunId === other.runId);
    release();
    expect(await sent).toBe('sent');
    // The stopped send's run is cancelled; the run of the view's chat is followed on.
    await untilServer(() => [...fakeServer().agentRuns.runs.values()].some((run) => run.chatId === CHAT && run.status === 'cancelled'));
    expect(cancelRequests(other.runId)).toBe(0);
    expect(controller.getSnapshot()).toMatchObject({ enviando: true, turnChatId: 'chat-2', recoveredRunId: other.runId });
    fakeServer().agentRuns.emit(other.runId, 'run-completed');
    await untilState(controller, idle);
  });

  it('cancels a run accepted after a second stop', async () => {
    const { controller, release, sent } = await stopBeforeAcceptance();
    await controller.cancel();
    release();
    expect(await sent).toBe('sent');
    await untilServer(() => fakeServer().agentRuns.runs.get('run-1')?.status === 'cancelled');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null && !state.isCancellationPending);
  });

  it.each([
    { name: 'a run the view follows', followed: true },
    { name: 'a run looked up because the view follows none', followed: false },
  ])('shows the stop failure when the server refuses to stop $name', async ({ followed }) => {
    const failure = vi.spyOn(toast, 'error');
    const run = fakeServer().agentRuns.createRun(CHAT);
    const { controller } = makeController();
    if (followed) {
      controller.activate();
      await untilState(controller, (state) => state.recoveredRunId === run.runId);
    }
    fakeServer().refuseNext('POST', `/agent-runs/${run.runId}/cancel`, () => Response.json({ message: 'Not now' }, { status: 500 }));
    await controller.cancel();
    expect(controller.getSnapshot().isCancellationPending).toBe(false);
    expect(failure).toHaveBeenCalledTimes(1);
    expect(failure).toHaveBeenCalledWith('Could not confirm the stop', 'Try Stop again. The agent may still be running.', expect.objectContaining({ label: 'Retry' }));
    expect(fakeServer().agentRuns.runs.get(run.runId)?.status).toBe('running');
  });

  it('stops a finished run locally, without asking the server to cancel anything', async () => {
    const run = fakeServer().agentRuns.createRun(CHAT);
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, (state) => state.recoveredRunId === run.runId);
    fakeServer().agentRuns.emit(run.runId, 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    await controller.cancel();
    expect(cancelRequests(run.runId)).toBe(0);
    expect(controller.getSnapshot()).toMatchObject({ enviando: false, isCancellationPending: false, error: null });
    expect(activity.at(-1)).toBeNull();
  });

  it('starts no attach once the view is gone when the stop of a looked-up run is answered', async () => {
    const run = fakeServer().agentRuns.createRun(CHAT);
    const { controller } = makeController();
    const stopped = controller.cancel();
    controller.dispose();
    await stopped;
    await untilServer(() => fakeServer().agentRuns.runs.get(run.runId)?.status === 'cancelled');
    // One look-up for the stop, none after it.
    await new Promise((resolve) => setTimeout(resolve, 50));
    expect(activeRequests()).toBe(1);
    expect(fakeServer().agentRuns.openStreamCount(run.runId)).toBe(0);
  });
});

describe('a stop that outlives its chat', () => {
  /**
   * Stops the followed run of the view's chat with its cancel held by the server, then moves the
   * view to another chat whose run it follows.
   */
  async function stopThenMoveToWorkingChat(cancelAnswer: () => Response) {
    const OTHER = 'chat-2';
    const first = fakeServer().agentRuns.createRun(CHAT);
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, (state) => state.recoveredRunId === first.runId);
    const held = fakeServer().holdNext('POST', `/agent-runs/${first.runId}/cancel`, cancelAnswer);
    const stopped = controller.cancel();
    await held.arrived;
    const second = fakeServer().agentRuns.createRun(OTHER);
    showChat(controller, OTHER, activity);
    await untilState(controller, (state) => state.recoveredRunId === second.runId && state.enviando);
    return { controller, activity, held, stopped, first, second };
  }

  it("keeps the stop of the chat left behind when a stop in the chat moved to finds no run", async () => {
    const OTHER = 'chat-2';
    const first = fakeServer().agentRuns.createRun(CHAT);
    const { controller } = makeController();
    controller.activate();
    await untilState(controller, (state) => state.recoveredRunId === first.runId);
    const held = fakeServer().holdNext('POST', `/agent-runs/${first.runId}/cancel`);
    const stopped = controller.cancel();
    await held.arrived;
    showChat(controller, OTHER);
    await untilState(controller, (state) => idle(state) && !state.isCancellationPending);
    // The chat moved to has no run: its stop ends locally.
    await controller.cancel();
    expect(fakeServer().requestsTo(`/chats/${OTHER}/agent-runs/active`).length).toBeGreaterThan(0);
    showChat(controller, CHAT);
    expect(controller.getSnapshot().isCancellationPending).toBe(true);
    await untilState(controller, (state) => state.recoveredRunId === first.runId);
    // The stop under way is still the chat's: a second Stop asks nothing more.
    await controller.cancel();
    expect(cancelRequests(first.runId)).toBe(1);
    held.release();
    await stopped;
    await untilState(controller, (state) => idle(state) && !state.isCancellationPending);
    expect(fakeServer().agentRuns.runs.get(first.runId)?.status).toBe('cancelled');
  });

  it('leaves the run of the chat moved to alone when the look-up for the stop of the chat left behind finds none', async () => {
    const OTHER = 'chat-2';
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const lookUp = fakeServer().holdNext('GET', `/chats/${CHAT}/agent-runs/active`);
    const stopped = controller.cancel();
    await lookUp.arrived;
    const other = fakeServer().agentRuns.createRun(OTHER);
    showChat(controller, OTHER, activity);
    await untilState(controller, (state) => state.recoveredRunId === other.runId && state.enviando);
    lookUp.release();
    await stopped;
    expect(controller.getSnapshot()).toMatchObject({ enviando: true, recoveredRunId: other.runId, isCancellationPending: false });
    expect(activity.at(-1)).toBe('running');
    fakeServer().agentRuns.emit(other.runId, 'run-completed');
    await untilState(controller, idle);
  });

  it("keeps the shown chat's own stop pending when the stop of the chat left behind fails", async () => {
    vi.spyOn(toast, 'error');
    const { controller, held, stopped, second } = await stopThenMoveToWorkingChat(() => Response.json({ message: 'Not now' }, { status: 500 }));
    const heldSecond = fakeServer().holdNext('POST', `/agent-runs/${second.runId}/cancel`);
    const secondStopped = controller.cancel();
    await heldSecond.arrived;
    held.release();
    await stopped;
    expect(controller.getSnapshot().isCancellationPending).toBe(true);
    // A second Stop while the first is under way asks nothing more.
    await controller.cancel();
    expect(cancelRequests(second.runId)).toBe(1);
    heldSecond.release();
    await secondStopped;
    await untilState(controller, (state) => idle(state) && !state.isCancellationPending);
  });

  it("shows no stop under way in the chat moved to while the stop of the chat left behind waits", async () => {
    const { controller, held, stopped } = await stopThenMoveToWorkingChat(() => Response.json({ runId: 'run-1', status: 'cancelled' }));
    expect(controller.getSnapshot().isCancellationPending).toBe(false);
    held.release();
    await stopped;
    expect(controller.getSnapshot().isCancellationPending).toBe(false);
  });

  it('leaves the activity of the chat shown as it is when the stop of the chat left behind is answered', async () => {
    const { controller, activity, held, stopped, first } = await stopThenMoveToWorkingChat(() => Response.json({ runId: 'run-1', status: 'cancelled' }));
    expect(activity.at(-1)).toBe('running');
    held.release();
    await stopped;
    expect(fakeServer().agentRuns.runs.get(first.runId)?.status).not.toBe('cancelled');
    expect(controller.getSnapshot().enviando).toBe(true);
    expect(activity.at(-1)).toBe('running');
  });
});

describe('following a run', () => {
  it('ends with no turn chat when the server cancels the run of a followed send', async () => {
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const sent = sendEnded(controller, 'Reconcile March');
    await untilState(controller, (state) => state.recoveredRunId === 'run-1' && state.enviando);
    expect(controller.getSnapshot().turnChatId).toBe(CHAT);
    fakeServer().agentRuns.emit('run-1', 'run-cancelled', { message: 'Stopped by the server' });
    expect(await sent).toBe('sent');
    await untilState(controller, idle);
    expect(controller.getSnapshot()).toMatchObject({ turnChatId: null, error: null, recoveredRunId: null });
    expect(activity.at(-1)).toBeNull();
  });

  it.each<{ name: string; begin: (controller: AgentRunController) => Promise<unknown> }>([
    {
      name: 'a start whose acceptance was lost is recovered under its key',
      begin: async (controller) => {
        controller.activate();
        await untilState(controller, idle);
        fakeServer().agentRuns.failNextStarts('lost-answer');
        return sendEnded(controller, 'Reconcile March');
      },
    },
    {
      name: 'a start the server took before a reload is followed again',
      begin: async (controller) => {
        const body = serializeAgentRunRequest({ content: 'Sent before the reload' });
        addPendingJournalEntry(CHAT, 'key-taken', body);
        await fakeServer().handle(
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
        controller.attachActiveRun(fakeServer().agentRuns.createRun(CHAT).runId);
        return 'attached';
      },
    },
  ])('$name, once, to its end', async ({ begin }) => {
    const { controller, onRunSettled, activity } = makeController();
    const begun = begin(controller);
    await untilState(controller, (state) => state.recoveredRunId === 'run-1' && state.enviando);
    expect(activity.at(-1)).toBe('running');
    fakeServer().agentRuns.emit('run-1', 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    expect(await (await begun)).not.toBeInstanceOf(Error);
    await vi.waitFor(() => expect(onRunSettled).toHaveBeenCalledWith(CHAT, 'run-1', undefined, expect.any(AbortSignal)), { timeout: 10_000 });
    expect(fakeServer().agentRuns.runs.size).toBe(1);
    expect(fakeServer().agentRuns.streamHistory.filter((stream) => stream.runId === 'run-1')).toHaveLength(1);
    expect(pendingJournalEntries(CHAT)).toEqual([]);
    expect(activity.at(-1)).toBeNull();
  });

  it('attaches to a run started elsewhere, shows it working, and stops it', async () => {
    const { controller, activity } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const run = fakeServer().agentRuns.createRun(CHAT);
    controller.attachActiveRun(run.runId);
    await untilState(controller, (state) => state.recoveredRunId === run.runId && state.enviando);
    expect(activity.at(-1)).toBe('running');
    // A second word from the run statuses while it is followed does not follow it twice.
    controller.attachActiveRun(run.runId);
    await controller.cancel();
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null && !state.isCancellationPending);
    expect(fakeServer().agentRuns.runs.get(run.runId)?.status).toBe('cancelled');
    expect(activeRequests()).toBe(2);
    expect(activity.at(-1)).toBeNull();
    // The run statuses may still say "working" for it: the ended run is not attached to again.
    controller.attachActiveRun(run.runId);
    expect(controller.getSnapshot().enviando).toBe(false);
    expect(activeRequests()).toBe(2);
  });
  /**
   * A send that prepares its turn while the run statuses name a working run (made first when
   * `working`): the attach round starts and looks the run up, and the send goes on meanwhile.
   */
  async function sendWhileRoundStarts(working: boolean) {
    const { controller } = makeController();
    controller.activate();
    await untilState(controller, idle);
    const turn = holdNextTurn();
    const sent = sendEnded(controller, 'Look at these');
    await turn.reached;
    const run = working ? fakeServer().agentRuns.createRun(CHAT) : null;
    const lookUp = fakeServer().holdNext('GET', `/chats/${CHAT}/agent-runs/active`);
    controller.attachActiveRun();
    await lookUp.arrived;
    expect(controller.getSnapshot()).toMatchObject({ enviando: true, recoveryPending: true });
    await turn.release();
    lookUp.release();
    return { controller, sent, run };
  }

  it('queues a send behind a run attached to while the send prepared its turn, and keeps following the chat', async () => {
    const { controller, sent, run } = await sendWhileRoundStarts(true);
    const runId = run?.runId ?? '';
    // The round follows the run, and the send goes to its queue.
    await untilState(controller, (state) => state.recoveredRunId === runId && state.enviando);
    expect(await sent).toBe('sent');
    fakeServer().agentRuns.emit(runId, 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    // The queued message runs next, and the view follows it when the run statuses name it.
    const queuedRun = [...fakeServer().agentRuns.runs.values()].find((candidate) => candidate.runId !== runId);
    expect(queuedRun?.status).toBe('running');
    controller.attachActiveRun(queuedRun?.runId);
    await untilState(controller, (state) => state.recoveredRunId === queuedRun?.runId && state.enviando);
    fakeServer().agentRuns.emit(queuedRun?.runId ?? '', 'run-completed');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    // The chat is idle again: the next message starts a run of its own.
    const next = sendEnded(controller, 'Go on');
    await untilState(controller, (state) => state.enviando && state.recoveredRunId !== null && state.recoveredRunId !== queuedRun?.runId);
    const nextRun = controller.getSnapshot().recoveredRunId ?? '';
    fakeServer().agentRuns.emit(nextRun, 'run-completed');
    expect(await next).toBe('sent');
    await untilState(controller, idle);
  });

  it('starts the run of a send once the round begun while it prepared its turn finds none, and ends idle', async () => {
    const { controller, sent } = await sendWhileRoundStarts(false);
    await untilState(controller, (state) => state.recoveredRunId === 'run-1' && state.enviando);
    expect(fakeServer().agentRuns.runs.size).toBe(1);
    fakeServer().agentRuns.emit('run-1', 'run-completed');
    expect(await sent).toBe('sent');
    await untilState(controller, (state) => idle(state) && state.recoveredRunId === null);
    // A run the statuses name later is attached to.
    const later = fakeServer().agentRuns.createRun(CHAT);
    controller.attachActiveRun(later.runId);
    await untilState(controller, (state) => state.recoveredRunId === later.runId && state.enviando);
    fakeServer().agentRuns.emit(later.runId, 'run-completed');
    await untilState(controller, idle);
  });
});
