import { describe, expect, it, vi } from 'vitest';
import { PLAN_COMMAND } from '../composer/composerCommands';
import { mentionMarkup } from '../composer/mentionMarkup';
import type { SendOptions } from '../controller/AgentRunController';
import type { NotSentMessage } from '../controller/notSentMessages';
import type { AgentTask } from '../decisions/agentTask';
import type { ChatMessage } from '../messages/chatMessage';
import { DECISION_RECEIPT_MARKER } from '../messages/controlMarkers';
import { AgentTurnUnavailableError } from '../runs/agentRunErrors';
import type { PlanReviewRef } from '../runs/agentRunTypes';
import { createConversationSend, TURN_FAILED_TEXT, type SendRun, type SendView } from './conversationSend';
import { conversationMode } from './conversationMode';
import { createLiveTurnStore } from './liveTurnStore';

const AT = '2026-03-01T10:00:00.000Z';
const PLAN = mentionMarkup.serialize(PLAN_COMMAND);
const ledger = new File(['a,b'], 'ledger.csv', { type: 'text/csv' });
const waitingTask: AgentTask = { id: 't1', status: 'waiting_user', currentStep: { id: 's1' }, actions: [], stateVersion: 1, requiresReplan: false };
const review: PlanReviewRef = { planId: 'p1', version: 2, contentHash: 'h2' };

const user = (id: string, content: string): ChatMessage => ({ id, role: 'user', content, createdAt: AT });
const reply = (id: string, content: string): ChatMessage => ({ id, role: 'assistant', content, createdAt: AT });

type Send = (content: string, options: SendOptions) => Promise<void>;

/** What a send carried that the retries decide. */
function sentOf(calls: readonly { content: string; options: SendOptions }[]) {
  return calls.map(({ content, options: { files, mode, planReview, invokedSkill, isRetry, key } }) => ({ content, files, mode, planReview, invokedSkill, isRetry, key }));
}

interface Setup {
  standalone?: boolean;
  run?: Partial<SendRun>;
  send?: Send;
  task?: AgentTask | null;
  notSentText?: string;
}

function setup({ standalone = false, run = {}, send = () => Promise.resolve(), task = null, notSentText }: Setup = {}) {
  const mode = conversationMode(standalone ? 'standalone' : 'project');
  const liveTurns = createLiveTurnStore({ mode });
  const calls: { content: string; options: SendOptions }[] = [];
  const events: string[] = [];
  const provideTaskInput = vi.fn((text: string) => {
    events.push(`task input: ${text}`);
    return Promise.resolve(true);
  });
  const loadTranscript = vi.fn(() => Promise.resolve());
  const cancel = vi.fn(() => Promise.resolve());
  const sending = createConversationSend({
    mode,
    liveTurns,
    provideTaskInput,
    loadTranscript,
    notSentText: () => notSentText,
  });
  let view: SendView = {
    run: {
      recoveredRunId: null,
      enviando: false,
      recoveryPending: false,
      cancel,
      send: (content, options = {}) => {
        events.push(`send: ${content} (turn ${liveTurns.getState() ? 'shown' : 'none'})`);
        calls.push({ content, options });
        return send(content, options);
      },
      ...run,
    },
    task,
    messages: [],
    liveTurn: null,
    notSent: null,
    session: null,
  };
  const show = (patch: Partial<SendView>) => {
    view = { ...view, liveTurn: liveTurns.frame.getState(), ...patch };
    sending.setView(view);
  };
  sending.setActiveChat('c1');
  show({});
  return { sending, liveTurns, calls, events, provideTaskInput, loadTranscript, cancel, show };
}

