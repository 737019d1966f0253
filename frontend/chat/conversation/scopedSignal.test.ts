import { afterEach, describe, expect, it, vi } from 'vitest';
import { retryUntilDone } from './retryUntilDone';
import { scopedSignal } from './scopedSignal';

afterEach(() => {
  vi.useRealTimers();
});

describe('a scoped signal', () => {
  it.each([
    { name: 'a source aborts', act: (source: AbortController) => source.abort() },
    { name: 'its time runs out', act: () => vi.advanceTimersByTime(15_000) },
  ])('aborts when $name', ({ act }) => {
    vi.useFakeTimers();
    const source = new AbortController();
    const { signal } = scopedSignal([source.signal, undefined], 15_000);
    act(source);
    expect(signal.aborted).toBe(true);
  });

  it('is aborted at once when a source already is', () => {
    expect(scopedSignal([AbortSignal.abort()]).signal.aborted).toBe(true);
  });

  it('leaves no listener on a long-lived source and no timer once released', () => {
    vi.useFakeTimers();
    const chat = new AbortController();
    const added = vi.spyOn(chat.signal, 'addEventListener');
    const removed = vi.spyOn(chat.signal, 'removeEventListener');
    const loads = Array.from({ length: 20 }, () => {
      const load = scopedSignal([chat.signal], 15_000);
      load.release();
      return load;
    });
    expect(removed.mock.calls.map(([, listener]) => listener)).toEqual(added.mock.calls.map(([, listener]) => listener));
    expect(vi.getTimerCount()).toBe(0);
    chat.abort();
    vi.advanceTimersByTime(15_000);
    expect(loads.some((load) => load.signal.aborted)).toBe(false);
  });
});

describe('retrying until done', () => {
  it('tries again after the pause until the task succeeds', async () => {
    vi.useFakeTimers();
    const task = vi.fn<(signal: AbortSignal) => Promise<void>>().mockRejectedValueOnce(new Error('offline')).mockResolvedValueOnce(undefined);
    const done = retryUntilDone(task, 1_500, new AbortController().signal);
    await vi.advanceTimersByTimeAsync(1_499);
    expect(task).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    await done;
    expect(task).toHaveBeenCalledTimes(2);
  });

  it('stops at an abort during the pause, leaving no timer behind', async () => {
    vi.useFakeTimers();
    const view = new AbortController();
    const task = vi.fn<(signal: AbortSignal) => Promise<void>>().mockRejectedValue(new Error('offline'));
    const done = retryUntilDone(task, 1_500, view.signal);
    await vi.advanceTimersByTimeAsync(0);
    view.abort();
    await done;
    expect(vi.getTimerCount()).toBe(0);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(task).toHaveBeenCalledTimes(1);
  });
});
