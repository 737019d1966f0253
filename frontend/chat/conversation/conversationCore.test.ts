import { afterEach, describe, expect, it, vi } from 'vitest';
import { ResultRefreshRecovery } from '../controller/resultRefreshRecovery';
import type { AgentTask, TaskCommandOutcome } from '../decisions/agentTask';
import type { AgentContextEndpoint } from '../sessions/agentContextReadError';
import { conversationMode } from './conversationMode';
import { createChatConversationCore, type ConversationCoreOptions, type ContextReader, type TurnSender } from './conversationCore';
import { AGENT_NOT_READY_TEXT } from './decisionSendOutcome';

afterEach(() => {
  vi.useRealTimers();
});

const waitingTask: AgentTask = { id: 'task-1', status: 'waiting_user', currentStep: { kind: 'question' }, actions: [], stateVersion: 1, requiresReplan: false };

/** A context reader whose answers the test settles by hand, per chat and record. */
function heldReads() {
  const held: { chatId: string; endpoint: AgentContextEndpoint; resolve: (value: unknown) => void; reject: (error: unknown) => void }[] = [];
  const read: ContextReader = (chatId, endpoint) =>
    new Promise((resolve, reject) => {
      held.push({ chatId, endpoint, resolve, reject });
    });
  const answer = (endpoint: AgentContextEndpoint, value: unknown, chatId?: string) => {
    const index = held.findIndex((entry) => entry.endpoint === endpoint && (chatId === undefined || entry.chatId === chatId));
    const [entry] = held.splice(index, 1);
    entry?.resolve(value);
  };
  return { read, held, answer };
}

function core({ standalone = false, ...options }: Partial<Omit<ConversationCoreOptions, 'mode'>> & { standalone?: boolean } = {}) {
  return createChatConversationCore({ mode: conversationMode(standalone ? 'standalone' : 'project'), readContext: () => Promise.resolve(null), ...options });
}

describe('the conversation core: the plan read after the agent changed it', () => {
  it('goes through the recovery under "plan": two failures, then the plan, with one notice and merged reads', async () => {
    vi.useFakeTimers();
    const recovery = new ResultRefreshRecovery();
    const notice: boolean[] = [];
    recovery.subscribe(() => notice.push(recovery.isRecovering));
    let tries = 0;
    const readContext = vi.fn<ContextReader>((_chatId, endpoint) => {
      if (endpoint !== 'agent-plan') return Promise.resolve(null);
      tries += 1;
      if (tries <= 2) return Promise.reject(Object.assign(new Error('unavailable'), { status: 503 }));
      return Promise.resolve({ version: tries });
    });
    const conversation = core({ readContext });
    conversation.setActiveChat('c1');
    conversation.setRecovery(recovery.recover.bind(recovery));

    expect(conversation.applyPart({ type: 'plan-updated' })).toBe(true);
    await vi.advanceTimersByTimeAsync(0);
    // Two more changes while the first read is being recovered merge into one more read.
    conversation.applyPart({ type: 'plan-updated' });
    conversation.applyPart({ type: 'plan-updated' });
    await vi.advanceTimersByTimeAsync(10_000);

    expect(readContext.mock.calls.filter(([, endpoint]) => endpoint === 'agent-plan')).toHaveLength(4);
    expect(conversation.getState().plan).toEqual({ version: 4 });
    expect(notice).toEqual([true, false]);
  });

  it.each([
    { name: 'without a chat', chatId: null, withRecovery: true },
    { name: 'before the run controller gave its recovery', chatId: 'c1', withRecovery: false },
  ])('reads nothing $name', ({ chatId, withRecovery }) => {
    const readContext = vi.fn<ContextReader>(() => Promise.resolve(null));
    const conversation = core({ readContext });
    conversation.setActiveChat(chatId);
    if (withRecovery) {
      const recovery = new ResultRefreshRecovery();
      conversation.setRecovery(recovery.recover.bind(recovery));
    }
    conversation.applyPart({ type: 'plan-updated' });
    expect(readContext).not.toHaveBeenCalled();
  });
});