describe('a submission', () => {
  it.each([
    { name: 'an empty message', text: '', files: [], sends: false },
    { name: 'blanks only', text: '   ', files: [], sends: false },
    { name: 'the plan directive alone', text: PLAN, files: [], sends: false },
    { name: 'the plan directive alone with a file', text: ` ${PLAN} `, files: [ledger], sends: false },
    { name: 'a file without text', text: '', files: [ledger], sends: true },
    { name: 'a plan request with text', text: `${PLAN} Compare the ledgers`, files: [], sends: true },
  ])('$name: sends $sends', async ({ text, files, sends }) => {
    const { sending, calls, liveTurns } = setup();
    await sending.submitTurn(text, { files });
    expect(calls.length > 0).toBe(sends);
    expect(liveTurns.getState() !== null).toBe(sends);
  });

  it('sends a plan request as the plan mode with the directive taken out', async () => {
    const { sending, calls } = setup();
    await sending.submitTurn(`${PLAN} Compare the ledgers`);
    expect(calls[0]).toMatchObject({ content: 'Compare the ledgers', options: { mode: 'plan' } });
  });

  it.each([
    { name: 'project, idle', standalone: false, run: {}, opens: true },
    { name: 'project, a turn being sent', standalone: false, run: { enviando: true }, opens: false },
    { name: 'project, a recovered run', standalone: false, run: { recoveredRunId: 'r0' }, opens: false },
    { name: 'project, a recovery pending', standalone: false, run: { recoveryPending: true }, opens: true },
    { name: 'standalone, idle', standalone: true, run: {}, opens: true },
    { name: 'standalone, a recovery pending', standalone: true, run: { recoveryPending: true }, opens: false },
  ])('$name: the optimistic turn opens: $opens, and the turn goes either way', async ({ standalone, run, opens }) => {
    const { sending, calls, liveTurns } = setup({ standalone, run });
    await sending.submitTurn('Compare the ledgers', { files: [ledger] });
    expect(calls).toHaveLength(1);
    const turn = liveTurns.getState();
    if (opens) {
      expect(turn).toMatchObject({ userText: 'Compare the ledgers', attachments: [expect.objectContaining({ name: 'ledger.csv' })] });
      expect(turn?.chatId).toBe(standalone ? undefined : 'c1');
    } else {
      expect(turn).toBeNull();
    }
  });

  it.each([
    { name: 'a waiting task gets the text before the turn goes, once the message shows', task: waitingTask, submit: {}, standalone: false, handed: true },
    { name: 'an answer that already reached the task', task: waitingTask, submit: { skipTaskInput: true }, standalone: false, handed: false },
    { name: 'the resume of an authorized action', task: waitingTask, submit: { intent: 'resume_authorized_action' as const }, standalone: false, handed: false },
    { name: 'a task that is not waiting', task: { ...waitingTask, status: 'running' }, submit: {}, standalone: false, handed: false },
    { name: 'the standalone view', task: waitingTask, submit: {}, standalone: true, handed: false },
  ])('$name: task input $handed', async ({ task, submit, standalone, handed }) => {
    const { sending, events } = setup({ task, standalone });
    await sending.submitTurn('Use the March ledger', submit);
    expect(events).toEqual([...(handed ? ['task input: Use the March ledger'] : []), 'send: Use the March ledger (turn shown)']);
  });
});

describe('the outcome of a submission', () => {
  const unavailable = () => Promise.reject(new AgentTurnUnavailableError());
  const failing = (message: string) => () => Promise.reject(new Error(message));
  const queued: Send = (_content, options) => {
    options.onQueued?.();
    return Promise.resolve();
  };

  it.each([
    { name: 'queued: the optimistic turn goes', send: queued, turn: null, rejects: false },
    { name: 'unavailable agent: the turn goes', send: unavailable, turn: null, rejects: false },
    { name: 'unavailable agent, rethrown for the composer', send: unavailable, rethrow: true, turn: null, rejects: true },
    { name: 'standalone, unavailable agent: rethrown', standalone: true, send: unavailable, turn: null, rejects: true },
    { name: 'the chat shows it as not sent: the turn goes', send: failing('Network down'), notSentText: 'Compare', turn: null, rejects: false },
    { name: 'another message is the not-sent one: the failure shows', send: failing('Network down'), notSentText: 'Other', turn: { failure: 'Network down' }, rejects: false },
    { name: 'a failure without a text shows the turn failed', send: () => Promise.reject(new Error('')), turn: { failure: TURN_FAILED_TEXT }, rejects: false },
    { name: 'standalone: the failure shows and is rethrown', standalone: true, send: failing('Network down'), turn: { failure: 'Network down' }, rejects: true },
  ])('$name', async ({ standalone = false, send, rethrow, notSentText, turn, rejects }) => {
    const { sending, liveTurns } = setup({ standalone, send, notSentText });
    const onQueued = vi.fn();
    const outcome = sending.submitTurn(' Compare ', { rethrow, onQueued });
    if (rejects) await expect(outcome).rejects.toThrow();
    else await expect(outcome).resolves.toBeUndefined();
    if (turn === null) expect(liveTurns.getState()).toBeNull();
    else expect(liveTurns.getState()).toMatchObject(turn);
  });

  it('a failure the project view did not see coming reloads its transcript; a failure while a turn is in flight leaves the turn alone', async () => {
    const idle = setup({ send: () => Promise.reject(new Error('Network down')) });
    await idle.sending.submitTurn('Compare');
    expect(idle.loadTranscript).toHaveBeenCalledWith('c1');

    const busy = setup({ run: { enviando: true }, send: () => Promise.reject(new Error('Network down')) });
    busy.liveTurns.set({ userText: 'Earlier', chatId: 'c1', workTrace: { startedAt: AT } as never, timeline: [] });
    const before = busy.liveTurns.getState();
    await busy.sending.submitTurn('Compare');
    expect(busy.liveTurns.getState()).toBe(before);
    expect(busy.loadTranscript).not.toHaveBeenCalled();
  });

  it('a new thread takes the optimistic turn and the retry memory along', async () => {
    const { sending, liveTurns, show } = setup({
      send: (_content, options) => {
        options.onTurnChat?.('c9');
        return Promise.resolve();
      },
    });
    sending.setActiveChat(null);
    show({});
    await sending.submitTurn('Start a thread', { files: [ledger] });
    expect(liveTurns.getState()?.chatId).toBe('c9');
    expect(sending.lastSubmission.current).toMatchObject({ chatId: 'c9', content: 'Start a thread' });
    // The view then moves to the new thread: Retry still has the submission, its file included.
    sending.setActiveChat('c9');
    expect(sending.lastSubmission.current).toMatchObject({ chatId: 'c9', content: 'Start a thread', files: [ledger] });
    sending.setActiveChat('c2');
    expect(sending.lastSubmission.current).toMatchObject({ chatId: 'c2', content: '' });
  });
});

