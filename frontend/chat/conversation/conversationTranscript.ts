// The stored transcript of a chat view outside React: the loads of the open chat's messages, the
// drop of what the view held once another chat opens, the abort of the previous chat's loads, a
// run's result read again (the agent's context, then the messages) and the Retry of a failed load.
// A part of the conversation (`createConversation`); the two chat views differ by their mode.
import { apiRoute } from '../../platform/api';
import { createLatestLoad, type LatestLoad } from '../../platform/cache';
import { RESULT_REFRESH_TIMEOUT_MS } from '../controller/resultRefreshRecovery';
import { resultKey } from '../controller/unseenResultLoader';
import { patched, createStore, type ReadableStore } from '../runtime/store';
import { fetchTranscript, runTranscriptLoad, type TranscriptLoadOptions } from './chatTranscript';
import type { ConversationMode } from './conversationMode';
import { scopedSignal } from './scopedSignal';
import { transcriptForChat, type ShownTranscript } from './shownTranscript';

export interface ConversationTranscriptOptions {
  /** Where the messages are read, whether a load is tried again, what a missing chat and a Retry show. */
  mode: Pick<ConversationMode, 'addressedInProject' | 'transcriptRetries' | 'missingChat' | 'retryShowsLoading'>;
  /** Reads the agent's context of the chat (with the transcript when a chat opens or a run's result comes). */
  refreshContext: (chatId: string, signal: AbortSignal) => Promise<void>;
  /** One attempt of a load of the messages at the address. */
  fetchTranscript?: (url: string, options: { signal: AbortSignal }) => ReturnType<typeof fetchTranscript>;
  wait?: TranscriptLoadOptions['wait'];
}

/** Where the view is: its project (null for a standalone chat), and what drops a thread the address names (project view, on a 404). */
export interface TranscriptView {
  projectId: string | null;
  discardRouteThread?: (chatId: string) => boolean;
}

export interface ConversationTranscriptState extends ShownTranscript {
  /** The chat the view showed when the state was last set; another chat sees the state through `shownTranscriptOf`. */
  activeChat: string | null;
}

export interface ConversationTranscript extends ReadableStore<ConversationTranscriptState> {
  /** The chat the view shows (null: none): what the view held of another chat goes, and its answers are dropped. */
  setActiveChat: (chatId: string | null) => void;
  setView: (view: TranscriptView) => void;
  /** The view went: loads still in flight are dropped, what is shown stays. */
  detach: () => void;
  /** The chat opened: the previous chat's loads are aborted, its context is read and, unless shown, its transcript. */
  openChat: (chatId: string | null) => void;
  /** The open chat's loads end (the view went, or another chat opens). */
  closeChat: () => void;
  /** The open chat's signal, which the view's other reads follow; one that never aborts before the view opens a chat. */
  chatSignal: () => AbortSignal;
  /** Loads the chat's messages; a load of the run marks its result as loaded once it lands. */
  load: (chatId: string, runId?: string, signal?: AbortSignal) => Promise<void>;
  /** A run's result: the context and the transcript read again, within the refresh's time. */
  loadRunResult: (chatId: string, runId: string, signal: AbortSignal) => Promise<void>;
  /** The run whose result the user has not seen yet, which a Retry loads the transcript of. */
  setUnseenRun: (runId: string | null) => void;
  /** Loads the open chat's transcript again after a failure (the standalone view shows it loading meanwhile). */
  retry: () => void;
  /** The key (`resultKey`) of the last run whose transcript landed. */
  readonly loadedResultKey: { current: string | null };
}

/** The transcript as the view shows it for `chatId`, the state of another chat dropped at once. */
export function shownTranscriptOf(state: ConversationTranscriptState, chatId: string | null): ShownTranscript {
  if (state.activeChat === chatId) return state;
  const { chatId: shown, transcript } = transcriptForChat(state, chatId);
  return { chatId: shown, transcript };
}