describe('the conversation core: the parts of a run that change the context', () => {
  it.each([
    { name: 'a task update', standalone: false, part: { type: 'task-updated' as const, task: { id: 't' } }, done: true, field: 'task', value: { id: 't' } },
    { name: 'an approval in a project chat', standalone: false, part: { type: 'approval-updated' as const, authorization: { id: 'a' } }, done: true, field: 'authorization', value: { id: 'a' } },
    // The standalone view also shows the approval as a part of the turn.
    { name: 'an approval in a standalone chat', standalone: true, part: { type: 'approval-updated' as const, authorization: { id: 'a' } }, done: false, field: 'authorization', value: { id: 'a' } },
  ])('$name', ({ standalone, part, done, field, value }) => {
    const conversation = core({ standalone });
    conversation.setActiveChat('c1');
    expect(conversation.applyPart(part)).toBe(done);
    expect(conversation.getState()).toMatchObject({ chatId: 'c1', [field]: value });
  });

  it('leaves a streamed text to the turn', () => {
    const conversation = core();
    const before = conversation.getState();
    expect(conversation.applyPart({ type: 'text-delta', turnKey: 'k', delta: 'Hi', occurredAt: '2026-03-01T10:00:00.000Z' })).toBe(false);
    expect(conversation.getState()).toBe(before);
  });
});

describe('the conversation core: answers that come for a chat the view no longer shows', () => {
  it.each([
    { name: 'the plan', read: 'readPlan' as const, endpoint: 'agent-plan' as const, field: 'plan' as const },
    { name: 'the task', read: 'readTask' as const, endpoint: 'agent-task' as const, field: 'task' as const },
    { name: 'the authorization', read: 'readAuthorization' as const, endpoint: 'agent-authorization' as const, field: 'authorization' as const },
  ])('$name of the left chat is dropped, after a switch and after the view went', async ({ read, endpoint, field }) => {
    const reads = heldReads();
    const conversation = core({ readContext: reads.read });
    conversation.setActiveChat('a');
    const left = conversation[read]('a', new AbortController().signal);
    conversation.setActiveChat('b');
    reads.answer(endpoint, { of: 'a' }, 'a');
    reads.answer('autonomy', { level: 'full' });
    await left;
    expect(conversation.getState()).toMatchObject({ chatId: 'b', [field]: null });

    const gone = conversation[read]('b', new AbortController().signal);
    conversation.detach();
    reads.answer(endpoint, { of: 'b' }, 'b');
    reads.answer('autonomy', { level: 'full' });
    await gone;
    expect(conversation.getState()[field]).toBeNull();
  });

  it('drops what it held of the previous chat at once, and keeps the permission level until it is read', () => {
    const conversation = core();
    conversation.setActiveChat('a');
    conversation.replacePlan({ of: 'a' });
    conversation.applyPart({ type: 'task-updated', task: { of: 'a' } });
    conversation.updateAutonomy({ level: 'full', budget: 9 });
    conversation.setActiveChat('b');
    expect(conversation.getState()).toMatchObject({ chatId: 'b', plan: null, task: null, authorization: null, autonomy: { level: 'full', budget: 9 } });
  });

  it('lets an authorization from elsewhere win over a read still in flight', async () => {
    const reads = heldReads();
    const conversation = core({ readContext: reads.read });
    conversation.setActiveChat('c1');
    const read = conversation.readAuthorization('c1', new AbortController().signal);
    conversation.replaceAuthorization({ renewed: true });
    reads.answer('agent-authorization', { renewed: false });
    reads.answer('autonomy', null);
    await expect(read).resolves.toEqual({ renewed: false });
    expect(conversation.getState().authorization).toEqual({ renewed: true });
  });
});

