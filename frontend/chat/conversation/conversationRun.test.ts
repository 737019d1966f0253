import { describe, expect, it } from 'vitest';
import type { WorkingRunView } from '../controller/workingRunAttach';
import type { LiveTurn } from '../turns/liveTurn';
import type { StreamPart } from '../runs/streamParts';
import { conversationMode, type ConversationKind } from './conversationMode';
import { createConversationRun, runFlags, type RunFlagsInput } from './conversationRun';

/** A run part whose collaborators write what happens to one log; the run's result loads when the test says. */
function runOf(kind: ConversationKind, { coreParts = [] as string[] } = {}) {
  const log: string[] = [];
  const turn = { chatId: 'c1' } as LiveTurn;
  let finishLoad: () => void = () => undefined;
  const part = createConversationRun({
    mode: conversationMode(kind),
    liveTurns: {
      settle: (chatId) => {
        log.push(`settle ${chatId}`);
        return turn;
      },
      releaseAfterResult: (settled) => log.push(`release ${settled === turn ? 'settled turn' : 'other'}`),
      applyPart: (streamed) => log.push(`live ${streamed.type}`),
    },
    applyCorePart: (streamed) => {
      if (!coreParts.includes(streamed.type)) return false;
      log.push(`core ${streamed.type}`);
      return true;
    },
    loadTranscript: (chatId) => {
      log.push(`transcript ${chatId}`);
      return Promise.resolve();
    },
    loadRunResult: (chatId, runId) => {
      log.push(`result ${chatId} ${runId}`);
      return new Promise<void>((resolve) => {
        finishLoad = resolve;
      });
    },
    clearPendingSend: (chatId) => log.push(`clear ${chatId}`),
    notifyChatsChanged: () => log.push('chat list'),
  });
  part.setView({ onClientAction: (action) => log.push(`action ${action.type}`), onBound: (projectId) => log.push(`bound ${projectId}`) });
  part.setActiveChat('c1');
  /** Settles a run of `chatId` whose result load is answered at once, unless `abortWhileLoading`. */
  const settle = async (chatId: string, { abortWhileLoading = false } = {}) => {
    const abort = new AbortController();
    const settled = part.settleRun(chatId, 'r1', { status: 'completed' } as never, abort.signal);
    if (abortWhileLoading) abort.abort();
    finishLoad();
    await settled;
  };
  const bind = (projectId: string) => part.onClientAction({ type: 'bind_chat_to_project', projectId, chatId: 'c1' });
  return { part, log, settle, bind };
}

describe('the conversation run: a settled run', () => {
  it.each<{ kind: ConversationKind; chat: string; log: string[] }>([
    {
      kind: 'standalone',
      chat: 'c1',
      log: ['clear c1', 'settle c1', 'result c1 r1', 'release settled turn', 'chat list'],
    },
    // The pending send goes for any chat; only the shown chat's result tells the chat list.
    { kind: 'standalone', chat: 'c2', log: ['clear c2', 'settle c2', 'result c2 r1', 'release settled turn'] },
    { kind: 'project', chat: 'c1', log: ['settle c1', 'result c1 r1', 'release settled turn'] },
  ])('$kind view, run of $chat: settles the live turn, reads the result, releases the turn, then tells the chat list', async ({ kind, chat, log }) => {
    const run = runOf(kind);
    await run.settle(chat);
    expect(run.log).toEqual(log);
  });

  it('tells no chat list once the view went', async () => {
    const run = runOf('standalone');
    run.part.detach();
    await run.settle('c1');
    expect(run.log).not.toContain('chat list');
  });

  it.each<ConversationKind>(['standalone', 'project'])('%s view: a settle aborted while its result loads releases nothing and hands nothing over', async (kind) => {
    const run = runOf(kind);
    run.part.setSending(true);
    run.bind('p9');
    await run.settle('c1', { abortWhileLoading: true });
    expect(run.log.filter((entry) => /^(release|chat list|bound)/.test(entry))).toEqual([]);
  });
});

