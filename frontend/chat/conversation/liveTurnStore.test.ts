import { describe, expect, it } from 'vitest';
import type { RunSettledOutcome } from '../controller/AgentRunController';
import type { StreamPart } from '../runs/streamParts';
import type { LiveTurn } from '../turns/liveTurn';
import { startWorkTrace } from '../turns/workTrace';
import { conversationMode } from './conversationMode';
import { createLiveTurnStore } from './liveTurnStore';

/** The mode of the view the row names. */
const modeOf = (standalone: boolean) => conversationMode(standalone ? 'standalone' : 'project');

const AT = '2026-03-01T10:00:01.000Z';

function optimistic(chatId: string | null = 'c1'): LiveTurn {
  return { userText: 'Compare', chatId, workTrace: startWorkTrace(AT), timeline: [] };
}

const started = (turnKey: string, chatId = 'c1'): StreamPart => ({ type: 'turn-started', turnKey, chatId, occurredAt: AT });
const delta = (turnKey: string, delta: string): StreamPart => ({ type: 'text-delta', turnKey, delta, occurredAt: AT });
const completed = (turnKey: string): StreamPart => ({ type: 'turn-completed', turnKey, occurredAt: AT });
const toolStarted = (turnKey: string): StreamPart => ({ type: 'tool-started', turnKey, toolCallId: 'call-1', toolName: 'read_ledger', label: 'Reading the ledger', occurredAt: AT });

const failed: RunSettledOutcome = { status: 'failed', message: 'The agent stopped' };
const cancelled: RunSettledOutcome = { status: 'cancelled', message: '', hasExternalEffects: true };

function replyText(turn: LiveTurn | null): string {
  return (turn?.timeline ?? []).flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('');
}

