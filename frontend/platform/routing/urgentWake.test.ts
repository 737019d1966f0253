import { afterEach, describe, expect, it, vi } from 'vitest';
import { wakeUrgentlyAfter } from './urgentWake';

interface Posted {
  callback: () => void;
  options: { priority: string; delay: number; signal: AbortSignal };
}

/** A stand-in for the browser's task scheduler that keeps each posted task until the test runs it. */
function installScheduler(): Posted[] {
  const posted: Posted[] = [];
  vi.stubGlobal('scheduler', {
    postTask: (callback: () => void, options: Posted['options']) =>
      new Promise<void>((_resolve, reject) => {
        posted.push({ callback, options });
        // As the browser does: an aborted task's promise rejects with the abort's reason.
        options.signal.addEventListener('abort', () => reject(new DOMException('The task was aborted', 'AbortError')));
      }),
  });
  return posted;
}

afterEach(() => {
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('an urgent wake', () => {
  it.each([
    { name: 'a delay ahead', delay: 250, posted: 250 },
    { name: 'a time already past', delay: -40, posted: 0 },
  ])('is posted at the highest priority with its delay, for $name, and runs its callback when the task runs', ({ delay, posted: expected }) => {
    const posted = installScheduler();
    const callback = vi.fn();
    wakeUrgentlyAfter(delay, callback);
    expect(posted).toHaveLength(1);
    const [task] = posted;
    expect(task?.options).toMatchObject({ priority: 'user-blocking', delay: expected });
    expect(callback).not.toHaveBeenCalled();
    task?.callback();
    expect(callback).toHaveBeenCalledTimes(1);
  });

  it('aborts its task when cancelled, and the aborted task is no unhandled failure', async () => {
    const posted = installScheduler();
    const unhandled = vi.fn();
    process.on('unhandledRejection', unhandled);
    try {
      const cancel = wakeUrgentlyAfter(100, vi.fn());
      cancel();
      expect(posted[0]?.options.signal.aborted).toBe(true);
      await new Promise((resolve) => setTimeout(resolve, 0));
      expect(unhandled).not.toHaveBeenCalled();
    } finally {
      process.off('unhandledRejection', unhandled);
    }
  });

  it('falls back to a plain timer where the browser has no task scheduler', () => {
    vi.useFakeTimers();
    vi.stubGlobal('scheduler', undefined);
    const ran = vi.fn();
    const cancelled = vi.fn();
    wakeUrgentlyAfter(100, ran);
    wakeUrgentlyAfter(100, cancelled)();
    vi.advanceTimersByTime(99);
    expect(ran).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(ran).toHaveBeenCalledTimes(1);
    expect(cancelled).not.toHaveBeenCalled();
  });
});
