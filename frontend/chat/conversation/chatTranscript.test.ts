import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import { readTranscript, runTranscriptLoad, TRANSCRIPT_NOT_FOUND, TranscriptLoadError } from './chatTranscript';

const MESSAGE = { id: 'm1', role: 'user', content: 'Hello', createdAt: '2026-03-01T10:00:00.000Z' };

interface Outcome {
  loaded: ChatMessage[] | null;
  notFound: boolean;
  failures: number;
  attempts: number;
  waits: number[];
}

/** Runs a load whose attempts answer the given results in turn (an Error is thrown). */
async function load(results: readonly (unknown[] | Error | 'not-found')[], options: { retries?: boolean; isCurrent?: () => boolean } = {}): Promise<Outcome> {
  const outcome: Outcome = { loaded: null, notFound: false, failures: 0, attempts: 0, waits: [] };
  await runTranscriptLoad({
    attempt: () => {
      const result = results[Math.min(outcome.attempts, results.length - 1)];
      outcome.attempts += 1;
      if (result instanceof Error) return Promise.reject(result);
      if (result === 'not-found') return Promise.resolve(TRANSCRIPT_NOT_FOUND);
      return Promise.resolve(readTranscript(result));
    },
    signal: new AbortController().signal,
    isCurrent: options.isCurrent ?? (() => true),
    retries: options.retries ?? true,
    onLoaded: (messages) => {
      outcome.loaded = messages;
    },
    onNotFound: () => {
      outcome.notFound = true;
    },
    onFailed: () => {
      outcome.failures += 1;
    },
    wait: (milliseconds) => {
      outcome.waits.push(milliseconds);
      return Promise.resolve();
    },
  });
  return outcome;
}

const refused = (status: number) => new TranscriptLoadError(`messages request failed: ${String(status)}`, status);

describe('loading a transcript', () => {
  it.each([
    { name: '400 is final', status: 400, attempts: 1 },
    { name: '401 is final', status: 401, attempts: 1 },
    { name: '403 is final', status: 403, attempts: 1 },
    { name: '408 is tried again six times', status: 408, attempts: 7 },
    { name: '429 is tried again six times', status: 429, attempts: 7 },
    { name: '500 is tried again six times', status: 500, attempts: 7 },
  ])('$name', async ({ status, attempts }) => {
    const outcome = await load([refused(status)]);
    expect(outcome.attempts).toBe(attempts);
    expect(outcome.failures).toBe(attempts);
    expect(outcome.waits).toEqual([1_000, 2_000, 4_000, 8_000, 16_000, 32_000].slice(0, attempts - 1));
    expect(outcome.loaded).toBeNull();
  });

  it('shows the transcript once a later attempt succeeds', async () => {
    const outcome = await load([refused(500), refused(429), [MESSAGE]]);
    expect(outcome.loaded?.map((message) => message.id)).toEqual(['m1']);
    expect(outcome.waits).toEqual([1_000, 2_000]);
  });

  it('tells a missing chat apart and does not try again', async () => {
    const outcome = await load(['not-found']);
    expect(outcome).toMatchObject({ notFound: true, failures: 0, attempts: 1 });
  });

  it('does not try again when the view reads once', async () => {
    const outcome = await load([refused(500)], { retries: false });
    expect(outcome).toMatchObject({ attempts: 1, failures: 1, waits: [] });
  });

  it('drops the load when the chat changed during a wait', async () => {
    let current = true;
    const outcome = await load([refused(500), [MESSAGE]], {
      isCurrent: () => {
        const was = current;
        current = false;
        return was;
      },
    });
    expect(outcome.attempts).toBe(1);
    expect(outcome.loaded).toBeNull();
  });

  it.each([
    { name: 'an answer that is not a list', value: { messages: [] }, text: 'invalid messages response' },
    { name: 'an item that is not an object', value: [MESSAGE, 'hello'], text: 'invalid message' },
    { name: 'a role the conversation does not have', value: [{ ...MESSAGE, role: 'system' }], text: 'invalid canonical message role' },
  ])('refuses $name', ({ value, text }) => {
    expect(() => readTranscript(value)).toThrow(text);
  });

  it('keeps the readable messages of a well-formed answer', () => {
    expect(readTranscript([MESSAGE, { ...MESSAGE, id: 'm2', role: 'assistant', content: 'Hi' }]).map((message) => message.role)).toEqual(['user', 'assistant']);
  });
});
