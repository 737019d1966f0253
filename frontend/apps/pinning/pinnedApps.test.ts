import { afterEach, describe, expect, it } from 'vitest';
import type { AppSummary } from '../catalog/appsClient';
import { createPinnedAppsStore } from './pinnedApps';

const app = (id: string): AppSummary => ({ id, name: `App ${id}`, createdBy: 'user-1', appId: id, status: 'active' });

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((ok, fail) => {
    resolve = ok;
    reject = fail;
  });
  return { promise, resolve, reject };
}

/** Lets every settled promise run its reactions. */
async function settle(): Promise<void> {
  for (let turn = 0; turn < 10; turn += 1) await Promise.resolve();
}

const cleanups: (() => void)[] = [];
afterEach(() => {
  for (const cleanup of cleanups.splice(0)) cleanup();
});

describe('the pinned-Apps store', () => {
  it('puts a newly pinned App first without a reload, and ignores a load that was in flight', async () => {
    const loads = [deferred<AppSummary[]>(), deferred<AppSummary[]>()];
    let loadCount = 0;
    const pins: [string, boolean][] = [];
    const store = createPinnedAppsStore(
      () => loads[loadCount++]?.promise ?? Promise.resolve([]),
      (id, pinned) => {
        pins.push([id, pinned]);
        return Promise.resolve();
      },
    );
    cleanups.push(store.subscribe(() => undefined));
    loads[0]?.resolve([app('a'), app('b')]);
    await settle();
    expect(store.getSnapshot().apps.map((entry) => entry.id)).toEqual(['a', 'b']);

    // A focus starts a load whose answer (without c) must not undo the pin.
    window.dispatchEvent(new Event('focus'));
    await store.setAppPinned(app('c'), true);
    expect(store.getSnapshot().apps.map((entry) => entry.id)).toEqual(['c', 'a', 'b']);
    loads[1]?.resolve([app('a'), app('b')]);
    await loads[1]?.promise;
    await Promise.resolve();
    expect(store.getSnapshot().apps.map((entry) => entry.id)).toEqual(['c', 'a', 'b']);
    expect(loadCount).toBe(2);
    expect(pins).toEqual([['c', true]]);

    await store.setAppPinned(app('a'), false);
    expect(store.getSnapshot().apps.map((entry) => entry.id)).toEqual(['c', 'b']);
    expect(store.getSnapshot().pending.size).toBe(0);
  });

  it('keeps its snapshot when a focus brings the same Apps, and shows a renamed one', async () => {
    const answers = [[app('a'), app('b')], [app('a'), app('b')], [app('a'), { ...app('b'), name: 'Variance explorer' }]];
    let loadCount = 0;
    const store = createPinnedAppsStore(() => Promise.resolve(answers[loadCount++] ?? []));
    let heard = 0;
    cleanups.push(store.subscribe(() => (heard += 1)));
    await settle();
    const shown = store.getSnapshot();
    expect(shown.apps.map((entry) => entry.id)).toEqual(['a', 'b']);
    heard = 0;

    window.dispatchEvent(new Event('focus'));
    await settle();
    expect(loadCount).toBe(2);
    expect(store.getSnapshot()).toBe(shown);
    expect(heard).toBe(0);

    window.dispatchEvent(new Event('focus'));
    await settle();
    expect(store.getSnapshot().apps.map((entry) => entry.name)).toEqual(['App a', 'Variance explorer']);
    expect(heard).toBeGreaterThan(0);
  });

  it('keeps the list and marks the error when a load fails, and ignores a second pin of a pending App', async () => {
    const request = deferred<undefined>();
    let requests = 0;
    const store = createPinnedAppsStore(
      () => Promise.reject(new Error('down')),
      () => {
        requests++;
        return request.promise;
      },
    );
    cleanups.push(store.subscribe(() => undefined));
    await settle();
    expect(store.getSnapshot()).toMatchObject({ loading: false, error: true, apps: [] });

    const first = store.setAppPinned(app('x'), true);
    void store.setAppPinned(app('x'), true);
    expect(requests).toBe(1);
    expect(store.getSnapshot().pending.has('x')).toBe(true);
    request.reject(new Error('Could not update the app pin. Please try again.'));
    await expect(first).rejects.toThrow('Could not update the app pin. Please try again.');
    expect(store.getSnapshot().pending.has('x')).toBe(false);
    expect(store.getSnapshot().apps).toEqual([]);
  });

  it('drops the outcome of a pin change begun before an organization change', async () => {
    const request = deferred<undefined>();
    const store = createPinnedAppsStore(() => Promise.resolve([app('a')]), () => request.promise);
    cleanups.push(store.subscribe(() => undefined));
    const change = store.setAppPinned(app('b'), true);
    window.dispatchEvent(new CustomEvent('organization-changed'));
    request.reject(new Error('refused'));
    await expect(change).resolves.toBeUndefined();
    await Promise.resolve();
    expect(store.getSnapshot().pending.size).toBe(0);
  });
});