describe('retry and reload', () => {
  const skill = { id: 'sk1', name: 'Reconcile', args: 'the ledgers' };

  /** A project view whose last submission (with a file, plan mode, review and skill) produced the stored message m2. */
  async function remembered() {
    const context = setup();
    await context.sending.submitTurn('Reconcile the ledgers', { files: [ledger], mode: 'plan', planReview: review, invokedSkill: skill });
    context.show({ messages: [user('m1', 'Hello'), reply('a1', 'Hi'), user('m2', 'Reconcile the ledgers')] });
    context.calls.length = 0;
    return context;
  }

  const resent = { content: 'Reconcile the ledgers', files: [ledger], mode: 'plan', planReview: review, invokedSkill: skill, isRetry: true };

  it.each([
    { name: 'the submission is the last user message', messages: [user('m1', 'Hello'), user('m2', 'Reconcile the ledgers')], sent: resent },
    { name: 'the messages do not hold it yet', messages: [user('m1', 'Hello')], sent: resent },
    {
      name: 'the last user message is still the page’s own',
      messages: [user('m2', 'Reconcile the ledgers'), user('pending:k1', 'Later')],
      sent: resent,
    },
    {
      name: 'a newer stored message follows: it goes, without its decision receipt or files',
      messages: [user('m2', 'Reconcile the ledgers'), reply('a2', 'Done'), user('m3', `Yes ${DECISION_RECEIPT_MARKER}{"requestId":"q1"}`)],
      sent: { content: 'Yes', files: [] },
    },
  ])('Retry: $name', async ({ messages, sent }) => {
    const { sending, calls, show } = await remembered();
    show({ messages });
    await sending.retry();
    expect(sentOf(calls)).toEqual([sent]);
  });

  it('the memory goes with the chat: back in it, Retry sends the stored message without the files', async () => {
    const { sending, calls, show } = await remembered();
    sending.setActiveChat('c2');
    sending.setActiveChat('c1');
    show({ messages: [user('m1', 'Hello'), user('m2', 'Reconcile the ledgers')] });
    await sending.retry();
    expect(sentOf(calls)).toEqual([{ content: 'Reconcile the ledgers', files: [] }]);
  });

  it('Retry after the chat changed sends the last user message of the chat shown, and nothing without one', async () => {
    const { sending, calls, show } = await remembered();
    sending.setActiveChat('c2');
    show({ messages: [user('n1', 'Other chat')] });
    await sending.retry();
    expect(sentOf(calls)).toEqual([{ content: 'Other chat', files: [] }]);

    calls.length = 0;
    sending.setActiveChat('c3');
    show({ messages: [] });
    await sending.retry();
    expect(calls).toEqual([]);
  });

  it.each([
    { name: 'an older message sends that message', id: 'm1', sent: { content: 'Hello', files: [] } },
    { name: 'the message the submission produced sends the submission', id: 'm2', sent: resent },
    { name: 'an assistant message sends nothing', id: 'a1', sent: null },
  ])('reload: $name', async ({ id, sent }) => {
    const { sending, calls } = await remembered();
    await sending.reload(id);
    expect(sentOf(calls)).toEqual(sent ? [sent] : []);
  });

  it('the standalone view keeps the memory too: Retry of its failed turn sends the submission again, as a retry, in the failed one\'s place', async () => {
    let fail = true;
    const { sending, calls, show, liveTurns } = setup({
      standalone: true,
      send: () => (fail ? Promise.reject(new Error('The agent run could not be completed')) : Promise.resolve()),
    });
    await expect(sending.submitTurn('Reconcile', { files: [ledger], mode: 'plan', invokedSkill: skill })).rejects.toThrow('The agent run could not be completed');
    show({ messages: [user('m1', 'Hello'), user('m2', 'Reconcile'), { ...reply('a2', 'Three entries'), failure: 'The ledger service timed out' }] });
    expect(sending.lastSubmission.current).toMatchObject({ chatId: 'c1', content: 'Reconcile', parentMessageId: 'm2' });
    calls.length = 0;
    fail = false;
    await sending.retry();
    expect(sentOf(calls)).toEqual([{ content: 'Reconcile', files: [ledger], mode: 'plan', planReview: undefined, invokedSkill: skill, isRetry: true, key: undefined }]);
    expect(liveTurns.getState()).toMatchObject({ userText: 'Reconcile', replacesFailedTurn: true });
  });

  it('Retry settles when the standalone view\'s turn fails again: the failure shows through the controller and the turn', async () => {
    const { sending, calls, show, liveTurns } = setup({ standalone: true, send: () => Promise.reject(new Error('The agent run could not be completed')) });
    await sending.submitTurn('Reconcile').catch(() => undefined);
    show({ messages: [user('m2', 'Reconcile')] });
    await expect(sending.retry()).resolves.toBeUndefined();
    expect(calls).toHaveLength(2);
    expect(liveTurns.getState()?.failure).toBe('The agent run could not be completed');
  });

  it('a first send is no retry: its turn replaces nothing', async () => {
    const { sending, liveTurns } = setup({ standalone: true });
    await sending.submitTurn('Reconcile');
    expect(liveTurns.getState()?.replacesFailedTurn).toBeUndefined();
  });

  it('the not-sent message goes again under its key, without the task, its failure kept to the controller', async () => {
    const notSent: NotSentMessage = { key: 'k7', text: 'Compare', files: [ledger], failure: 'Network down', message: user('pending:k7', 'Compare'), mode: 'plan' };
    const { sending, calls, show, provideTaskInput } = setup({ task: waitingTask, send: () => Promise.reject(new Error('Network down')) });
    show({ notSent });
    await expect(sending.retryNotSent()).resolves.toBeUndefined();
    expect(provideTaskInput).not.toHaveBeenCalled();
    expect(sentOf(calls)).toEqual([{ content: 'Compare', key: 'k7', files: [ledger], mode: 'plan', isRetry: true }]);
  });
});

