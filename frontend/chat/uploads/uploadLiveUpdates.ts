// Follows the server's view of an upload scope: while a scope is watched, one "upload-changed"
// stream (shared by the browser's tabs) keeps its records current, and a status reload fills the
// gaps when the stream opens or gives up. Records stay known for the life of the page.
import type { SharedEventSource } from '../../platform/events';
import type { UploadSessionsApi } from './uploadSessionsApi';
import { uploadEventsUrl } from './uploadSessionsApi';
import {
  documentUploadChanged,
  isDocumentUpload,
  isFields,
  readUpload,
  uploadScopeKey,
  type Upload,
  type UploadScope,
} from './uploadRecords';

export const UPLOAD_CHANGED_EVENT = 'upload-changed';

export interface UploadLiveUpdate {
  /** The scope's known records. */
  files: Upload[];
  /** Upload ids just deleted. */
  deleted: string[];
}

export type UploadLiveListener = (update: UploadLiveUpdate) => void;

export interface UploadLiveUpdates {
  watch(scope: UploadScope, listener: UploadLiveListener): () => void;
  /**
   * Reloads the scope's status and reports the differences; answers the records read, or null when
   * the read failed. While the scope's stream is opening, the read that its opening (or failure)
   * starts serves: the start of a page reads the status once, not once for the stream and once more.
   */
  reconcile(scope: UploadScope): Promise<Upload[] | null>;
  /** True while the scope's stream is open. */
  isLive(scope: UploadScope): boolean;
  /** Records an upload learned from another answer and reports it. */
  observe(scope: UploadScope, upload: Upload): void;
  files(scope: UploadScope): Upload[];
}

export interface UploadLiveUpdatesOptions {
  api: Pick<UploadSessionsApi, 'status'>;
  /** Opens the scope's stream; null where the platform has no event source. */
  openStream: ((url: string) => SharedEventSource) | null;
  /** The project of a scope, whose documents change with its document uploads. */
  projectOf: (scope: UploadScope) => string | null;
  onDocumentsChanged: (projectId: string) => void;
  /** How long a status read waits for the read of a stream that is opening; then it reads alone. */
  openingReadWaitMs?: number;
}

/** A stream that neither opens nor fails within this time (a held response) keeps no read waiting. */
export const OPENING_READ_WAIT_MS = 5_000;

/** The project of each chat whose scope the page has used. */
export const chatProjectIds = new Map<string, string>();

/** Records the chat's project (or that it has none). */
export function rememberChatProject(chatId: string, projectId: string | null | undefined): void {
  if (projectId) chatProjectIds.set(chatId, projectId);
  else chatProjectIds.delete(chatId);
}

export function projectIdForChat(chatId: string): string | null {
  return chatProjectIds.get(chatId) ?? null;
}

/** The project of a draft scope, or the remembered project of a chat scope. */
export function uploadScopeProject(scope: UploadScope): string | null {
  return 'chatId' in scope ? projectIdForChat(scope.chatId) : (scope.projectId ?? null);
}

interface Watch {
  listener: UploadLiveListener;
}

interface ScopeState {
  scope: UploadScope;
  watches: Set<Watch>;
  stream: SharedEventSource | null;
  open: boolean;
  /** Whether the stream has opened once: until then it is opening, and a status read follows. */
  opened: boolean;
  /** Callers of `reconcile` waiting for the status read the stream's opening starts. */
  waiting: ((files: Upload[] | null) => void)[];
  known: Map<string, Upload>;
  loaded: boolean;
  /** One set per status reload running: the upload ids that events touched meanwhile. */
  reloads: Set<Set<string>>;
}

type ChangeEvent = { upload: Upload } | { deletedId: string };

function readChangeEvent(data: unknown): ChangeEvent | null {
  if (typeof data !== 'string') return null;
  let value: unknown;
  try {
    value = JSON.parse(data);
  } catch {
    return null;
  }
  if (!isFields(value)) return null;
  if (isFields(value.upload)) {
    const upload = readUpload(value.upload);
    return upload ? { upload } : null;
  }
  if (value.deleted === true && typeof value.uploadId === 'string') return { deletedId: value.uploadId };
  return null;
}