describe('the conversation core: the text handed to a waiting task', () => {
  it.each<{ outcome: TaskCommandOutcome | null; went: boolean; error: string | null }>([
    { outcome: 'done', went: true, error: null },
    { outcome: 'saved-plan-stale', went: true, error: 'saved-plan-stale' },
    { outcome: 'failed', went: false, error: 'failed' },
    { outcome: null, went: false, error: null },
  ])('a command that ends "$outcome" answers $went, and the task is busy until then', async ({ outcome, went, error }) => {
    let finish: (value: TaskCommandOutcome | null) => void = () => undefined;
    const runTaskCommand = vi.fn<NonNullable<ConversationCoreOptions['runTaskCommand']>>(() => new Promise<TaskCommandOutcome | null>((resolve) => (finish = resolve)));
    const conversation = core({ runTaskCommand });
    conversation.setActiveChat('c1');
    conversation.applyPart({ type: 'task-updated', task: waitingTask });
    const handed = conversation.provideTaskInput('Use the March statement', 'answer-key');
    expect(conversation.getState()).toMatchObject({ taskBusy: true, taskError: null });
    const [deps, command, key] = runTaskCommand.mock.calls[0] ?? [];
    expect(deps).toMatchObject({ chatId: 'c1', task: { id: 'task-1' } });
    expect([command, key]).toEqual([{ command: 'provide_input', payload: { response: 'Use the March statement' } }, 'answer-key']);
    finish(outcome);
    await expect(handed).resolves.toBe(went);
    expect(conversation.getState()).toMatchObject({ taskBusy: false, taskError: error });
  });

  it('takes the task the command answers, unless the view left the chat meanwhile', async () => {
    const answered: AgentTask = { ...waitingTask, status: 'running', currentStep: null };
    const post = vi.fn(() => Promise.resolve(answered));
    const conversation = core({ post });
    conversation.setActiveChat('c1');
    conversation.applyPart({ type: 'task-updated', task: waitingTask });
    await conversation.provideTaskInput('Yes');
    expect(conversation.getState().task).toEqual(answered);

    conversation.applyPart({ type: 'task-updated', task: waitingTask });
    const left = conversation.provideTaskInput('Yes');
    conversation.setActiveChat('c2');
    await left;
    expect(conversation.getState().task).toBeNull();
  });
});

describe('the conversation core: a decision answer', () => {
  it.each<{ name: string; send: TurnSender; outcome: string | Error }>([
    { name: 'accepted', send: (_content, { onAccepted }) => (onAccepted(), new Promise(() => undefined)), outcome: 'accepted' },
    { name: 'queued', send: (_content, { onQueued }) => (onQueued(), Promise.resolve()), outcome: 'queued' },
    { name: 'ended without either', send: () => Promise.resolve(), outcome: new Error(AGENT_NOT_READY_TEXT) },
  ])('goes through the view\'s send under its key, without reaching the task again: $name', async ({ send, outcome }) => {
    const conversation = core();
    const sender = vi.fn(send);
    conversation.setTurnSender(sender);
    const sent = conversation.sendDecision('Approve', 'decision-key');
    if (outcome instanceof Error) await expect(sent).rejects.toThrow(outcome.message);
    else await expect(sent).resolves.toBe(outcome);
    expect(sender).toHaveBeenCalledWith('Approve', expect.objectContaining({ key: 'decision-key', rethrow: true, skipTaskInput: true }));
  });
});

describe('the conversation core: the authorization read again', () => {
  it.each([
    { name: 'a standalone chat with its task', standalone: true, endpoints: ['agent-authorization', 'agent-task', 'autonomy'] },
    { name: 'a project chat alone', standalone: false, endpoints: ['agent-authorization', 'autonomy'] },
  ])('reads $name and answers the authorization', async ({ standalone, endpoints }) => {
    const readContext = vi.fn<ContextReader>((_chatId, endpoint) => Promise.resolve(endpoint === 'agent-authorization' ? { id: 'a' } : { id: 't' }));
    const conversation = core({ standalone, readContext });
    conversation.setActiveChat('c1');
    await expect(conversation.reloadAuthorization('c1', new AbortController().signal)).resolves.toEqual({ id: 'a' });
    expect(readContext.mock.calls.map(([, endpoint]) => endpoint).sort()).toEqual(endpoints);
    expect(conversation.getState()).toMatchObject({ authorization: { id: 'a' }, task: standalone ? { id: 't' } : null });
  });

  it('rejects when the task cannot be read', async () => {
    const readContext: ContextReader = (_chatId, endpoint) => (endpoint === 'agent-task' ? Promise.reject(new Error('task unavailable')) : Promise.resolve(null));
    const conversation = core({ standalone: true, readContext });
    conversation.setActiveChat('c1');
    await expect(conversation.reloadAuthorization('c1', new AbortController().signal)).rejects.toThrow('task unavailable');
  });
});
