import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../testing/deferred';
import { fetchActiveAgentRun } from '../runs/agentRunApi';
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { followAgentRun } from '../runs/followAgentRun';
import { ATTACH_RETRY_LIMIT } from './attachRetries';
import { AttachRound, type AttachedSend, type AttachHost, type AttachViewChanges } from './attachRound';
import { recoverJournal } from './journalRecovery';

vi.mock('../runs/agentRunApi', () => ({ fetchActiveAgentRun: vi.fn(), resumePendingSubmission: vi.fn() }));
vi.mock('../runs/followAgentRun', () => ({ followAgentRun: vi.fn() }));
vi.mock('./journalRecovery', () => ({ recoverJournal: vi.fn() }));

const lookUp = vi.mocked(fetchActiveAgentRun);
const follow = vi.mocked(followAgentRun);

beforeEach(() => {
  vi.useFakeTimers();
  vi.mocked(recoverJournal).mockResolvedValue({ next: 'ask-active' });
  follow.mockResolvedValue('completed');
});

afterEach(() => {
  vi.useRealTimers();
  vi.resetAllMocks();
});

const working = (runId: string) => ({ runId, protocol: 'agent-stream/v1', status: 'running' }) as Awaited<ReturnType<typeof fetchActiveAgentRun>>;
const unreachable = () => new TypeError('Failed to fetch');

/** The controller's side as a record: the view's state, the followed run, the work and what ended. */
class FakeController {
  chatId: string | null = 'chat-1';
  send: AttachedSend | null = null;
  interrupted: string | null = null;
  view: AttachViewChanges & { enviando: boolean } = { enviando: false };
  activity: ('running' | 'failed' | null)[] = [];
  followed: [string, string | null][] = [];
  ended: string[] = [];
  results: string[] = [];
  private work: AbortController | null = null;

  readonly host: AttachHost = {
    activeChatId: () => this.chatId,
    isMounted: () => true,
    runningSend: () => this.send,
    interruptSend: (send, chatId) => {
      this.interrupted = chatId;
      send.controller.abort();
    },
    dropWork: () => {
      this.work?.abort();
      this.work = null;
      this.view = { ...this.view, enviando: false, recoveryPending: false };
    },
    takeWork: () => {
      this.work?.abort();
      this.work = new AbortController();
      this.view = { ...this.view, enviando: true };
      return this.work;
    },
    workEnded: (controller) => {
      if (controller !== this.work) return;
      this.work = null;
      this.view = { ...this.view, enviando: false };
    },
    show: (changes) => {
      this.view = { ...this.view, ...changes };
    },
    report: (activity) => this.activity.push(activity),
    following: (chatId, runId) => this.followed.push([chatId, runId]),
    pendingResult: () => null,
    loadRunResult: (_chatId, runId) => {
      this.results.push(runId);
      return Promise.resolve();
    },
    raiseStopNotice: () => undefined,
    finishQueued: () => undefined,
    progressHandler: () => () => undefined,
    revealed: () => Promise.resolve(),
    runEnded: (_chatId, runId) => this.ended.push(runId),
  };
}

interface RoundCase {
  name: string;
  /** Scripts the server and drives the rounds; the fake timers run out after it. */
  drive: (round: AttachRound, world: FakeController) => Promise<void> | void;
  lookUps: number;
  followed: [string, string | null][];
  ended?: string[];
  view: Partial<FakeController['view']>;
  activity?: 'running' | 'failed' | null;
}