describe('the conversation run: a binding of the chat to a project', () => {
  it.each<{ name: string; steps: ('bind' | 'sending' | 'stopped' | 'settle')[]; bound: string[]; after?: string }>([
    { name: 'a run that ends hands it over after its result', steps: ['sending', 'bind', 'settle', 'stopped'], bound: ['bound p9'], after: 'result c1 r1' },
    { name: 'the controller stopping hands it over, the later settle not again', steps: ['sending', 'bind', 'stopped', 'settle'], bound: ['bound p9'] },
    // A binding of a run the controller follows without sending waits for that run to end.
    {
      name: 'one that comes while nothing is sent waits for the settle',
      steps: ['stopped', 'bind', 'stopped', 'settle'],
      bound: ['bound p9'],
      after: 'result c1 r1',
    },
    { name: 'the last binding of the run wins', steps: ['sending', 'bind', 'bind', 'stopped', 'settle'], bound: ['bound p8'] },
  ])('$name', async ({ steps, bound, after }) => {
    const run = runOf('standalone');
    let binds = 0;
    for (const step of steps) {
      if (step === 'bind') run.bind(binds++ === 0 ? 'p9' : 'p8');
      else if (step === 'settle') await run.settle('c1');
      else run.part.setSending(step === 'sending');
    }
    expect(run.log.filter((entry) => entry.startsWith('bound'))).toEqual(bound);
    if (after) expect(run.log.findIndex((entry) => entry.startsWith('bound'))).toBeGreaterThan(run.log.indexOf(after));
    expect(run.log.filter((entry) => entry.startsWith('action'))).toEqual([]);
  });

  it('the project view hands every client action on, a binding too, and binds nothing itself', async () => {
    const run = runOf('project');
    run.part.setSending(true);
    run.bind('p9');
    run.part.onClientAction({ type: 'open_surface', surface: 'files' });
    run.part.setSending(false);
    await run.settle('c1');
    expect(run.log.filter((entry) => /^(action|bound)/.test(entry))).toEqual(['action bind_chat_to_project', 'action open_surface']);
  });

  it('the standalone view hands on the client actions other than a binding', () => {
    const run = runOf('standalone');
    run.part.onClientAction({ type: 'open_surface', surface: 'files' });
    expect(run.log).toEqual(['action open_surface']);
  });
});

describe('the conversation run: streamed parts', () => {
  const types = ['turn-started', 'text-delta', 'turn-completed', 'turn-failed'] as const;
  it.each<{ kind: ConversationKind; reloads: string[] }>([
    { kind: 'standalone', reloads: ['turn-started', 'turn-completed', 'turn-failed'] },
    { kind: 'project', reloads: ['turn-completed', 'turn-failed'] },
  ])('$kind view: every part reaches the live turn; the transcript loads again after $reloads', ({ kind, reloads }) => {
    for (const type of types) {
      const run = runOf(kind);
      run.part.onProgress({ type } as StreamPart);
      expect(run.log).toEqual([`live ${type}`, ...(reloads.includes(type) ? ['transcript c1'] : [])]);
    }
  });

  it('a part the core takes goes no further', () => {
    const run = runOf('standalone', { coreParts: ['turn-completed'] });
    run.part.onProgress({ type: 'turn-completed' });
    expect(run.log).toEqual(['core turn-completed']);
  });

  it.each([
    { name: 'no chat is shown', leave: (run: ReturnType<typeof runOf>) => run.part.setActiveChat(null) },
    { name: 'the view went', leave: (run: ReturnType<typeof runOf>) => run.part.detach() },
  ])('no transcript loads when $name', ({ leave }) => {
    const run = runOf('project');
    leave(run);
    run.part.onProgress({ type: 'turn-completed' });
    expect(run.log).toEqual(['live turn-completed']);
  });
});

