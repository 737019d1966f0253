import { renderHook } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { useUnseenResultLoader, type UnseenResultLoaderOptions } from './useUnseenResultLoader';

afterEach(() => vi.useRealTimers());

describe('useUnseenResultLoader', () => {
  it('loads until the transcript of the run is in, then acknowledges until the server takes it, waiting 750 then 1,500 ms', async () => {
    vi.useFakeTimers();
    const loadedResultKey = { current: null as string | null };
    const calls: string[] = [];
    const started = Date.now();
    const loadResult = vi.fn(() => {
      calls.push(`load ${Date.now() - started}`);
      if (calls.length === 2) loadedResultKey.current = 'chat-1:run-1';
      return calls.length === 1 ? Promise.reject(new Error('busy')) : Promise.resolve();
    });
    let acknowledgements = 0;
    const acknowledgeResult = vi.fn(() => {
      calls.push(`seen ${Date.now() - started}`);
      acknowledgements += 1;
      return Promise.resolve(acknowledgements === 3);
    });
    const options: UnseenResultLoaderOptions = { chatId: 'chat-1', runId: 'run-1', isActive: true, loadedResultKey, loadResult, acknowledgeResult };
    renderHook(() => useUnseenResultLoader(options));
    await vi.advanceTimersByTimeAsync(10_000);
    expect(calls).toEqual(['load 0', 'load 750', 'seen 750', 'seen 1500', 'seen 3000']);
  });

  it('does nothing for an inactive view', async () => {
    const loadResult = vi.fn(() => Promise.resolve());
    renderHook(() =>
      useUnseenResultLoader({ chatId: 'chat-1', runId: 'run-1', isActive: false, loadedResultKey: { current: null }, loadResult, acknowledgeResult: vi.fn() }),
    );
    await Promise.resolve();
    expect(loadResult).not.toHaveBeenCalled();
  });
});
