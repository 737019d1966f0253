import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ApiRequestError } from '../api/apiErrors';
import { AUTOMATIONS_CHANGED_EVENT, CHATS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../events/windowEvents';
import { workspaceEventBusFor } from '../events/workspaceEventBus';
import { defineResource, pageEventFor, useResource, writeResource, type ResourceDefinition, type ResourceLoadOptions, type ResourceState } from './resource';
import { clearResourceCache, clearResourceCacheOnOrganizationChange, writeCachedResource } from './resourceCache';

interface Load {
  key: string;
  signal: AbortSignal;
  options: ResourceLoadOptions;
  resolve: (value: string) => void;
  reject: (error: unknown) => void;
}

type ProjectName = ResourceDefinition<{ projectId: string }, string>;

/** A resource of project names whose loads the test settles by hand. */
function scriptedResource(options: { invalidatedBy?: 'apps' } & Partial<Pick<ProjectName, 'pollIntervalMs' | 'noStore' | 'onlyWhileVisible'>> & { events?: ProjectName['invalidatedBy'] } = {}) {
  const loads: Load[] = [];
  const { invalidatedBy, events, ...rest } = options;
  const resource = defineResource<{ projectId: string }, string>({
    key: ({ projectId }) => `project:${projectId}:name`,
    load: ({ projectId }, signal, loadOptions) =>
      new Promise<string>((resolve, reject) => {
        loads.push({ key: projectId, signal, options: loadOptions, resolve, reject });
      }),
    ...(invalidatedBy ? { invalidatedBy: { kinds: [invalidatedBy] } } : {}),
    ...(events ? { invalidatedBy: events } : {}),
    ...rest,
  });
  return { resource, loads };
}

const ready = (data: string): ResourceState<string> => ({ status: 'ready', data, refreshing: false, refreshError: null });

async function settle(load: Load | undefined, value: string) {
  await act(async () => {
    load?.resolve(value);
    await Promise.resolve();
  });
}

/** The page's visibility as the test turns it, announced as the browser does. */
function fakeVisibility(initial: DocumentVisibilityState) {
  let visibility = initial;
  const visibilitySpy = vi.spyOn(document, 'visibilityState', 'get').mockImplementation(() => visibility);
  const turn = (next: DocumentVisibilityState) =>
    act(() => {
      visibility = next;
      document.dispatchEvent(new Event('visibilitychange'));
    });
  return { turn, visibilitySpy };
}

let stopClearing: () => void;
beforeEach(() => {
  clearResourceCache();
  stopClearing = clearResourceCacheOnOrganizationChange();
});
afterEach(() => {
  stopClearing();
});

describe('useResource', () => {
  it('shows a cached value at once, without a request', async () => {
    const { resource, loads } = scriptedResource();
    writeCachedResource('project:p1:name', 'Cached name');
    const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }));
    expect(result.current.state).toEqual(ready('Cached name'));
    await act(async () => {
      await Promise.resolve();
    });
    expect(loads).toEqual([]);
    expect(result.current.state).toEqual(ready('Cached name'));
  });

  it('shares one load between two views of the same key', async () => {
    const { resource, loads } = scriptedResource();
    const first = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const second = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    expect(first.result.current.state).toEqual({ status: 'loading' });
    await settle(loads[0], 'Ledger');
    expect(first.result.current.state).toEqual(ready('Ledger'));
    expect(second.result.current.state).toEqual(ready('Ledger'));
    expect(loads).toHaveLength(1);
  });

  it('makes no load for a view that follows, which shows the loads of the other views: a failure, a value, a written value', async () => {
    const { resource, loads } = scriptedResource();
    const follower = renderHook(() => useResource(resource, { projectId: 'p1' }, { followsOnly: true }));
    await act(async () => {
      await Promise.resolve();
    });
    expect(loads).toEqual([]);
    expect(follower.result.current.state).toEqual({ status: 'loading' });

    const page = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    await act(async () => {
      loads[0]!.reject(new ApiRequestError({ code: 'PROJECT_NOT_FOUND' }));
      await Promise.resolve();
    });
    expect(follower.result.current.state).toEqual({ status: 'error', error: { code: 'PROJECT_NOT_FOUND' } });

    act(() => {
      void page.result.current.reload();
    });
    await waitFor(() => expect(loads).toHaveLength(2));
    await settle(loads[1], 'Ledger');
    expect(follower.result.current.state).toEqual(ready('Ledger'));
    act(() => writeResource(resource, { projectId: 'p1' }, 'Renamed'));
    expect(follower.result.current.state).toEqual(ready('Renamed'));
    expect(loads).toHaveLength(2);
  });

  it('aborts the load of the old arguments when they change, and shows only the new answer', async () => {
    const { resource, loads } = scriptedResource();
    const { result, rerender } = renderHook(({ projectId }) => useResource(resource, { projectId }), { initialProps: { projectId: 'p1' } });
    await waitFor(() => expect(loads).toHaveLength(1));
    rerender({ projectId: 'p2' });
    await waitFor(() => expect(loads).toHaveLength(2));
    expect(loads.map((load) => [load.key, load.signal.aborted])).toEqual([
      ['p1', true],
      ['p2', false],
    ]);
    await settle(loads[1], 'Second');
    expect(result.current.state).toEqual(ready('Second'));
  });

  it('starts each key of a view that starts unknown as loading, and loads it anew even when the cache holds it', async () => {
    const { resource, loads } = scriptedResource();
    writeCachedResource('project:p2:name', 'Cached second');
    const view = renderHook(({ projectId }) => useResource(resource, { projectId }, { startsUnknown: true }), {
      initialProps: { projectId: 'p1' },
    });
    const other = renderHook(() => useResource(resource, { projectId: 'p1' }, { startsUnknown: true }));
    await waitFor(() => expect(loads).toHaveLength(1));
    await settle(loads[0], 'First');
    expect(view.result.current.state).toEqual(ready('First'));
    expect(other.result.current.state).toEqual(ready('First'));

    for (const [projectId, answer] of [
      ['p2', 'Second'],
      ['p1', 'First again'],
    ] as const) {
      view.rerender({ projectId });
      expect(view.result.current.state).toEqual({ status: 'loading' });
      await waitFor(() => expect(loads.at(-1)?.key).toBe(projectId));
      await settle(loads.at(-1), answer);
      expect(view.result.current.state).toEqual(ready(answer));
    }
    expect(loads).toHaveLength(3);
  });

  it('keeps the load running while another view still waits for it', async () => {
    const { resource, loads } = scriptedResource();
    const leaving = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const staying = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    leaving.unmount();
    expect(loads[0]!.signal.aborted).toBe(false);
    await settle(loads[0], 'Kept');
    expect(staying.result.current.state).toEqual(ready('Kept'));
  });

  it('reloads on its invalidation kind, showing the old value meanwhile', async () => {
    const { resource, loads } = scriptedResource({ invalidatedBy: 'apps' });
    const { result, unmount } = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    await settle(loads[0], 'Before');
    act(() => workspaceEventBusFor(null).invalidate('documents'));
    act(() => workspaceEventBusFor(null).invalidate('apps'));
    await waitFor(() => expect(result.current.state).toEqual({ status: 'ready', data: 'Before', refreshing: true, refreshError: null }));
    expect(loads).toHaveLength(2);
    await settle(loads[1], 'After');
    expect(result.current.state).toEqual(ready('After'));
    unmount();
  });

  it('replaces a load that started before an announcement, one new load for every view of the key', async () => {
    const { resource, loads } = scriptedResource({ invalidatedBy: 'apps' });
    const first = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const second = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    // The first read has not answered when the change is announced: its answer may predate it.
    act(() => workspaceEventBusFor(null).invalidate('apps'));
    await waitFor(() => expect(loads).toHaveLength(2));
    expect(loads[0]!.signal.aborted).toBe(true);
    await settle(loads[1], 'After the change');
    for (const view of [first, second]) expect(view.result.current.state).toEqual(ready('After the change'));
    expect(loads).toHaveLength(2);
    first.unmount();
    second.unmount();
  });

  it('never shows the previous organization after an organization change, and reloads', async () => {
    const { resource, loads } = scriptedResource();
    const seen: string[] = [];
    const { result } = renderHook(() => {
      const view = useResource(resource, { projectId: 'p1' });
      seen.push(view.state.status === 'ready' ? view.state.data : view.state.status);
      return view;
    });
    await waitFor(() => expect(loads).toHaveLength(1));
    await settle(loads[0], 'Organization A');
    // A reload of organization A is still running when the organization changes.
    act(() => {
      void result.current.reload();
    });
    await waitFor(() => expect(loads).toHaveLength(2));
    seen.length = 0;

    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    await waitFor(() => expect(loads).toHaveLength(3));
    expect(loads[1]!.signal.aborted).toBe(true);
    await settle(loads[1], 'Organization A, late');
    await settle(loads[2], 'Organization B');
    expect(result.current.state).toEqual(ready('Organization B'));
    expect(seen.filter((shown) => shown.startsWith('Organization A'))).toEqual([]);
  });

  it('keeps the value when a reload fails, and shows the failure of a first load', async () => {
    const { resource, loads } = scriptedResource();
    const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    await act(async () => {
      loads[0]!.reject(new ApiRequestError({ code: 'PROJECT_NOT_FOUND' }));
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'error', error: { code: 'PROJECT_NOT_FOUND' } });

    act(() => {
      void result.current.reload();
    });
    await waitFor(() => expect(loads).toHaveLength(2));
    await settle(loads[1], 'Found');
    act(() => {
      void result.current.reload();
    });
    await waitFor(() => expect(loads).toHaveLength(3));
    await act(async () => {
      loads[2]!.reject(new TypeError('network'));
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'ready', data: 'Found', refreshing: false, refreshError: { code: 'UNKNOWN' } });
  });

  it('loads nothing without arguments', async () => {
    const { resource, loads } = scriptedResource();
    const { result } = renderHook(() => useResource(resource, null));
    await act(async () => {
      await Promise.resolve();
    });
    expect(result.current.state).toEqual({ status: 'loading' });
    expect(loads).toEqual([]);
  });

  it.each([
    { shown: 'nothing', before: null },
    { shown: 'a value', before: 'Before' },
  ])('keeps every view of a key on the latest load when it is replaced twice in a row, with $shown shown', async ({ before }) => {
    const { resource, loads } = scriptedResource();
    // Each load fails as a request does when it is aborted.
    const loadsSeen = new Set<Load>();
    const abortsReject = () => {
      for (const load of loads) {
        if (loadsSeen.has(load)) continue;
        loadsSeen.add(load);
        load.signal.addEventListener('abort', () => load.reject(new DOMException('The load was aborted', 'AbortError')));
      }
    };
    const first = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const second = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    abortsReject();
    let secondWaits: Promise<void> | null = null;
    if (before !== null) {
      await settle(loads[0], before);
      // The second view waits for a reload of its own.
      act(() => {
        secondWaits = second.result.current.reload();
      });
      await waitFor(() => expect(loads).toHaveLength(2));
      abortsReject();
    }
    // The first view replaces the load twice; the second view hears neither trigger.
    for (let replacement = 1; replacement <= 2; replacement += 1) {
      const count = loads.length;
      act(() => void first.result.current.reload());
      await waitFor(() => expect(loads).toHaveLength(count + 1));
      abortsReject();
      expect(loads.at(-2)!.signal.aborted).toBe(true);
    }
    await settle(loads.at(-1), 'Last');
    await waitFor(() => expect(second.result.current.state).toEqual(ready('Last')));
    expect(first.result.current.state).toEqual(ready('Last'));
    await act(async () => {
      await secondWaits;
    });
    // The load replaced twice and the last one: the second view started none of its own.
    expect(loads.slice(before === null ? 0 : 1).map((load) => load.signal.aborted)).toEqual([true, true, false]);
    first.unmount();
    second.unmount();
  });

  it('reloads on its page events, once for every view that hears one, and only for the arguments they concern', async () => {
    const { resource, loads } = scriptedResource({
      events: {
        events: [CHATS_CHANGED_EVENT, pageEventFor(AUTOMATIONS_CHANGED_EVENT, ({ projectId }, event) => event.detail.projectId === projectId)],
      },
    });
    const first = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const second = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    await settle(loads[0], 'Before');

    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p2' }));
    act(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
    await waitFor(() => expect(loads).toHaveLength(2));
    expect(first.result.current.state).toEqual({ status: 'ready', data: 'Before', refreshing: true, refreshError: null });
    await settle(loads[1], 'After chats');
    expect(second.result.current.state).toEqual(ready('After chats'));

    act(() => dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(3));
    await settle(loads[2], 'After automations');
    expect(first.result.current.state).toEqual(ready('After automations'));
    expect(loads).toHaveLength(3);
  });

  it('replaces a load in progress on an event, so that an answer from before the change is never shown', async () => {
    const { resource, loads } = scriptedResource({ events: { events: [CHATS_CHANGED_EVENT] } });
    const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(loads).toHaveLength(1));
    act(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
    await waitFor(() => expect(loads).toHaveLength(2));
    expect(loads[0]!.signal.aborted).toBe(true);
    await settle(loads[0], 'Before the change');
    await settle(loads[1], 'After the change');
    expect(result.current.state).toEqual(ready('After the change'));
  });

  it('keeps each load of a view loading for at least its minimum time', async () => {
    vi.useFakeTimers();
    try {
      const { resource, loads } = scriptedResource();
      const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }, { minimumLoadingMs: 300 }));
      await act(async () => {
        await vi.advanceTimersByTimeAsync(0);
      });
      await settle(loads[0], 'Quick');
      expect(result.current.state).toEqual({ status: 'loading' });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(299);
      });
      expect(result.current.state).toEqual({ status: 'loading' });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(1);
      });
      expect(result.current.state).toEqual(ready('Quick'));

      // A reload that answers after the minimum shows at once.
      let reloaded!: Promise<void>;
      act(() => {
        reloaded = result.current.reload();
      });
      await act(async () => {
        await vi.advanceTimersByTimeAsync(500);
      });
      expect(result.current.state).toEqual({ status: 'ready', data: 'Quick', refreshing: true, refreshError: null });
      await settle(loads[1], 'Slow');
      await act(() => reloaded);
      expect(result.current.state).toEqual(ready('Slow'));
    } finally {
      vi.useRealTimers();
    }
  });

  it('polls while the page is visible, stops while it is hidden, and loads at once when it shows again', async () => {
    const { turn, visibilitySpy } = fakeVisibility('visible');
    vi.useFakeTimers();
    try {
      const { resource, loads } = scriptedResource({ pollIntervalMs: 1_000 });
      const { unmount } = renderHook(() => useResource(resource, { projectId: 'p1' }));
      const advance = (ms: number) =>
        act(async () => {
          await vi.advanceTimersByTimeAsync(ms);
        });
      await advance(0);
      await settle(loads[0], 'First');
      await advance(1_000);
      expect(loads).toHaveLength(2);
      await settle(loads[1], 'Second');

      turn('hidden');
      await advance(5_000);
      expect(loads).toHaveLength(2);

      turn('visible');
      await advance(0);
      expect(loads).toHaveLength(3);
      await settle(loads[2], 'Third');
      await advance(1_000);
      expect(loads).toHaveLength(4);
      await settle(loads[3], 'Fourth');

      unmount();
      await advance(5_000);
      expect(loads).toHaveLength(4);
    } finally {
      vi.useRealTimers();
      visibilitySpy.mockRestore();
    }
  });

  it('asks its loads for answers the browser has not kept when it says so', async () => {
    const kept = scriptedResource();
    const current = scriptedResource({ noStore: true });
    renderHook(() => useResource(kept.resource, { projectId: 'p1' }));
    renderHook(() => useResource(current.resource, { projectId: 'p2' }));
    await waitFor(() => expect(current.loads).toHaveLength(1));
    await waitFor(() => expect(kept.loads).toHaveLength(1));
    expect(kept.loads[0]!.options).toEqual({});
    expect(current.loads[0]!.options).toEqual({ cache: 'no-store' });
  });

  it('shows a written value in every view of its arguments at once, and keeps it for the next view', async () => {
    const { resource, loads } = scriptedResource();
    const first = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const second = renderHook(() => useResource(resource, { projectId: 'p1' }));
    const other = renderHook(() => useResource(resource, { projectId: 'p2' }));
    await waitFor(() => expect(loads).toHaveLength(2));
    await settle(loads[0], 'Ledger');
    await settle(loads[1], 'Other');

    act(() => writeResource(resource, { projectId: 'p1' }, (held) => `${held ?? ''} (renamed)`));
    expect(first.result.current.state).toEqual(ready('Ledger (renamed)'));
    expect(second.result.current.state).toEqual(ready('Ledger (renamed)'));
    expect(other.result.current.state).toEqual(ready('Other'));

    act(() => writeResource(resource, { projectId: 'p3' }, 'Written before any view'));
    const later = renderHook(() => useResource(resource, { projectId: 'p3' }));
    expect(later.result.current.state).toEqual(ready('Written before any view'));
    expect(loads).toHaveLength(2);
  });

  it('keeps the object it shows when a reload answers the same records, and takes a changed answer', async () => {
    type Row = { id: string; title: string; tags: string[] };
    const answers: ((rows: readonly Row[]) => void)[] = [];
    const resource = defineResource<{ projectId: string }, readonly Row[]>({
      key: ({ projectId }) => `project:${projectId}:rows`,
      load: () => new Promise((resolve) => answers.push(resolve)),
      invalidatedBy: { events: [CHATS_CHANGED_EVENT] },
    });
    const dataOf = (state: ResourceState<readonly Row[]>) => (state.status === 'ready' ? state.data : null);
    const answerWith = async (rows: readonly Row[]) => {
      const count = answers.length;
      act(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
      await waitFor(() => expect(answers).toHaveLength(count + 1));
      await act(async () => {
        answers.at(-1)?.(rows);
        await Promise.resolve();
      });
    };
    const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }));
    await waitFor(() => expect(answers).toHaveLength(1));
    await act(async () => {
      answers[0]?.([{ id: 'a', title: 'Close', tags: ['q1'] }]);
      await Promise.resolve();
    });
    const shown = dataOf(result.current.state);
    expect(shown).toEqual([{ id: 'a', title: 'Close', tags: ['q1'] }]);

    await answerWith([{ id: 'a', title: 'Close', tags: ['q1'] }]);
    await waitFor(() => expect(result.current.state).toEqual({ status: 'ready', data: shown, refreshing: false, refreshError: null }));
    expect(dataOf(result.current.state)).toBe(shown);
    // A view that comes later draws the same object from the cache.
    expect(dataOf(renderHook(() => useResource(resource, { projectId: 'p1' })).result.current.state)).toBe(shown);

    // The cache dropped the key for room: the view keeps showing its value while it reloads, and
    // keeps its object when the answer holds the same records.
    clearResourceCache();
    act(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
    await waitFor(() => expect(answers).toHaveLength(3));
    expect(result.current.state).toEqual({ status: 'ready', data: shown, refreshing: true, refreshError: null });
    await act(async () => {
      answers[2]?.([{ id: 'a', title: 'Close', tags: ['q1'] }]);
      await Promise.resolve();
    });
    await waitFor(() => expect(result.current.state).toEqual({ status: 'ready', data: shown, refreshing: false, refreshError: null }));
    expect(dataOf(result.current.state)).toBe(shown);

    await answerWith([{ id: 'a', title: 'Close', tags: ['q2'] }]);
    await waitFor(() => expect(dataOf(result.current.state)).toEqual([{ id: 'a', title: 'Close', tags: ['q2'] }]));
    expect(dataOf(result.current.state)).not.toBe(shown);
  });

  it('loads and follows its invalidations only while the page is visible, when it says so', async () => {
    const { turn, visibilitySpy } = fakeVisibility('hidden');
    try {
      const { resource, loads } = scriptedResource({ invalidatedBy: 'apps', onlyWhileVisible: true });
      const { result } = renderHook(() => useResource(resource, { projectId: 'p1' }));
      act(() => workspaceEventBusFor(null).invalidate('apps'));
      await act(async () => {
        await Promise.resolve();
      });
      expect(loads).toEqual([]);
      expect(result.current.state).toEqual({ status: 'loading' });

      turn('visible');
      await waitFor(() => expect(loads).toHaveLength(1));
      await settle(loads[0], 'Shown');
      act(() => workspaceEventBusFor(null).invalidate('apps'));
      await waitFor(() => expect(loads).toHaveLength(2));
      await settle(loads[1], 'Announced');

      turn('hidden');
      act(() => workspaceEventBusFor(null).invalidate('apps'));
      act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
      await act(async () => {
        await Promise.resolve();
      });
      expect(loads).toHaveLength(2);
      expect(result.current.state).toEqual({ status: 'loading' });
    } finally {
      visibilitySpy.mockRestore();
    }
  });
});