describe("the composer's send", () => {
  it.each([
    { name: 'accepted', hand: (options: SendOptions) => options.onAccepted?.('r1') },
    { name: 'queued', hand: (options: SendOptions) => options.onQueued?.() },
  ])('settles once the turn is $name, while the run goes on', async ({ hand }) => {
    const { sending } = setup({
      send: (_content, options) => {
        hand(options);
        return never();
      },
    });
    await expect(sending.composerSend('Compare', [])).resolves.toBeUndefined();
  });

  it.each([
    { name: 'an unavailable agent returns the message', standalone: false, send: () => Promise.reject(new AgentTurnUnavailableError()), outcome: 'returned' },
    { name: 'standalone, unavailable', standalone: true, send: () => Promise.reject(new AgentTurnUnavailableError()), outcome: 'returned' },
    { name: 'project failure shows in the page, the composer is free', standalone: false, send: () => Promise.reject(new Error('Network down')), outcome: undefined },
    { name: 'standalone failure before the hand-over goes to the composer', standalone: true, send: () => Promise.reject(new Error('Network down')), outcome: 'throws' },
    {
      name: 'standalone failure after the hand-over',
      standalone: true,
      send: (_content: string, options: SendOptions) => {
        options.onAccepted?.('r1');
        return Promise.reject(new Error('Network down'));
      },
      outcome: undefined,
    },
  ])('$name', async ({ standalone, send, outcome }) => {
    const { sending } = setup({ standalone, send });
    const delivered = sending.composerSend('Compare', []);
    if (outcome === 'throws') await expect(delivered).rejects.toThrow('Network down');
    else await expect(delivered).resolves.toBe(outcome);
  });
});

it('Stop shows the reply so far whole and cancels the run', async () => {
  const { sending, liveTurns, cancel } = setup({ send: () => never() });
  void sending.submitTurn('Compare');
  liveTurns.applyPart({ type: 'turn-started', turnKey: 't1', chatId: 'c1', occurredAt: AT });
  liveTurns.applyPart({ type: 'text-delta', turnKey: 't1', delta: 'Three entries', occurredAt: AT });
  await sending.cancel();
  expect(cancel).toHaveBeenCalledTimes(1);
  liveTurns.applyPart({ type: 'text-delta', turnKey: 't1', delta: ' more', occurredAt: AT });
  const text = (liveTurns.getState()?.timeline ?? []).flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('');
  expect(text).toBe('Three entries');
});

function never(): Promise<void> {
  return new Promise(() => undefined);
}