export function createConversationTranscript(options: ConversationTranscriptOptions): ConversationTranscript {
  const { mode, refreshContext } = options;
  const attempt = options.fetchTranscript ?? fetchTranscript;
  const store = createStore<ConversationTranscriptState>({ activeChat: null, chatId: null, transcript: [] });
  const update = (patch: Partial<ConversationTranscriptState>) => store.setState(patched(store.getState(), patch));
  // Undefined once the view went: no load matches it.
  let activeChat: string | null | undefined = null;
  let view: TranscriptView = { projectId: null };
  let chatScope: AbortController | null = null;
  let unseenRun: string | null = null;
  const loadedResultKey = { current: null as string | null };
  // Per chat, only the last load counts: a newer one drops the one in flight, whose attempts end
  // without landing. The load a latest load runs is the one `load` has just prepared.
  const latestLoads = new Map<string, LatestLoad>();
  let nextLoad: (latest: AbortSignal) => Promise<void> = () => Promise.resolve();

  const load = (chatId: string, runId?: string, signal?: AbortSignal): Promise<void> => {
    let latest = latestLoads.get(chatId);
    if (!latest) {
      latest = createLatestLoad<undefined>({ load: (latestSignal) => nextLoad(latestSignal).then(() => undefined), take: () => undefined });
      latestLoads.set(chatId, latest);
    }
    latest.drop();
    nextLoad = (latestSignal) => loadOnce(chatId, runId, signal, latestSignal);
    return latest.run().then(() => undefined);
  };

  const loadOnce = (chatId: string, runId: string | undefined, signal: AbortSignal | undefined, latest: AbortSignal): Promise<void> => {
    const scope = scopedSignal([chatScope?.signal, signal]);
    const { projectId } = view;
    const url = !mode.addressedInProject || projectId === null ? apiRoute('chats', chatId, 'messages') : apiRoute('projects', projectId, 'chats', chatId, 'messages');
    return runTranscriptLoad({
      attempt: (attemptSignal) => attempt(url, { signal: attemptSignal }),
      signal: scope.signal,
      isCurrent: () => activeChat === chatId && !latest.aborted,
      retries: mode.transcriptRetries,
      wait: options.wait,
      onLoaded: (messages) => {
        update({ chatId, transcript: messages });
        if (runId !== undefined) loadedResultKey.current = resultKey(chatId, runId);
      },
      onNotFound: () => {
        if (mode.missingChat === 'fails') update({ transcript: 'error' });
        else view.discardRouteThread?.(chatId);
      },
      onFailed: () => update({ transcript: 'error' }),
    }).finally(scope.release);
  };

  // The closed chat's scope stays, aborted: a read asked for after the view left ends at once.
  const closeChat = () => {
    chatScope?.abort();
  };

  return {
    getState: store.getState,
    subscribe: store.subscribe,
    setActiveChat(chatId) {
      activeChat = chatId;
      const state = store.getState();
      if (state.activeChat !== chatId) update({ activeChat: chatId, ...shownTranscriptOf(state, chatId) });
    },
    setView(next) {
      view = next;
    },
    detach() {
      activeChat = undefined;
    },
    openChat(chatId) {
      closeChat();
      const scope = new AbortController();
      chatScope = scope;
      if (chatId === null) return;
      // The reads store their answers after they arrive, never while the chat opens.
      void refreshContext(chatId, scope.signal).catch(() => undefined);
      if (store.getState().chatId !== chatId) void load(chatId);
    },
    closeChat,
    chatSignal: () => chatScope?.signal ?? new AbortController().signal,
    load,
    async loadRunResult(chatId, runId, signal) {
      const bounded = scopedSignal([signal], RESULT_REFRESH_TIMEOUT_MS);
      try {
        await refreshContext(chatId, bounded.signal);
        await load(chatId, runId, bounded.signal);
      } finally {
        bounded.release();
      }
    },
    setUnseenRun(runId) {
      unseenRun = runId;
    },
    retry() {
      const chatId = activeChat;
      if (!chatId) return;
      if (mode.retryShowsLoading) update({ transcript: 'loading' });
      void load(chatId, unseenRun ?? undefined);
    },
    loadedResultKey,
  };
}