describe('the conversation run: following a run started elsewhere', () => {
  const idle: WorkingRunView = { chatId: 'c1', workingRunId: 'r1', recoveredRunId: null, sending: false, recovering: false };
  it.each<{ name: string; view: Partial<WorkingRunView>; follows: boolean }>([
    { name: 'an idle chat with a working run follows it', view: {}, follows: true },
    { name: 'not while sending', view: { sending: true }, follows: false },
    { name: 'not while recovering', view: { recovering: true }, follows: false },
    { name: 'not a run the controller follows already', view: { recoveredRunId: 'r1' }, follows: false },
    { name: 'not without a working run', view: { workingRunId: null }, follows: false },
  ])('$name, and asks once per chat and run', ({ view, follows }) => {
    const { part } = runOf('standalone');
    expect(part.shouldFollow({ ...idle, ...view })).toBe(follows);
    expect(part.shouldFollow({ ...idle, ...view })).toBe(false);
  });
});

describe('the flags a view derives from its run', () => {
  const idleRun = { enviando: false, recoveryPending: false, turnChatId: null, error: null };
  const base: RunFlagsInput = { run: idleRun, chatId: 'c1', pendingSend: null, replyShown: false, firstSendInFlight: false, isParkedSend: () => false };
  const pending = { content: 'hi', files: [], key: 'k1' };
  it.each<{ name: string; kind: ConversationKind; input: Partial<RunFlagsInput>; flags: [busy: boolean, turnError: string | null, running: boolean] }>([
    { name: 'idle', kind: 'project', input: {}, flags: [false, null, false] },
    { name: 'idle', kind: 'standalone', input: {}, flags: [false, null, false] },
    { name: 'sending the shown chat', kind: 'project', input: { run: { ...idleRun, enviando: true, turnChatId: 'c1' } }, flags: [true, null, true] },
    { name: 'recovering a thread not yet created', kind: 'project', input: { run: { ...idleRun, recoveryPending: true } }, flags: [true, null, true] },
    { name: 'sending another chat', kind: 'project', input: { run: { ...idleRun, enviando: true, turnChatId: 'c2' } }, flags: [false, null, false] },
    // The standalone view runs while its controller sends, whichever chat the turn names.
    { name: 'sending another chat', kind: 'standalone', input: { run: { ...idleRun, enviando: true, turnChatId: 'c2' } }, flags: [false, null, true] },
    { name: 'an error of the shown chat', kind: 'project', input: { run: { ...idleRun, enviando: true, error: 'failed' } }, flags: [true, 'failed', false] },
    { name: 'an error of another chat', kind: 'project', input: { run: { ...idleRun, turnChatId: 'c2', error: 'failed' } }, flags: [false, null, false] },
    { name: 'an error of another chat', kind: 'standalone', input: { run: { ...idleRun, enviando: true, turnChatId: 'c2', error: 'failed' } }, flags: [false, null, false] },
    { name: 'a first send in flight', kind: 'standalone', input: { firstSendInFlight: true }, flags: [false, null, true] },
    { name: 'a first send in flight', kind: 'project', input: { firstSendInFlight: true }, flags: [false, null, false] },
    { name: 'a pending send awaiting its reply', kind: 'project', input: { pendingSend: pending }, flags: [false, null, true] },
    { name: 'a pending send awaiting its reply', kind: 'standalone', input: { pendingSend: pending }, flags: [false, null, false] },
    { name: 'a pending send whose reply shows', kind: 'project', input: { pendingSend: pending, replyShown: true }, flags: [false, null, false] },
    { name: 'a pending send waiting for Retry', kind: 'project', input: { pendingSend: pending, isParkedSend: (chatId, key) => chatId === 'c1' && key === 'k1' }, flags: [false, null, false] },
  ])('$kind view, $name', ({ kind, input, flags }) => {
    const { busy, turnError, running } = runFlags(conversationMode(kind), { ...base, ...input });
    expect([busy, turnError, running]).toEqual(flags);
  });
});
