// The files each chat's turns sent, kept per chat over the uploads' live updates: watched while
// someone reads them, refreshed by a status reload, and moved to another destination through the
// upload-sessions client. One store serves the page.
import { useCallback, useSyncExternalStore } from 'react';
import { SESSION_SOURCES_CHANGED_EVENT, onWindowEvent } from '../../platform/events';
import type { Upload, UploadDestinationBody, UploadLiveUpdates, UploadSessionsApi } from '../uploads/contracts';
import { uploadLiveUpdates, uploadSessionsApi } from '../uploads/pageUploads';

export interface TurnFilesSnapshot {
  files: readonly Upload[];
  loaded: boolean;
}

export interface TurnFilesStore {
  snapshot(chatId: string): TurnFilesSnapshot;
  subscribe(chatId: string, listener: () => void): () => void;
  refresh(chatId: string): void;
  setDestination(chatId: string, uploadId: string, body: UploadDestinationBody): Promise<Upload>;
}

const EMPTY: TurnFilesSnapshot = Object.freeze({ files: Object.freeze([]), loaded: false });

interface ChatState {
  snapshot: TurnFilesSnapshot;
  listeners: Set<() => void>;
  stop: (() => void) | null;
}

export function createTurnFilesStore(live: Pick<UploadLiveUpdates, 'watch' | 'reconcile' | 'isLive' | 'observe'>, api: Pick<UploadSessionsApi, 'setDestination'>): TurnFilesStore {
  const chats = new Map<string, ChatState>();
  let stopEvents: (() => void) | null = null;

  const stateFor = (chatId: string): ChatState => {
    let state = chats.get(chatId);
    if (!state) {
      state = { snapshot: EMPTY, listeners: new Set(), stop: null };
      chats.set(chatId, state);
    }
    return state;
  };

  const store: TurnFilesStore = {
    snapshot: (chatId) => chats.get(chatId)?.snapshot ?? EMPTY,

    subscribe(chatId, listener) {
      stopEvents ??= onWindowEvent(SESSION_SOURCES_CHANGED_EVENT, (event) => store.refresh(event.detail.chatId));
      const state = stateFor(chatId);
      state.listeners.add(listener);
      state.stop ??= live.watch({ chatId }, (update) => {
        state.snapshot = { files: update.files.filter((file) => file.sentAt !== null), loaded: true };
        for (const notify of [...state.listeners]) notify();
      });
      return () => {
        if (!state.listeners.delete(listener) || state.listeners.size > 0) return;
        state.stop?.();
        state.stop = null;
      };
    },

    refresh(chatId) {
      if ((chats.get(chatId)?.listeners.size ?? 0) > 0) void live.reconcile({ chatId });
    },

    async setDestination(chatId, uploadId, body) {
      const upload = await api.setDestination(uploadId, body);
      const scope = { chatId };
      live.observe(scope, upload);
      if (!live.isLive(scope)) void live.reconcile(scope);
      return upload;
    },
  };
  return store;
}

export const turnFilesStore = createTurnFilesStore(uploadLiveUpdates, uploadSessionsApi);

const NO_FILES: readonly Upload[] = Object.freeze([]);
const noSubscription = (): (() => void) => () => undefined;

/** The chat's sent files, re-rendering on change; none without a chat. */
export function useTurnFiles(chatId: string | null, store: TurnFilesStore = turnFilesStore): readonly Upload[] {
  const subscribe = useCallback((listener: () => void) => (chatId === null ? noSubscription() : store.subscribe(chatId, listener)), [chatId, store]);
  const read = () => (chatId === null ? NO_FILES : store.snapshot(chatId).files);
  return useSyncExternalStore(subscribe, read, read);
}

/** The sent file with the upload id; without one, the only sent file of that name. */
export function findTurnFile(files: readonly Upload[], uploadId: string | undefined, name: string): Upload | undefined {
  if (uploadId !== undefined) return files.find((file) => file.uploadId === uploadId);
  const named = files.filter((file) => file.name === name);
  return named.length === 1 ? named[0] : undefined;
}

export function useTurnFile(chatId: string, uploadId: string | undefined, name: string): Upload | undefined {
  return findTurnFile(useTurnFiles(chatId), uploadId, name);
}
