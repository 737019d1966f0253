// Idle periods under the test's control: the page's idle waits are kept until the test gives one.
import { vi } from 'vitest';

/** Stubs the idle callbacks; `idlePeriod` runs the oldest wait still kept. Undo with `vi.unstubAllGlobals()`. */
export function holdIdlePeriods() {
  let handles = 0;
  const waiting = new Map<number, { callback: IdleRequestCallback; timeout: number | undefined }>();
  vi.stubGlobal('requestIdleCallback', (callback: IdleRequestCallback, options?: IdleRequestOptions) => {
    handles += 1;
    waiting.set(handles, { callback, timeout: options?.timeout });
    return handles;
  });
  vi.stubGlobal('cancelIdleCallback', (handle: number) => waiting.delete(handle));
  const idlePeriod = () => {
    const [next] = waiting;
    if (next === undefined) throw new Error('No idle work waits');
    waiting.delete(next[0]);
    next[1].callback({ didTimeout: true, timeRemaining: () => 0 });
  };
  return { waiting, idlePeriod };
}
