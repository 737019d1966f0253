import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { deferred, type Deferred } from '../../testing/deferred';
import { useSingleFlightWrite } from './useSingleFlightWrite';

/** A write whose calls wait until the test settles them. */
function heldWrite() {
  const calls: { input: string; settle: Deferred<undefined> }[] = [];
  const write = (input: string) => {
    const settle = deferred<undefined>();
    calls.push({ input, settle });
    return settle.promise;
  };
  return { calls, write };
}

describe('one write at a time', () => {
  it('is busy from the call, ignores calls made meanwhile, and takes the next call once settled', async () => {
    const { calls, write } = heldWrite();
    const { result } = renderHook(() => useSingleFlightWrite(write, 0));
    act(() => {
      result.current.run('es');
      result.current.run('pt');
    });
    expect(result.current.busy).toBe(true);
    expect(calls.map((call) => call.input)).toEqual(['es']);

    calls[0]?.settle.resolve(undefined);
    await waitFor(() => expect(result.current.busy).toBe(false));
    act(() => result.current.run('it'));
    expect(calls.map((call) => call.input)).toEqual(['es', 'it']);
  });

  it('keeps the failure until the next write starts, and forgets it when that one succeeds', async () => {
    const { calls, write } = heldWrite();
    const { result } = renderHook(() => useSingleFlightWrite(write, 0));
    const refusal = new Error('refused');
    act(() => result.current.run('es'));
    calls[0]?.settle.reject(refusal);
    await waitFor(() => expect(result.current.busy).toBe(false));
    expect(result.current.failure).toEqual({ reason: refusal });

    act(() => result.current.run('es'));
    expect(result.current.failure).toBeNull();
    calls[1]?.settle.resolve(undefined);
    await waitFor(() => expect(result.current.busy).toBe(false));
    expect(result.current.failure).toBeNull();
  });
});
