import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { withMinimumDuration } from './useBusyAction';

describe('withMinimumDuration', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  it.each([
    ['a quick success waits for the minimum', 10, true, 600],
    ['a quick failure waits for the minimum too', 10, false, 600],
    ['a slow success is not held longer', 900, true, 900],
  ])('%s', async (_name, workMs, succeeds, settlesAtMs) => {
    const work = new Promise<string>((resolve, reject) =>
      setTimeout(() => (succeeds ? resolve('read') : reject(new Error('locked'))), workMs),
    );
    const outcome = withMinimumDuration(work, 600).then(
      (value) => ({ value, at: Date.now() }),
      (error: unknown) => ({ error: (error as Error).message, at: Date.now() }),
    );
    const start = Date.now();
    await vi.advanceTimersByTimeAsync(1000);
    const settled = await outcome;
    expect(settled.at - start).toBe(settlesAtMs);
    expect(settled).toMatchObject(succeeds ? { value: 'read' } : { error: 'locked' });
  });
});
