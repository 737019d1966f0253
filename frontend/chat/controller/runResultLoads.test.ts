import { describe, expect, it, vi } from 'vitest';
import type { ResultRefreshRecovery } from './resultRefreshRecovery';
import { RunResultLoads, type RunSettledHandler } from './runResultLoads';

/** A recovery that runs the operation once and hands back how it ended, held until `finish`. */
function heldRecovery() {
  const calls: { key: string; isRetryable?: (error: unknown) => boolean; finish: (error?: Error) => void }[] = [];
  const recover: ResultRefreshRecovery['recover'] = (key, operation, _signal, isRetryable) =>
    new Promise<void>((resolve, reject) => {
      calls.push({ key, isRetryable, finish: (error) => (error === undefined ? resolve() : reject(error)) });
      void operation(new AbortController().signal);
    });
  return { recover, calls };
}

function loads(onRunSettled: RunSettledHandler = vi.fn()) {
  const recovery = heldRecovery();
  return { results: new RunResultLoads(recovery.recover, () => onRunSettled), calls: recovery.calls };
}

describe("a completed run's result", () => {
  it.each([
    { name: 'is no longer owed once loaded', failure: undefined, owed: false },
    { name: 'stays owed when the network failed', failure: new TypeError('Failed to fetch'), owed: true },
    { name: 'stays owed when the load timed out', failure: new DOMException('Timed out', 'TimeoutError'), owed: true },
    { name: 'is no longer owed when the load failed otherwise', failure: new Error('Not found'), owed: false },
  ])('$name', async ({ failure, owed }) => {
    const { results, calls } = loads();
    const loading = results.load('chat-1', 'run-1');
    expect(results.pending()).toEqual({ chatId: 'chat-1', runId: 'run-1' });
    calls[0]?.finish(failure);
    await loading;
    expect(results.pending()).toEqual(owed ? { chatId: 'chat-1', runId: 'run-1' } : null);
  });

  it('stays owed when an earlier load ends after it started', async () => {
    const { results, calls } = loads();
    const earlier = results.load('chat-1', 'run-1');
    const later = results.load('chat-1', 'run-2');
    calls[0]?.finish();
    await earlier;
    expect(results.pending()).toEqual({ chatId: 'chat-1', runId: 'run-2' });
    calls[1]?.finish();
    await later;
    expect(results.pending()).toBeNull();
  });
});

describe("a failed or stopped run's result", () => {
  it('is loaded with its outcome and leaves the owed result as it was', async () => {
    const onRunSettled = vi.fn<RunSettledHandler>();
    const { results, calls } = loads(onRunSettled);
    const owed = results.load('chat-1', 'run-1');
    const failed = results.load('chat-1', 'run-2', { status: 'failed', message: 'The model is unavailable.' });
    calls[1]?.finish(new Error('Not found'));
    await failed;
    expect(results.pending()).toEqual({ chatId: 'chat-1', runId: 'run-1' });
    expect(onRunSettled).toHaveBeenLastCalledWith('chat-1', 'run-2', { status: 'failed', message: 'The model is unavailable.' }, expect.any(AbortSignal));
    expect(calls.map((call) => call.key)).toEqual(['run-1', 'run-2']);
    calls[0]?.finish();
    await owed;
  });
});

it('repeats a result load only while the server is busy or failing', async () => {
  const { results, calls } = loads();
  const loading = results.load('chat-1', 'run-1');
  const isRetryable = calls[0]?.isRetryable;
  expect([503, 429, 404].map((status) => isRetryable?.(Object.assign(new Error('Refused'), { status })))).toEqual([true, true, false]);
  calls[0]?.finish();
  await loading;
});
