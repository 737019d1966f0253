import { afterEach, describe, expect, it, vi } from 'vitest';
import { CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../events/windowEvents';
import { deferred, type Deferred } from '../../testing/deferred';
import { createPinnedItemsStore, type PinnedItemsStore } from './createPinnedItemsStore';

interface Pin {
  id: string;
}

const pins = (...ids: string[]): Pin[] => ids.map((id) => ({ id }));

/** A store whose loads the test answers one by one, subscribed once. */
function scriptedStore(options: { staleTimeMs?: number; onChanged?: () => void; immediate?: boolean } = {}) {
  const loads: Deferred<Pin[]>[] = [];
  const onRefreshError = vi.fn();
  const store = createPinnedItemsStore<Pin>({
    load: () => {
      const load = deferred<Pin[]>();
      loads.push(load);
      return load.promise;
    },
    events: [CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT],
    onRefreshError,
    ...options,
  });
  const unsubscribe = store.subscribe(() => undefined);
  stops.push(unsubscribe);
  return { store, loads, onRefreshError, unsubscribe };
}

const stops: (() => void)[] = [];
afterEach(() => {
  for (const stop of stops.splice(0)) stop();
});

/** Lets every settled promise run its reactions. */
async function flush(): Promise<void> {
  for (let turn = 0; turn < 10; turn += 1) await Promise.resolve();
}

const ids = (store: PinnedItemsStore<Pin>) => store.getSnapshot().items?.map((item) => item.id) ?? null;

describe('createPinnedItemsStore', () => {
  it('loads on the first subscription, shows an empty list after a first failure and keeps a list after a later one', async () => {
    const { store, loads } = scriptedStore();
    expect(store.getSnapshot().items).toBeNull();
    await flush();
    loads[0]?.reject(new Error('offline'));
    await flush();
    expect(ids(store)).toEqual([]);

    void store.refresh();
    await flush();
    loads[1]?.resolve(pins('a', 'b'));
    await flush();
    void store.refresh();
    await flush();
    loads[2]?.reject(new Error('offline'));
    await flush();
    expect(ids(store)).toEqual(['a', 'b']);
  });

  it('drops the answer of a load that a forced load superseded', async () => {
    const { store, loads } = scriptedStore();
    await flush();
    void store.refresh();
    await flush();
    loads[1]?.resolve(pins('new'));
    loads[0]?.resolve(pins('old'));
    await flush();
    expect(ids(store)).toEqual(['new']);
  });

  it('reloads on its events and on focus, reusing a fresh list on focus only', async () => {
    const { store, loads } = scriptedStore({ staleTimeMs: 30_000 });
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    window.dispatchEvent(new Event('focus'));
    await flush();
    expect(loads).toHaveLength(1);
    dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
    dispatchWindowEvent(CHATS_CHANGED_EVENT);
    await flush();
    // The second event forces a new load that supersedes the first.
    expect(loads).toHaveLength(3);
    expect(store.getSnapshot().items).toEqual(pins('a'));
  });

  it('keeps its snapshot when a focus brings the same records, and shows a changed one', async () => {
    const { store, loads } = scriptedStore();
    const heard = vi.fn();
    stops.push(store.subscribe(heard));
    await flush();
    loads[0]?.resolve([{ id: 'a' }, { id: 'b' }]);
    await flush();
    const shown = store.getSnapshot();
    heard.mockClear();

    window.dispatchEvent(new Event('focus'));
    await flush();
    loads[1]?.resolve([{ id: 'a' }, { id: 'b' }]);
    await flush();
    expect(store.getSnapshot()).toBe(shown);
    expect(heard).not.toHaveBeenCalled();

    window.dispatchEvent(new Event('focus'));
    await flush();
    loads[2]?.resolve([{ id: 'b' }, { id: 'a' }]);
    await flush();
    expect(ids(store)).toEqual(['b', 'a']);
    expect(heard).toHaveBeenCalled();
  });

  it('shows a pin only after the server accepted it and the list reloaded, and ignores a second pin of a pending id', async () => {
    const { store, loads, onRefreshError } = scriptedStore();
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    const accepted = deferred<undefined>();
    const request = vi.fn(() => accepted.promise);
    const first = store.setPinned('b', true, request);
    const second = store.setPinned('b', true, request);
    await second;
    expect(request).toHaveBeenCalledTimes(1);
    expect(store.getSnapshot().pending).toEqual(new Set(['b']));

    accepted.resolve(undefined);
    await flush();
    expect(ids(store)).toEqual(['a']);
    loads[1]?.resolve(pins('b', 'a'));
    await first;
    expect(ids(store)).toEqual(['b', 'a']);
    expect(store.getSnapshot().pending).toEqual(new Set());
    expect(onRefreshError).not.toHaveBeenCalled();
  });

  it('removes an unpinned item as soon as the server accepted, before the reload answers', async () => {
    const { store, loads } = scriptedStore();
    await flush();
    loads[0]?.resolve(pins('a', 'b'));
    await flush();
    const done = store.setPinned('a', false, () => Promise.resolve());
    await flush();
    expect(ids(store)).toEqual(['b']);
    expect(loads).toHaveLength(2);
    loads[1]?.resolve(pins('b'));
    await done;
    expect(ids(store)).toEqual(['b']);
  });

  it('waits for a load that started during the reload, and lets no event of onChanged start another', async () => {
    const onChanged = vi.fn(() => dispatchWindowEvent(CHATS_CHANGED_EVENT));
    const { store, loads, onRefreshError } = scriptedStore({ onChanged });
    await flush();
    loads[0]?.resolve(pins());
    await flush();
    const done = store.setPinned('a', true, () => Promise.resolve());
    await flush();
    // Another part of the page announces a change while the reload runs: its load is awaited too.
    dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
    await flush();
    loads[1]?.resolve(pins('stale'));
    await flush();
    expect(onChanged).not.toHaveBeenCalled();
    loads[2]?.resolve(pins('a'));
    await done;
    expect(onChanged).toHaveBeenCalledTimes(1);
    expect(loads).toHaveLength(3);
    expect(ids(store)).toEqual(['a']);
    expect(onRefreshError).not.toHaveBeenCalled();
  });

  it('passes a refused request on and keeps the list; a failed reload after success calls onRefreshError', async () => {
    const { store, loads, onRefreshError } = scriptedStore();
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    await expect(store.setPinned('b', true, () => Promise.reject(new Error('refused')))).rejects.toThrow('refused');
    expect(ids(store)).toEqual(['a']);
    expect(store.getSnapshot().pending).toEqual(new Set());
    expect(loads).toHaveLength(1);

    const done = store.setPinned('b', true, () => Promise.resolve());
    await flush();
    loads[1]?.reject(new Error('offline'));
    await done;
    expect(onRefreshError).toHaveBeenCalledTimes(1);
    expect(ids(store)).toEqual(['a']);
  });

  it('drops the outcome of a pin change that an organization change interrupted', async () => {
    const onChanged = vi.fn();
    const { store, loads, onRefreshError } = scriptedStore({ onChanged });
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    const refused = deferred<undefined>();
    const failing = store.setPinned('a', false, () => refused.promise);
    const accepted = deferred<undefined>();
    const succeeding = store.setPinned('b', true, () => accepted.promise);

    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    expect(store.getSnapshot()).toEqual({ items: null, pending: new Set() });
    refused.reject(new Error('refused'));
    accepted.resolve(undefined);
    await expect(failing).resolves.toBeUndefined();
    await succeeding;
    await flush();
    // Only the organization's own load ran; nothing of the old pin changes reached the store.
    expect(loads).toHaveLength(2);
    loads[1]?.resolve(pins('other'));
    await flush();
    expect(ids(store)).toEqual(['other']);
    expect(store.getSnapshot().pending).toEqual(new Set());
    expect(onChanged).not.toHaveBeenCalled();
    expect(onRefreshError).not.toHaveBeenCalled();
  });

  it('resets when the last subscriber leaves, drops that load, and loads afresh for the next one', async () => {
    const { store, loads, unsubscribe } = scriptedStore();
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    const second = store.subscribe(() => undefined);
    unsubscribe();
    expect(ids(store)).toEqual(['a']);
    void store.refresh();
    await flush();
    second();
    expect(store.getSnapshot()).toEqual({ items: null, pending: new Set() });
    loads[1]?.resolve(pins('late'));
    await flush();
    expect(store.getSnapshot().items).toBeNull();

    window.dispatchEvent(new Event('focus'));
    dispatchWindowEvent(CHATS_CHANGED_EVENT);
    await flush();
    expect(loads).toHaveLength(2);
    stops.push(store.subscribe(() => undefined));
    await flush();
    expect(loads).toHaveLength(3);
  });

  it('marks a failed load while keeping the list, and clears the mark with the next answer', async () => {
    const { store, loads } = scriptedStore();
    await flush();
    loads[0]?.resolve(pins('a'));
    await flush();
    expect(store.getSnapshot().failed).toBe(false);
    void store.refresh();
    await flush();
    loads[1]?.reject(new Error('offline'));
    await flush();
    expect(store.getSnapshot()).toMatchObject({ items: pins('a'), failed: true });
    void store.refresh();
    await flush();
    loads[2]?.resolve(pins('a'));
    await flush();
    expect(store.getSnapshot()).toMatchObject({ items: pins('a'), failed: false });
  });

  describe('an immediate store', () => {
    it.each([
      { name: 'puts a pinned item given whole first, without a reload', shown: ['a'], subject: { id: 'b' }, pinned: true, after: ['b', 'a'], reloads: false },
      { name: 'takes an unpinned item out, without a reload', shown: ['a', 'b'], subject: 'a', pinned: false, after: ['b'], reloads: false },
      { name: 'reloads for a pin given by id alone', shown: ['a'], subject: 'b', pinned: true, after: ['b', 'a'], reloads: true },
      { name: 'reloads for a pin before the first list loaded', shown: null, subject: { id: 'b' }, pinned: true, after: ['b', 'a'], reloads: true },
    ])('$name', async ({ shown, subject, pinned, after, reloads }) => {
      const onChanged = vi.fn();
      const { store, loads } = scriptedStore({ immediate: true, onChanged });
      await flush();
      if (shown !== null) {
        loads[0]?.resolve(pins(...shown));
        await flush();
        // A focus's load still runs when the change lands: its answer predates the change.
        window.dispatchEvent(new Event('focus'));
        await flush();
      }
      const inFlight = loads.at(-1);
      const done = store.setPinned(subject, pinned, () => Promise.resolve());
      await flush();
      inFlight?.resolve(pins('stale'));
      await flush();
      expect(loads.at(-1) !== inFlight).toBe(reloads);
      if (reloads) {
        loads.at(-1)?.resolve(pins(...after));
        await flush();
      }
      await done;
      expect(ids(store)).toEqual(after);
      expect(store.getSnapshot().pending).toEqual(new Set());
      expect(onChanged).toHaveBeenCalledTimes(1);
    });
  });
});