export function createUploadLiveUpdates(options: UploadLiveUpdatesOptions): UploadLiveUpdates {
  const scopes = new Map<string, ScopeState>();

  function stateFor(scope: UploadScope): ScopeState {
    const key = uploadScopeKey(scope);
    let state = scopes.get(key);
    if (!state) {
      state = {
        scope,
        watches: new Set(),
        stream: null,
        open: false,
        opened: false,
        waiting: [],
        known: new Map(),
        loaded: false,
        reloads: new Set(),
      };
      scopes.set(key, state);
    } else {
      // The latest form of a draft scope carries its project.
      state.scope = scope;
    }
    return state;
  }

  function report(state: ScopeState, deleted: string[], documentsChanged: boolean): void {
    if (documentsChanged) {
      const projectId = options.projectOf(state.scope);
      if (projectId) options.onDocumentsChanged(projectId);
    }
    const update: UploadLiveUpdate = { files: [...state.known.values()], deleted };
    for (const watch of [...state.watches]) watch.listener(update);
  }

  function apply(state: ScopeState, change: ChangeEvent): void {
    const uploadId = 'upload' in change ? change.upload.uploadId : change.deletedId;
    for (const touched of state.reloads) touched.add(uploadId);
    const previous = state.known.get(uploadId);
    if ('upload' in change) {
      state.known.set(uploadId, change.upload);
      report(state, [], state.loaded && documentUploadChanged(previous, change.upload));
    } else {
      state.known.delete(uploadId);
      report(state, [uploadId], previous !== undefined && isDocumentUpload(previous));
    }
  }

  const opening = (state: ScopeState) => state.stream !== null && !state.opened;

  /** Reads the scope's status and applies it; answers the files read, or null when the read failed. */
  async function reload(state: ScopeState, forWatchers: boolean): Promise<Upload[] | null> {
    // Whoever waits for a read gets this one: it starts after they asked.
    const waiting = state.waiting.splice(0);
    const touched = new Set<string>();
    state.reloads.add(touched);
    let files: Upload[] | null = null;
    try {
      try {
        files = (await options.api.status(state.scope)).files;
      } catch {
        return null;
      }
      if (forWatchers && state.watches.size === 0) return files;
      const wasLoaded = state.loaded;
      const listed = new Set(files.map((file) => file.uploadId));
      const deleted: string[] = [];
      let documentsChanged = false;
      for (const [uploadId, previous] of state.known) {
        if (listed.has(uploadId) || touched.has(uploadId)) continue;
        state.known.delete(uploadId);
        deleted.push(uploadId);
        if (wasLoaded && isDocumentUpload(previous)) documentsChanged = true;
      }
      for (const file of files) {
        if (touched.has(file.uploadId)) continue;
        if (wasLoaded && documentUploadChanged(state.known.get(file.uploadId), file)) documentsChanged = true;
        state.known.set(file.uploadId, file);
      }
      state.loaded = true;
      report(state, deleted, documentsChanged);
      return files;
    } finally {
      state.reloads.delete(touched);
      for (const answer of waiting) answer(files);
    }
  }

  function openStream(state: ScopeState): void {
    let stream: SharedEventSource;
    try {
      if (!options.openStream) throw new Error('no event source');
      stream = options.openStream(uploadEventsUrl(state.scope));
    } catch {
      void reload(state, true);
      return;
    }
    state.stream = stream;
    state.opened = false;
    const current = () => state.stream === stream;
    stream.addEventListener('open', () => {
      if (!current()) return;
      state.opened = true;
      state.open = true;
      if (state.watches.size > 0) void reload(state, true);
    });
    stream.addEventListener(UPLOAD_CHANGED_EVENT, (event) => {
      if (!current()) return;
      const change = readChangeEvent((event as MessageEvent<unknown>).data);
      if (change) apply(state, change);
    });
    stream.addEventListener('error', () => {
      if (!current()) return;
      state.open = false;
      // An event source that retries by itself is left to it; one that gave up is replaced by
      // reloads after each finished upload, until the next first watcher opens a new stream.
      if (state.opened && stream.readyState !== 2) return;
      stream.close();
      state.stream = null;
      if (state.watches.size > 0) void reload(state, true);
    });
  }

  return {
    watch(scope, listener) {
      const state = stateFor(scope);
      const watch: Watch = { listener };
      state.watches.add(watch);
      if (state.watches.size === 1) openStream(state);
      if (state.loaded) {
        queueMicrotask(() => {
          if (state.watches.has(watch)) listener({ files: [...state.known.values()], deleted: [] });
        });
      }
      return () => {
        if (!state.watches.delete(watch) || state.watches.size > 0) return;
        state.stream?.close();
        state.stream = null;
        state.open = false;
        // The stream's read will not come. Those waiting for it get one of their own, unless a
        // watcher comes back at once (a view mounted again) and its new stream's read serves.
        queueMicrotask(() => {
          if (state.waiting.length > 0 && !opening(state)) void reload(state, false);
        });
      };
    },

    reconcile(scope) {
      const state = stateFor(scope);
      if (!opening(state)) return reload(state, false);
      return new Promise((answer) => {
        const waiter = (files: Upload[] | null) => {
          clearTimeout(limit);
          answer(files);
        };
        state.waiting.push(waiter);
        // A waiter already taken by a read in progress is answered by it.
        const limit = setTimeout(() => {
          const at = state.waiting.indexOf(waiter);
          if (at < 0) return;
          state.waiting.splice(at, 1);
          void reload(state, false).then(answer);
        }, options.openingReadWaitMs ?? OPENING_READ_WAIT_MS);
      });
    },

    isLive: (scope) => scopes.get(uploadScopeKey(scope))?.open ?? false,

    observe(scope, upload) {
      apply(stateFor(scope), { upload });
    },

    files: (scope) => [...(scopes.get(uploadScopeKey(scope))?.known.values() ?? [])],
  };
}
