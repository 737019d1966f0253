import { afterEach, describe, expect, it, vi } from 'vitest';
import { createUnseenResultLoader, type UnseenResultView } from './unseenResultLoader';

afterEach(() => vi.useRealTimers());

const VIEW: UnseenResultView = { chatId: 'chat-1', runId: 'run-1', isActive: true, visible: true };

/** A loader whose loads land the transcript of the run they load, and whose server takes every acknowledgement. */
function loaderWorld() {
  const loadedResultKey = { current: null as string | null };
  const loads: string[] = [];
  const signals: AbortSignal[] = [];
  const loadResult = vi.fn((chatId: string, runId: string, signal: AbortSignal) => {
    loads.push(`${chatId}:${runId}`);
    signals.push(signal);
    loadedResultKey.current = `${chatId}:${runId}`;
    return Promise.resolve();
  });
  const acknowledgeResult = vi.fn(() => Promise.resolve(true));
  const loader = createUnseenResultLoader({ loadedResultKey, loadResult, acknowledgeResult });
  return { loader, loads, signals, loadedResultKey, acknowledgeResult };
}

describe('the unseen result loader', () => {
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
    createUnseenResultLoader({ loadedResultKey, loadResult, acknowledgeResult }).follow(VIEW);
    await vi.advanceTimersByTimeAsync(10_000);
    expect(calls).toEqual(['load 0', 'load 750', 'seen 750', 'seen 1500', 'seen 3000']);
    expect(loadResult).toHaveBeenCalledWith('chat-1', 'run-1', expect.any(AbortSignal));
  });

  it.each<[string, Partial<UnseenResultView>]>([
    ['an inactive view', { isActive: false }],
    ['a hidden page', { visible: false }],
    ['no chat', { chatId: null }],
    ['no unseen run', { runId: null }],
  ])('does nothing for %s', async (_, change) => {
    const { loader, loads, acknowledgeResult } = loaderWorld();
    loader.follow({ ...VIEW, ...change });
    await Promise.resolve();
    expect(loads).toEqual([]);
    expect(acknowledgeResult).not.toHaveBeenCalled();
  });

  it('loads and acknowledges a run once, however often the view reports it', async () => {
    const { loader, loads, acknowledgeResult } = loaderWorld();
    loader.follow(VIEW);
    loader.follow({ ...VIEW });
    await vi.waitFor(() => expect(acknowledgeResult).toHaveBeenCalledTimes(1));
    loader.follow({ ...VIEW });
    await Promise.resolve();
    expect(loads).toEqual(['chat-1:run-1']);
    expect(acknowledgeResult).toHaveBeenCalledTimes(1);
  });

  it('ends the loop of the previous run when the run changes or the view goes', async () => {
    const { loader, loads, signals } = loaderWorld();
    loader.follow(VIEW);
    loader.follow({ ...VIEW, runId: 'run-2' });
    expect(signals[0]?.aborted).toBe(true);
    await vi.waitFor(() => expect(loads).toEqual(['chat-1:run-1', 'chat-1:run-2']));
    loader.detach();
    expect(signals[1]?.aborted).toBe(true);
  });

  it('acknowledges again without a second load when the page comes back with the result already in', async () => {
    vi.useFakeTimers();
    const { loader, loads, acknowledgeResult } = loaderWorld();
    acknowledgeResult.mockResolvedValue(false);
    loader.follow(VIEW);
    await vi.advanceTimersByTimeAsync(0);
    expect(acknowledgeResult).toHaveBeenCalledTimes(1);
    loader.follow({ ...VIEW, visible: false });
    // The hidden page's back-off ends with the loop: nothing is acknowledged meanwhile.
    await vi.advanceTimersByTimeAsync(10_000);
    expect(acknowledgeResult).toHaveBeenCalledTimes(1);
    acknowledgeResult.mockResolvedValue(true);
    loader.follow(VIEW);
    await vi.advanceTimersByTimeAsync(0);
    expect(acknowledgeResult).toHaveBeenCalledTimes(2);
    expect(loads).toEqual(['chat-1:run-1']);
  });
});
