import { act, renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { ApiRequestError, UNKNOWN_API_ERROR } from './apiErrors';
import { useAbortableLoad } from './useAbortableLoad';

/** A loader whose runs the test settles by hand, recording each run's key and signal. */
function scriptedLoader() {
  const runs: { key: string; signal: AbortSignal; resolve: (value: string) => void; reject: (error: unknown) => void }[] = [];
  const loaderFor = (key: string) => (signal: AbortSignal) =>
    new Promise<string>((resolve, reject) => {
      runs.push({ key, signal, resolve, reject });
    });
  return { runs, loaderFor };
}

describe('useAbortableLoad', () => {
  it('loads, and shows only the answer of the current key', async () => {
    const { runs, loaderFor } = scriptedLoader();
    const { result, rerender } = renderHook(({ key }) => useAbortableLoad(key, loaderFor(key)), { initialProps: { key: 'a' } });
    expect(result.current.state).toEqual({ status: 'loading' });

    rerender({ key: 'b' });
    expect(runs.map((run) => [run.key, run.signal.aborted])).toEqual([['a', true], ['b', false]]);
    await act(async () => {
      runs[0]!.resolve('late answer for a');
      runs[1]!.resolve('answer for b');
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'ready', data: 'answer for b' });
  });

  it('keeps the info of an ApiRequestError, and UNKNOWN for any other failure', async () => {
    const { runs, loaderFor } = scriptedLoader();
    const { result } = renderHook(() => useAbortableLoad('a', loaderFor('a')));
    await act(async () => {
      runs[0]!.reject(new ApiRequestError({ code: 'PROJECT_NOT_FOUND' }));
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'error', error: { code: 'PROJECT_NOT_FOUND' } });

    act(() => {
      result.current.retry();
    });
    expect(result.current.state).toEqual({ status: 'loading' });
    expect(runs[0]!.signal.aborted).toBe(true);
    await act(async () => {
      runs[1]!.reject(new TypeError('Failed to fetch'));
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'error', error: UNKNOWN_API_ERROR });
  });

  it('retries with the latest loader and aborts the run in flight', async () => {
    const { runs, loaderFor } = scriptedLoader();
    const { result, rerender } = renderHook(({ tag }) => useAbortableLoad('a', loaderFor(tag)), { initialProps: { tag: 'first' } });
    rerender({ tag: 'second' });
    expect(runs).toHaveLength(1);
    act(() => {
      result.current.retry();
    });
    expect(runs.map((run) => [run.key, run.signal.aborted])).toEqual([['first', true], ['second', false]]);
    await act(async () => {
      runs[0]!.resolve('stale');
      runs[1]!.resolve('fresh');
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'ready', data: 'fresh' });
  });

  it('loads nothing without a key, and aborts the run when the view goes', () => {
    const { runs, loaderFor } = scriptedLoader();
    const { rerender, unmount } = renderHook(({ key }: { key: string | null }) => useAbortableLoad(key, loaderFor(String(key))), {
      initialProps: { key: null as string | null },
    });
    expect(runs).toHaveLength(0);
    rerender({ key: 'a' });
    unmount();
    expect(runs.map((run) => run.signal.aborted)).toEqual([true]);
  });
});