describe('the live turn store', () => {
  it('tells its readers once per change, and not for a part that changes nothing', () => {
    const store = createLiveTurnStore({ mode: modeOf(false) });
    let told = 0;
    const stop = store.subscribe(() => (told += 1));
    store.set(optimistic());
    store.applyPart(started('t1'));
    store.applyPart(delta('t1', 'Three'));
    const before = store.getState();
    store.applyPart(delta('t2', 'another turn'));
    expect(store.getState()).toBe(before);
    expect(told).toBe(3);
    stop();
    store.applyPart(delta('t1', ' entries'));
    expect(told).toBe(3);
    expect(replyText(store.getState())).toBe('Three entries');
  });

  it.each([
    { name: 'project: the turn names the chat its run started in and keeps the user text', standalone: false, chatId: 'c2', userText: 'Compare' },
    { name: 'standalone: the turn carries on without naming a chat', standalone: true, chatId: null, userText: 'Compare' },
  ])('$name', ({ standalone, chatId, userText }) => {
    const store = createLiveTurnStore({ mode: modeOf(standalone) });
    store.set(optimistic(null));
    store.applyPart(started('t1', 'c2'));
    expect(store.getState()).toMatchObject({ turnKey: 't1', chatId, userText });
  });

  it.each([
    { name: 'project: a completed turn stays until its result is read', standalone: false },
    { name: 'standalone: a completed turn stays until its result is read', standalone: true },
  ])('$name', ({ standalone }) => {
    const store = createLiveTurnStore({ mode: modeOf(standalone) });
    store.set(optimistic());
    store.applyPart(started('t1'));
    store.applyPart(completed('t1'));
    expect(store.getState()?.workTrace.status).toBe('completed');
  });

  describe('a send that does not become a run', () => {
    it.each([
      { name: 'a queued or refused send drops its own optimistic turn', sameTrace: true, streamed: false, left: false },
      { name: 'a turn of another send stays', sameTrace: false, streamed: false, left: true },
      { name: 'a turn the run already reached stays', sameTrace: true, streamed: true, left: true },
    ])('$name', ({ sameTrace, streamed, left }) => {
      const store = createLiveTurnStore({ mode: modeOf(false) });
      const turn = optimistic();
      store.set(turn);
      if (streamed) store.applyPart(started('t1'));
      store.dropOptimistic(sameTrace ? turn.workTrace : startWorkTrace(AT));
      expect(store.getState() !== null).toBe(left);
    });

    it('a failed send shows its failure on the optimistic turn, under the send\'s key', () => {
      const store = createLiveTurnStore({ mode: modeOf(false) });
      store.set(optimistic());
      store.fail('The agent turn could not be completed', 'k1');
      expect(store.getState()).toMatchObject({ turnKey: 'k1', failure: 'The agent turn could not be completed', userText: 'Compare' });
      expect(store.getState()?.workTrace.status).toBe('failed');
    });

    it('a new thread takes over the turn opened for its send only', () => {
      const store = createLiveTurnStore({ mode: modeOf(false) });
      const turn = optimistic(null);
      store.set(turn);
      store.moveToChat(startWorkTrace(AT), 'c9');
      expect(store.getState()?.chatId).toBeNull();
      store.moveToChat(turn.workTrace, 'c9');
      expect(store.getState()?.chatId).toBe('c9');
    });
  });

  it('after Stop, text that still arrives is not added', () => {
    const store = createLiveTurnStore({ mode: modeOf(false) });
    store.set(optimistic());
    store.applyPart(started('t1'));
    store.applyPart(delta('t1', 'Three'));
    store.freeze();
    store.applyPart(delta('t1', ' entries'));
    expect(replyText(store.getState())).toBe('Three');
  });

  describe('the end of a run', () => {
    it.each([
      {
        name: 'cancelled: the chat\'s turn shows stopped, with its external effects',
        standalone: false,
        turnChat: 'c1',
        outcome: cancelled,
        expected: { stopped: true, hasExternalEffects: true, userText: 'Compare', status: 'stopped' },
      },
      {
        name: 'cancelled with a turn of another chat shown: a stopped turn of the settled chat',
        standalone: false,
        turnChat: 'c2',
        outcome: cancelled,
        expected: { stopped: true, chatId: 'c1', userText: '', status: 'stopped' },
      },
      {
        name: 'failed after a reply showed (project): the turn waits for the stored transcript',
        standalone: false,
        turnChat: 'c1',
        outcome: failed,
        reply: true,
        expected: { awaitingTranscript: true, failure: 'The agent stopped', status: 'failed' },
      },
      {
        name: 'failed before any reply (project): the turn is left as it is',
        standalone: false,
        turnChat: 'c1',
        outcome: failed,
        expected: { userText: 'Compare', status: 'running' },
      },
      {
        name: 'failed after a reply showed (standalone): the turn keeps its reply, failed, and waits for the stored transcript',
        standalone: true,
        turnChat: null,
        outcome: failed,
        reply: true,
        expected: { awaitingTranscript: true, failure: 'The agent stopped', userText: 'Compare', status: 'failed' },
      },
      {
        name: 'failed before any reply (standalone): the turn is left as it is',
        standalone: true,
        turnChat: null,
        outcome: failed,
        expected: { userText: 'Compare', status: 'running' },
      },
    ])('$name', ({ standalone, turnChat, outcome, reply, expected }) => {
      const store = createLiveTurnStore({ mode: modeOf(standalone) });
      store.set(optimistic(turnChat));
      store.applyPart(started('t1', turnChat ?? undefined));
      if (reply) store.applyPart(delta('t1', 'Three'));
      const { status, ...fields } = expected;
      const settled = store.settle('c1', outcome);
      expect(settled).toBe(store.getState());
      expect(settled).toMatchObject(fields);
      expect(settled?.workTrace.status).toBe(status);
    });

    it.each([
      { name: 'the settled turn goes once its result is read', outcome: undefined, newer: false, left: false },
      { name: 'a failed run\'s turn goes too', outcome: failed, newer: false, left: false },
      { name: 'a stopped turn stays', outcome: cancelled, newer: false, left: true },
      { name: 'a newer turn started meanwhile stays', outcome: undefined, newer: true, left: true },
    ])('$name', ({ outcome, newer, left }) => {
      const store = createLiveTurnStore({ mode: modeOf(true) });
      store.set(optimistic());
      store.applyPart(started('t1'));
      const settled = store.settle('c1', outcome);
      if (newer) store.applyPart(started('t2'));
      store.releaseAfterResult(settled, outcome);
      expect(store.getState() !== null).toBe(left);
    });

    it('a turn waiting for its transcript stays while the result is read, and goes when the reply is stored or its chat is left', () => {
      const store = createLiveTurnStore({ mode: modeOf(false) });
      store.set(optimistic());
      store.applyPart(started('t1'));
      store.applyPart(delta('t1', 'Three'));
      const settled = store.settle('c1', failed);
      store.releaseAfterResult(settled, failed);
      expect(store.getState()).toBe(settled);
      store.releaseAwaited('c1', false);
      expect(store.getState()).toBe(settled);
      store.releaseAwaited('c1', true);
      expect(store.getState()).toBeNull();

      store.set(settled);
      store.releaseAwaited('c2', false);
      expect(store.getState()).toBeNull();
    });

    it('the standalone view\'s failed turn, which names no chat, stays while the result is read and goes once the reply is stored', () => {
      const store = createLiveTurnStore({ mode: modeOf(true) });
      store.set({ userText: 'Compare', workTrace: startWorkTrace(AT), timeline: [] });
      store.applyPart(started('t1'));
      store.applyPart(delta('t1', 'Three'));
      store.applyPart({ type: 'turn-failed', turnKey: 't1', message: 'The ledger service timed out', occurredAt: AT });
      const settled = store.settle('c1', failed);
      // The reason the run reported stays the turn's own.
      expect(settled).toMatchObject({ awaitingTranscript: true, failure: 'The ledger service timed out' });
      expect(replyText(settled)).toBe('Three');
      store.releaseAfterResult(settled, failed);
      store.releaseAwaited('c1', false);
      expect(store.getState()).toBe(settled);
      store.releaseAwaited('c1', true);
      expect(store.getState()).toBeNull();
    });
  });
});

