import { afterEach, describe, expect, it, vi } from 'vitest';
import { isNetworkError, withTimeout } from './withTimeout';

afterEach(() => {
  vi.useRealTimers();
});

describe('withTimeout', () => {
  it('resolves with the result and aborts the inner signal afterwards', async () => {
    let inner: AbortSignal | undefined;
    const result = await withTimeout((signal) => {
      inner = signal;
      return Promise.resolve(7);
    }, 1000);
    expect(result).toBe(7);
    expect(inner?.aborted).toBe(true);
  });

  it('rejects with "Request timed out" when the limit passes, and cancels the operation', async () => {
    vi.useFakeTimers();
    let inner: AbortSignal | undefined;
    const running = withTimeout((signal) => {
      inner = signal;
      return new Promise<never>(() => undefined);
    }, 30_000);
    const settled = expect(running).rejects.toMatchObject({ name: 'TimeoutError', message: 'Request timed out' });
    await vi.advanceTimersByTimeAsync(29_999);
    expect(inner?.aborted).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    await settled;
    expect(inner?.aborted).toBe(true);
  });

  it("rejects with the caller's reason when the caller aborts, at once when already aborted", async () => {
    const caller = new AbortController();
    const running = withTimeout(() => new Promise<never>(() => undefined), 1000, caller.signal);
    caller.abort(new Error('left'));
    await expect(running).rejects.toThrow('left');

    const operation = vi.fn(() => Promise.resolve(1));
    await expect(withTimeout(operation, 1000, caller.signal)).rejects.toThrow('left');
    expect(operation).not.toHaveBeenCalled();
  });
});

describe('isNetworkError', () => {
  it.each([
    { name: 'a failed fetch', error: new TypeError('Failed to fetch'), network: true },
    { name: 'a network error', error: new TypeError('NetworkError when attempting to fetch resource.'), network: true },
    { name: 'a load failure, any case', error: new TypeError('Load failed'), network: true },
    { name: 'a time-out', error: new DOMException('Request timed out', 'TimeoutError'), network: true },
    { name: 'another TypeError', error: new TypeError('x is not a function'), network: false },
    { name: 'an abort', error: new DOMException('Request cancelled', 'AbortError'), network: false },
    { name: 'a plain error naming the network', error: new Error('network'), network: false },
  ])('$name: $network', ({ error, network }) => {
    expect(isNetworkError(error)).toBe(network);
  });
});
