// A page-wide store of the records of one kind that the user pinned on the server (sessions,
// automations, Apps): loaded while someone subscribes, reloaded on the kind's window events and on
// focus, and the one road for pin changes. A pin shows only once the server accepted it and the
// list was reloaded; an unpin disappears as soon as the server accepted it. An immediate store
// reloads nothing after a change: the pinned item goes first as soon as the server accepted it. An
// organization change, or the last subscriber leaving, starts a new epoch: the outcomes of older
// loads and pin changes are dropped.
import type { WindowEventName } from '../events/windowEvents';
import { createLatestLoad } from './latestLoad';
import { followPageReloads } from './pageReloads';
import { sameRecords } from './sameRecords';

export interface PinnedItemsSnapshot<Item> {
  /** The pinned records in the server's order; null until the first load ended. */
  items: readonly Item[] | null;
  /** The ids whose pin change is running. */
  pending: ReadonlySet<string>;
  /** Whether the last load failed; absent until a load ended. */
  failed?: boolean;
}

export interface PinnedItemsStoreOptions<Item> {
  load: () => Promise<readonly Item[]>;
  /** The window events after which the list is reloaded. */
  events: readonly WindowEventName[];
  /** How long a loaded list is reused on focus; 0 reloads on every focus. */
  staleTimeMs?: number;
  /** Runs after a pin change and its reload; its own events cause no further load. */
  onChanged?: () => void;
  /** Runs when a pin change succeeded but the list could not be reloaded. */
  onRefreshError?: () => void;
  /**
   * Shows an accepted pin change at once instead of reloading: a pinned item given whole goes
   * first, an unpinned one leaves, and a load in flight is dropped, since its answer predates the
   * change. Before the first list has loaded, and for a pin given by id alone, the list reloads.
   */
  immediate?: boolean;
}

// Functions rather than methods, so that hooks can hand them on unbound.
export interface PinnedItemsStore<Item> {
  /** Adds a listener of snapshot changes; answers the function that removes it. */
  subscribe: (listener: () => void) => () => void;
  getSnapshot: () => PinnedItemsSnapshot<Item>;
  /** Loads the list now, even when it is fresh; answers whether this load's list was taken. */
  refresh: () => Promise<boolean>;
  /**
   * Changes the pin of one item (or id) through `request`. Nothing happens while that id's change
   * runs. A failed request rejects, unless an organization change came in between.
   */
  setPinned: (subject: Item | string, pinned: boolean, request: () => Promise<unknown>, onChanged?: () => void) => Promise<void>;
}

const NO_IDS: ReadonlySet<string> = new Set();

export function createPinnedItemsStore<Item extends { readonly id: string }>(
  options: PinnedItemsStoreOptions<Item>,
): PinnedItemsStore<Item> {
  const staleTimeMs = options.staleTimeMs ?? 0;
  const listeners = new Set<() => void>();
  let snapshot: PinnedItemsSnapshot<Item> = { items: null, pending: NO_IDS };
  let epoch = 0;
  let loadedAt: number | null = null;
  let changeRunning = false;
  let detach: (() => void) | null = null;

  const publish = (next: PinnedItemsSnapshot<Item>): void => {
    snapshot = next;
    for (const listener of [...listeners]) listener();
  };

  const withPending = (id: string, isPending: boolean): void => {
    const pending = new Set(snapshot.pending);
    if (isPending) pending.add(id);
    else pending.delete(id);
    publish({ ...snapshot, pending });
  };

  const latest = createLatestLoad<readonly Item[]>({
    // The load starts a microtask after the call, once the caller has finished setting up.
    load: () => Promise.resolve().then(() => options.load()),
    take: (items) => {
      loadedAt = Date.now();
      // The same records again change nothing the subscribers show.
      const same = snapshot.items !== null && sameRecords(snapshot.items, items);
      if (same && snapshot.failed !== true) return;
      publish({ ...snapshot, items: same ? snapshot.items : items, failed: false });
    },
    fail: () => {
      // The first failure shows an empty list; later ones keep the list that was shown.
      if (snapshot.items === null || snapshot.failed !== true) publish({ ...snapshot, items: snapshot.items ?? [], failed: true });
    },
  });

  const load = (force: boolean): Promise<boolean> => {
    if (force) {
      latest.drop();
      loadedAt = null;
    }
    const running = latest.running();
    if (running) return running;
    if (snapshot.items !== null && loadedAt !== null && Date.now() - loadedAt < staleTimeMs) return Promise.resolve(true);
    return latest.run();
  };

  const reset = (): void => {
    epoch += 1;
    latest.drop();
    loadedAt = null;
    snapshot = { items: null, pending: NO_IDS };
  };

  /** Tells of a finished change; the window events it sends cause no further load. */
  const announce = (onChanged: (() => void) | undefined): void => {
    changeRunning = true;
    try {
      onChanged?.();
    } finally {
      changeRunning = false;
    }
  };

  const attach = (): (() => void) =>
    followPageReloads({
      organizationChanged: () => {
        reset();
        publish(snapshot);
        void load(false);
      },
      focus: () => void load(false),
      events: options.events,
      changed: () => {
        if (!changeRunning) void load(true);
      },
    });

  return {
    subscribe: (listener) => {
      listeners.add(listener);
      if (listeners.size === 1) {
        detach = attach();
        void load(false);
      }
      return () => {
        if (!listeners.delete(listener) || listeners.size > 0) return;
        detach?.();
        detach = null;
        reset();
      };
    },

    getSnapshot: () => snapshot,

    refresh: () => load(true),

    setPinned: async (subject, pinned, request, onChanged = options.onChanged) => {
      const id = typeof subject === 'string' ? subject : subject.id;
      if (snapshot.pending.has(id)) return;
      const startedIn = epoch;
      const sameEpoch = () => epoch === startedIn;
      withPending(id, true);
      try {
        try {
          await request();
        } catch (error) {
          if (sameEpoch()) throw error;
          return;
        }
        if (!sameEpoch()) return;
        const shown = snapshot.items;
        const placed = typeof subject === 'string' ? null : subject;
        if (options.immediate === true && shown !== null && (!pinned || placed !== null)) {
          latest.drop();
          const others = shown.filter((item) => item.id !== id);
          publish({ ...snapshot, items: pinned && placed !== null ? [placed, ...others] : others });
          announce(onChanged);
          return;
        }
        if (!pinned && shown?.some((item) => item.id === id)) publish({ ...snapshot, items: shown.filter((item) => item.id !== id) });
        // Waits for every load in flight, so the list shown afterwards holds the change.
        let reloaded = await load(true);
        for (let running = latest.running(); running !== null; running = latest.running()) reloaded = await running;
        if (!sameEpoch()) return;
        announce(onChanged);
        if (!reloaded) options.onRefreshError?.();
      } finally {
        if (sameEpoch()) withPending(id, false);
      }
    },
  };
}
