import { afterEach, describe, expect, it, vi } from 'vitest';
import { deferred } from '../../../testing/deferred';
import { createAccessDialogSession } from './accessDialogSession';

afterEach(() => {
  vi.useRealTimers();
});

/** Lets every settled promise run its reactions. */
async function flush(): Promise<void> {
  for (let turn = 0; turn < 10; turn += 1) await Promise.resolve();
}

describe('the sharing dialog session', () => {
  it('takes one write at a time and voids its signal when it ends', () => {
    const session = createAccessDialogSession(200);
    expect(session.takeWrite()).toBe(true);
    expect(session.takeWrite()).toBe(false);
    const signal = session.signal();
    session.end();
    expect(signal.aborted).toBe(true);
    session.releaseWrite();
    expect(session.takeWrite()).toBe(true);
    session.begin();
    expect(session.signal().aborted).toBe(false);
  });

  it('runs the search once typing paused, and not after typing again, a stop or the end', () => {
    vi.useFakeTimers();
    const session = createAccessDialogSession(200);
    const searched: string[] = [];
    session.typed(() => searched.push('a'));
    vi.advanceTimersByTime(150);
    session.typed(() => searched.push('ad'));
    vi.advanceTimersByTime(150);
    expect(searched).toEqual([]);
    vi.advanceTimersByTime(50);
    expect(searched).toEqual(['ad']);
    for (const drop of [() => session.stopTyping(), () => session.end()]) {
      session.typed(() => searched.push('late'));
      drop();
      vi.advanceTimersByTime(200);
    }
    expect(searched).toEqual(['ad']);
  });

  it.each([
    { name: 'tells the failure of the newest refresh', drop: null, told: 1 },
    { name: 'drops a refresh that a write overtook', drop: 'dropRefresh', told: 0 },
    { name: 'drops a refresh when the session ends', drop: 'end', told: 0 },
  ] as const)('$name', async ({ drop, told }) => {
    const session = createAccessDialogSession(200);
    const reload = deferred<undefined>();
    const failed = vi.fn();
    session.refresh(() => reload.promise, failed);
    if (drop !== null) session[drop]();
    reload.reject(new Error('offline'));
    await flush();
    expect(failed).toHaveBeenCalledTimes(told);
  });
});
