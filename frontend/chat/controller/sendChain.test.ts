import { afterEach, describe, expect, it, vi } from 'vitest';
import { SendChain, waitUntil } from './sendChain';

/** A send that logs its start and runs until `end` (or lets the next one go with `release`). */
function heldSend(log: string[], name: string) {
  let end: (error?: Error) => void = () => undefined;
  let release: () => void = () => undefined;
  const ended = new Promise<void>((resolve, reject) => {
    end = (error) => (error ? reject(error) : resolve());
  });
  let markStarted: () => void = () => undefined;
  const started = new Promise<void>((resolve) => {
    markStarted = resolve;
  });
  const send = (releaseNext: () => void) => {
    release = releaseNext;
    log.push(`${name} started`);
    markStarted();
    return ended;
  };
  return { send, started, end: (error?: Error) => end(error), release: () => release() };
}

/** Two sends made one after the other, both held. */
function twoSends() {
  const chain = new SendChain();
  const log: string[] = [];
  const first = heldSend(log, 'first');
  const second = heldSend(log, 'second');
  return { chain, log, first, second, firstRun: chain.run(first.send), secondRun: chain.run(second.send) };
}

/** Lets every settled promise's continuations run. */
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

afterEach(() => {
  vi.useRealTimers();
});

describe('the send chain', () => {
  it('runs sends one at a time in the order they were made, and counts those waiting', async () => {
    const chain = new SendChain();
    const log: string[] = [];
    const [first, second, third] = ['first', 'second', 'third'].map((name) => heldSend(log, name));
    const runs = [first, second, third].map((held) => chain.run(held!.send));
    await first!.started;
    await settle();
    expect(log).toEqual(['first started']);
    expect(chain.waiting).toBe(3);
    first!.end();
    await second!.started;
    await settle();
    expect(log).toEqual(['first started', 'second started']);
    second!.end();
    third!.end();
    await Promise.all(runs);
    expect(log).toEqual(['first started', 'second started', 'third started']);
    expect(chain.waiting).toBe(0);
  });

  it('starts the next send once the running one lets it go, before the running one ends', async () => {
    const { chain, first, second, firstRun, secondRun } = twoSends();
    await first.started;
    first.release();
    await second.started;
    expect(chain.waiting).toBe(2);
    second.end();
    await secondRun;
    first.end();
    await firstRun;
    expect(chain.waiting).toBe(0);
  });

  it('starts the next send after a failed one, and hands the failure to its caller', async () => {
    const { log, first, second, firstRun, secondRun } = twoSends();
    first.end(new Error('The chat could not be opened.'));
    await expect(firstRun).rejects.toThrow('The chat could not be opened.');
    await second.started;
    second.end();
    await secondRun;
    expect(log).toEqual(['first started', 'second started']);
  });
});

describe('waiting for a condition', () => {
  it.each([
    { name: 'settles at once when the condition holds', holdsAfterMs: 0, settledAtMs: 0 },
    { name: 'settles at the first check after the condition holds', holdsAfterMs: 250, settledAtMs: 300 },
    { name: 'gives up at the limit when the condition never holds', holdsAfterMs: Number.POSITIVE_INFINITY, settledAtMs: 1000 },
  ])('$name', async ({ holdsAfterMs, settledAtMs }) => {
    vi.useFakeTimers();
    const start = Date.now();
    let settledAt: number | null = null;
    void waitUntil(() => Date.now() - start >= holdsAfterMs, 1000, 100).then(() => {
      settledAt = Date.now() - start;
    });
    await vi.advanceTimersByTimeAsync(2000);
    expect(settledAt).toBe(settledAtMs);
  });
});
