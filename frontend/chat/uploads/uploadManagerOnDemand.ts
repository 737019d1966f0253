// The page's upload manager in front of its code, which loads on demand: the start of the page
// carries only this front. Until the code is there no entry exists, so reads answer an empty
// manager; adds, restores and waits are held and run in the order they came once the code is in,
// listeners and watched scopes carry over, and limits set meanwhile become the manager's. A failed
// load rejects the held calls with its error and the next call loads again.
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from '../../platform/files';
import type { UploadAddResult, UploadManager } from './uploadManager';
import type { UploadScope } from './uploadRecords';

/** A manager whose add may answer later: the real one or the page's front. */
export type UploadManagerLike = Omit<UploadManager, 'add'> & {
  add(scope: UploadScope, files: readonly File[]): UploadAddResult | Promise<UploadAddResult>;
};

/** The manager's reads and actions, with the add answered once the manager's code is in. */
export type PageUploadManager = Omit<UploadManager, 'add'> & {
  add(scope: UploadScope, files: readonly File[]): Promise<UploadAddResult>;
  /** The manager itself, loading its code when it is not in yet. */
  load(): Promise<UploadManager>;
};

export function createUploadManagerOnDemand(loadManager: () => Promise<UploadManager>): PageUploadManager {
  let manager: UploadManager | null = null;
  let loading: Promise<UploadManager> | null = null;
  let limits: UploadLimits | null = null;
  /** Changes of the limits before the code came. */
  let changes = 0;
  const listeners = new Set<() => void>();
  /** Scopes watched before the code came, each with the stop of its real watch once there is one. */
  const watches = new Set<{ scope: UploadScope; stop: (() => void) | null }>();

  function notify(): void {
    for (const listener of [...listeners]) listener();
  }

  function load(): Promise<UploadManager> {
    if (manager) return Promise.resolve(manager);
    loading ??= loadManager().then(
      (loaded) => {
        manager = loaded;
        if (limits) loaded.setLimits(limits);
        loaded.subscribe(notify);
        for (const watch of watches) watch.stop = loaded.watch(watch.scope);
        notify();
        return loaded;
      },
      (error: unknown) => {
        loading = null;
        throw error;
      },
    );
    return loading;
  }

  return {
    load,
    add: (scope, files) => load().then((loaded) => loaded.add(scope, files)),
    restore: (scope) => load().then((loaded) => loaded.restore(scope)),
    whenTransferred: (localId) => load().then((loaded) => loaded.whenTransferred(localId)),
    // The ids and files below name entries, and entries exist only once the code is in.
    remove: (localId) => manager?.remove(localId),
    retry: (localId) => manager?.retry(localId),
    resume: (scope, file) => manager?.resume(scope, file),
    markSent: (localIds) => manager?.markSent(localIds),
    entries: (scope) => manager?.entries(scope) ?? [],
    entry: (localId) => manager?.entry(localId),
    entryForFile: (file) => manager?.entryForFile(file),
    composerFile: (localId) => manager?.composerFile(localId),
    needsComposerRemoval: (localId) => manager?.needsComposerRemoval(localId) ?? false,
    isReadyToSend: (localIds) => manager?.isReadyToSend(localIds) ?? true,
    limits: () => manager?.limits() ?? limits ?? DEFAULT_UPLOAD_LIMITS,
    setLimits(next) {
      if (manager) {
        manager.setLimits(next);
        return;
      }
      limits = next;
      changes += 1;
      notify();
    },
    subscribe(listener) {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    watch(scope) {
      if (manager) return manager.watch(scope);
      const watch = { scope, stop: null as (() => void) | null };
      watches.add(watch);
      void load().catch(() => undefined);
      return () => {
        watches.delete(watch);
        watch.stop?.();
      };
    },
    // Past every earlier answer once the manager is in, so a view's cached reads are taken again then.
    version: () => (manager ? manager.version() + changes + 1 : changes),
  };
}
