import { afterEach, describe, expect, it } from 'vitest';
import { addPendingJournalEntry, settleJournalEntry } from '../runs/sendJournal';
import { SendAttempts, attemptRequestFields, type AttemptContext, type AttemptTurn } from './sendAttempts';

const CONTEXT: AttemptContext = { modelId: 'model-a' };

function attempts() {
  let next = 0;
  return new SendAttempts({ entryForFile: () => undefined }, () => `key-${String((next += 1))}`);
}

function turn(fields: Partial<AttemptTurn> = {}): AttemptTurn {
  return { chatId: 'chat-1', text: 'Reconcile March', messageContent: 'Reconcile March', files: [], options: {}, annotations: null, ...fields };
}

type Step = (memory: SendAttempts) => void;
const settled =
  (status: 'failed' | 'cancelled', chatId = 'chat-1'): Step =>
  (memory) =>
    memory.runEnded(chatId, status, 'run-1');

afterEach(() => {
  sessionStorage.clear();
});

describe('the key of a send that follows another', () => {
  it.each([
    { name: 'the same turn while the last outcome is unknown', between: [] as Step[], second: turn(), key: 'key-1', retryOf: undefined },
    { name: 'the same turn after its run was cancelled', between: [settled('cancelled')], second: turn(), key: 'key-2', retryOf: undefined },
    { name: 'the same turn after its run failed', between: [settled('failed')], second: turn(), key: 'key-2', retryOf: 'run-1' },
    { name: 'another text after a failed run', between: [settled('failed')], second: turn({ text: 'Other', messageContent: 'Other' }), key: 'key-2', retryOf: undefined },
    { name: 'the same turn in another chat', between: [], second: turn({ chatId: 'chat-2' }), key: 'key-2', retryOf: undefined },
    { name: 'the same turn in another mode', between: [], second: turn({ options: { mode: 'plan' } }), key: 'key-2', retryOf: undefined },
    { name: 'a run of another chat ending', between: [settled('failed', 'chat-2')], second: turn(), key: 'key-1', retryOf: undefined },
    { name: 'the same turn after the server queued the last', between: [(memory: SendAttempts) => memory.forget()], second: turn(), key: 'key-2', retryOf: undefined },
  ])('$name goes under $key', ({ between, second, key, retryOf }) => {
    const memory = attempts();
    memory.attemptFor(turn(), CONTEXT);
    for (const step of between) step(memory);
    const next = memory.attemptFor(second, CONTEXT);
    expect(next.key).toBe(key);
    expect(next.retryOfRunId).toBe(retryOf);
  });

  it('is a new key with another model, even for the same text', () => {
    const memory = attempts();
    memory.attemptFor(turn(), CONTEXT);
    expect(memory.attemptFor(turn(), { modelId: 'model-b' }).key).toBe('key-2');
  });
});

describe('a key the journal knows', () => {
  it.each([
    { name: 'a given key still pending is used', seed: { key: 'given', pending: true }, options: { key: 'given' }, key: 'given' },
    { name: 'a given key the journal never saw is used', seed: null, options: { key: 'given' }, key: 'given' },
    { name: 'a given key already settled is replaced', seed: { key: 'given', pending: false }, options: { key: 'given' }, key: 'key-1' },
    { name: 'a retry of a pending message resumes its entry', seed: { key: 'stored', pending: true }, options: { isRetry: true }, key: 'stored' },
    { name: 'a retry of a settled message starts anew', seed: { key: 'stored', pending: false }, options: { isRetry: true }, key: 'key-1' },
  ])('$name', ({ seed, options, key }) => {
    if (seed) {
      addPendingJournalEntry('chat-1', seed.key, JSON.stringify({ content: 'Reconcile March', uploadIds: ['up-1'], effort: 'high' }));
      if (!seed.pending) settleJournalEntry('chat-1', seed.key);
    }
    expect(attempts().attemptFor(turn({ options }), CONTEXT).key).toBe(key);
  });

  it('sends a resumed entry with the fields it was stored with', () => {
    addPendingJournalEntry('chat-1', 'stored', JSON.stringify({ content: 'Reconcile March', uploadIds: ['up-1'], effort: 'high' }));
    const attempt = attempts().attemptFor(turn({ options: { isRetry: true } }), CONTEXT);
    expect(attempt.uploadIds).toEqual(['up-1']);
    expect(attemptRequestFields('Reconcile March', attempt, {}, 'low')).toMatchObject({ content: 'Reconcile March', uploadIds: ['up-1'], effort: 'high' });
  });
});
