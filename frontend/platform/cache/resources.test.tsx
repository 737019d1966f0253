import { act, renderHook, waitFor } from '@testing-library/react';
import { beforeEach, describe, expect, it } from 'vitest';
import { clearResourceCache, writeCachedResource } from './resourceCache';
import { useResources, type ResourceListEntry, type ResourcesView } from './resources';

/** Lists whose loads the test settles by hand: each load of a key waits for the test. */
function scriptedLists() {
  const pending = new Map<string, { resolve: (value: string[]) => void; reject: (error: unknown) => void }[]>();
  const requests: string[] = [];
  const entry = (key: string): ResourceListEntry<string[]> => ({
    key,
    load: () =>
      new Promise<string[]>((resolve, reject) => {
        requests.push(key);
        pending.set(key, [...(pending.get(key) ?? []), { resolve, reject }]);
      }),
  });
  const answer = async (key: string, outcome: string[] | Error) => {
    // The cache starts a load a microtask after it is asked for.
    await waitFor(() => expect(pending.get(key)?.length ?? 0).toBeGreaterThan(0));
    const load = pending.get(key)?.shift();
    if (load === undefined) return;
    await act(async () => {
      if (outcome instanceof Error) load.reject(outcome);
      else load.resolve(outcome);
      await Promise.resolve();
    });
  };
  return { entry, answer, requests };
}

const shown = (view: ResourcesView<string[]>) => view.entries.map((entry) => [entry.key, entry.status, entry.value ?? null]);

beforeEach(() => clearResourceCache());

describe('useResources', () => {
  it('shows cached entries at once and loads the others, one request per key for every view', async () => {
    const lists = scriptedLists();
    writeCachedResource('b', ['cached']);
    const list = [lists.entry('a'), lists.entry('b')];
    const first = renderHook(() => useResources(list));
    renderHook(() => useResources(list));
    expect(shown(first.result.current)).toEqual([
      ['a', 'loading', null],
      ['b', 'ready', ['cached']],
    ]);
    expect(first.result.current.status).toBe('loading');
    await lists.answer('a', ['one']);
    expect(lists.requests).toEqual(['a']);
    expect(first.result.current.status).toBe('ready');
    expect(shown(first.result.current)[0]).toEqual(['a', 'ready', ['one']]);
  });

  it('loads an entry that joins, forgets one that leaves, and never shows the late answer of a left one', async () => {
    const lists = scriptedLists();
    const { result, rerender } = renderHook(({ keys }) => useResources(keys.map(lists.entry)), { initialProps: { keys: ['a'] } });
    rerender({ keys: ['a', 'b'] });
    expect(shown(result.current).map(([key]) => key)).toEqual(['a', 'b']);
    await lists.answer('b', ['two']);
    rerender({ keys: ['b'] });
    await lists.answer('a', ['late']);
    expect(shown(result.current)).toEqual([['b', 'ready', ['two']]]);
    rerender({ keys: [] });
    expect(result.current.entries).toEqual([]);
    expect(result.current.status).toBe('ready');
  });

  it('keeps the other entries when one fails, and what the failed one showed', async () => {
    const lists = scriptedLists();
    const list = [lists.entry('a'), lists.entry('b')];
    const { result } = renderHook(() => useResources(list));
    await lists.answer('a', ['one']);
    await lists.answer('b', ['two']);
    act(() => result.current.refresh(['b']));
    await lists.answer('b', new Error('offline'));
    expect(result.current.status).toBe('error');
    expect(shown(result.current)).toEqual([
      ['a', 'ready', ['one']],
      ['b', 'error', ['two']],
    ]);
    expect(result.current.entries[1]?.failure).toEqual(new Error('offline'));
  });

  it('refresh drops the cached value and reads it again; reload serves a fresh one without a request', async () => {
    const lists = scriptedLists();
    const list = [lists.entry('a')];
    const { result } = renderHook(() => useResources(list));
    await lists.answer('a', ['one']);
    act(() => result.current.reload());
    act(() => result.current.reloadStale());
    expect(lists.requests).toEqual(['a']);
    act(() => result.current.refresh());
    // The value shown stays while it is read again.
    expect(shown(result.current)).toEqual([['a', 'ready', ['one']]]);
    await lists.answer('a', ['two']);
    await waitFor(() => expect(shown(result.current)).toEqual([['a', 'ready', ['two']]]));
    expect(lists.requests).toEqual(['a', 'a']);
  });
});