describe('an attach round', () => {
  it.each<RoundCase>([
    {
      name: "follows the chat's working run to its end and loads its result",
      drive: (round) => {
        lookUp.mockResolvedValueOnce(working('run-1'));
        round.activate(true);
      },
      lookUps: 1,
      followed: [['chat-1', 'run-1']],
      ended: ['run-1'],
      view: { enviando: false, recoveryPending: false, turnChatId: null, error: null },
      activity: null,
    },
    {
      name: 'ends idle when the chat has no run',
      drive: (round) => {
        lookUp.mockResolvedValueOnce(null);
        round.activate(true);
      },
      lookUps: 1,
      followed: [['chat-1', null]],
      view: { enviando: false, recoveryPending: false, isReconnecting: false, error: null },
      activity: null,
    },
    {
      name: 'reconnects after an unreachable server and finds the run on the retry',
      drive: (round) => {
        lookUp.mockRejectedValueOnce(unreachable()).mockResolvedValueOnce(working('run-1'));
        round.activate(true);
      },
      lookUps: 2,
      followed: [['chat-1', 'run-1']],
      ended: ['run-1'],
      view: { enviando: false, recoveryPending: false, isReconnecting: false, error: null },
      activity: null,
    },
    {
      name: 'gives up after the last retry and shows the failure',
      drive: (round) => {
        lookUp.mockRejectedValue(new Error('Service unavailable'));
        round.activate(true);
      },
      lookUps: ATTACH_RETRY_LIMIT + 1,
      followed: [],
      view: { enviando: false, recoveryPending: false, turnChatId: null, error: 'Service unavailable' },
      activity: 'failed',
    },
    {
      name: 'ends with the run when the followed run fails, without a retry',
      drive: (round) => {
        lookUp.mockResolvedValueOnce(working('run-1'));
        follow.mockRejectedValueOnce(new AgentRunTerminalError({ runId: 'run-1', status: 'failed', message: 'The agent crashed' }));
        round.activate(true);
      },
      lookUps: 1,
      followed: [['chat-1', 'run-1']],
      ended: ['run-1'],
      view: { enviando: false, recoveryPending: false, turnChatId: null, error: 'The agent crashed' },
      activity: 'failed',
    },
    {
      name: 'ignores the answer of a round a newer round made outdated',
      drive: async (round) => {
        const late = deferred<Awaited<ReturnType<typeof fetchActiveAgentRun>>>();
        lookUp.mockReturnValueOnce(late.promise).mockResolvedValueOnce(null);
        round.activate(true);
        round.request();
        await vi.advanceTimersByTimeAsync(0);
        late.resolve(working('run-old'));
      },
      lookUps: 2,
      followed: [['chat-1', null]],
      view: { enviando: false, recoveryPending: false },
      activity: null,
    },
    {
      name: 'ignores the answer for a chat the view left, and attaches to the new one',
      drive: async (round, world) => {
        const late = deferred<Awaited<ReturnType<typeof fetchActiveAgentRun>>>();
        lookUp.mockReturnValueOnce(late.promise).mockResolvedValueOnce(working('run-2'));
        round.activate(true);
        world.chatId = 'chat-2';
        round.activate(true);
        await vi.advanceTimersByTimeAsync(0);
        late.reject(new Error('Chat gone'));
      },
      lookUps: 2,
      followed: [['chat-2', 'run-2']],
      ended: ['run-2'],
      view: { enviando: false, recoveryPending: false, error: null },
      activity: null,
    },
    {
      name: 'ends all work when the view has no chat',
      drive: (round, world) => {
        world.chatId = null;
        round.activate(true);
      },
      lookUps: 0,
      followed: [],
      view: { enviando: false, recoveryPending: false },
    },
  ])('$name', async ({ drive, lookUps, followed, ended = [], view, activity }) => {
    const world = new FakeController();
    const round = new AttachRound(world.host);
    await drive(round, world);
    await vi.runAllTimersAsync();
    expect(lookUp).toHaveBeenCalledTimes(lookUps);
    expect(world.followed).toEqual(followed);
    expect(world.ended).toEqual(ended);
    expect(world.results).toEqual(ended);
    expect(world.view).toMatchObject(view);
    if (activity !== undefined) expect(world.activity.at(-1)).toBe(activity);
    expect(vi.getTimerCount()).toBe(0);
  });

  it.each([
    { name: 'waits for a send that created the chat the view shows', claimedChat: 'chat-1', interrupted: null },
    { name: 'interrupts a send of another chat, whose end attaches again', claimedChat: null, interrupted: 'chat-1' },
  ])('$name', ({ claimedChat, interrupted }) => {
    const world = new FakeController();
    const send = { claimedChat, controller: new AbortController() };
    world.send = send;
    new AttachRound(world.host).activate(true);
    expect(world.view).toMatchObject({ recoveryPending: true, enviando: false });
    expect(world.interrupted).toBe(interrupted);
    expect(send.controller.signal.aborted).toBe(interrupted !== null);
    expect(lookUp).not.toHaveBeenCalled();
  });

  it('starts no round once disposed, and drops the pending retry', async () => {
    const world = new FakeController();
    lookUp.mockRejectedValue(unreachable());
    const round = new AttachRound(world.host);
    round.activate(true);
    await vi.advanceTimersByTimeAsync(0);
    expect(world.view.isReconnecting).toBe(true);
    round.dispose();
    await vi.runAllTimersAsync();
    expect(lookUp).toHaveBeenCalledTimes(1);
  });
});