describe('what the view reads of the live turn', () => {
  // Each step runs after the ones before it on one store; `frame` says whether the frame's readers
  // are told, and the record of the reply follows every part.
  const steps: { name: string; step: (store: ReturnType<typeof createLiveTurnStore>) => void; frame: boolean }[] = [
    { name: 'a send opens its turn', step: (store) => store.set(optimistic()), frame: true },
    { name: 'the run starts it', step: (store) => store.applyPart(started('t1')), frame: false },
    { name: 'a tool step shows in the work trace', step: (store) => store.applyPart(toolStarted('t1')), frame: true },
    // The transcript merge drops a stored copy of the reply only once the live turn has words.
    { name: 'the first words of the reply', step: (store) => store.applyPart(delta('t1', 'Three')), frame: true },
    { name: 'more words', step: (store) => store.applyPart(delta('t1', ' entries')), frame: false },
    { name: 'still more words', step: (store) => store.applyPart(delta('t1', ' differ')), frame: false },
    { name: 'the user stops it', step: (store) => store.freeze(), frame: false },
    { name: 'a failed run awaits the transcript', step: (store) => void store.settle('c1', failed), frame: true },
    { name: 'the turn goes', step: (store) => store.set(null), frame: true },
  ];

  it('tells the frame\'s readers only when the turn\'s place among the messages changes', () => {
    const store = createLiveTurnStore({ mode: modeOf(false) });
    let current = '';
    const frameTold: string[] = [];
    const stopFrame = store.frame.subscribe(() => frameTold.push(current));
    const records: (string | null)[] = [];
    const stopRecord = store.assistantMessage.subscribe(() => records.push(store.assistantMessage.getState()?.id ?? null));
    for (const { name, step } of steps) {
      current = name;
      step(store);
    }
    stopFrame();
    stopRecord();
    expect(frameTold).toEqual(steps.filter((entry) => entry.frame).map((entry) => entry.name));
    // The record of the reply changed with every step that changed the turn.
    expect(records).toEqual([...Array.from({ length: steps.length - 1 }, () => '__agent-turn-live__'), null]);
  });

  it('answers the frame of the turn as the list last needed it, and the reply as it is now', () => {
    const store = createLiveTurnStore({ mode: modeOf(false) });
    store.set(optimistic());
    store.applyPart(started('t1'));
    store.applyPart(delta('t1', 'Three'));
    const frame = store.frame.getState();
    store.applyPart(delta('t1', ' entries'));
    expect(store.frame.getState()).toBe(frame);
    expect(replyText(store.frame.getState())).toBe('Three');
    const record = store.assistantMessage.getState();
    expect(record?.timeline?.flatMap((item) => (item.type === 'text' ? [item.text] : [])).join('')).toBe('Three entries');
    expect(store.assistantMessage.getState()).toBe(record);
  });
});
