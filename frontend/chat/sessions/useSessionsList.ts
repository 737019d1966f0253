// All the member's sessions, as the sidebar and the sessions page list them: read through the
// resource cache, newest load wins, a failure keeps the last list, and the list follows the page's
// chat events, the organization and the server's "chat-activity" announcements.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import {
  CHATS_CHANGED_EVENT,
  ORGANIZATION_CHANGED_EVENT,
  RESOURCE_STALE_TIME_MS,
  apiRoute,
  invalidateCachedResource,
  invalidateOncePer,
  loadCachedResource,
  onWindowEvent,
  subscribeGlobalWorkspaceEvents,
} from '../../platform';
import type { RequestFunction } from '../runs/followAgentRun';
import { CHAT_OPERATION_TEXTS, listRequestFailedText } from './chatOperationTexts';
import type { Chat } from './chatRecord';
import { fetchChatList } from './chatRequest';

export const SESSIONS_CACHE_KEY = 'sidebar:sessions';

/** GET chats: the member's sessions in the server's order. */
export function fetchSessions(request?: RequestFunction): Promise<Chat[]> {
  return fetchChatList(
    apiRoute('chats'),
    { failure: 'sessions request failed', refusal: (status) => listRequestFailedText('sessions', status), invalid: CHAT_OPERATION_TEXTS.sessionsInvalid },
    { request },
  );
}

export interface SessionsListOptions {
  /** Each load shows as loading for at least this long (a skeleton that does not flicker). */
  minimumLoadingDurationMs?: number;
}

export interface SessionsList {
  /** null before the first answer, and again right after an organization change. */
  sessions: readonly Chat[] | null;
  /** The last load failed; the last list stays. */
  error: boolean;
  isLoading: boolean;
  refresh: () => Promise<void>;
}

interface ListState {
  sessions: readonly Chat[] | null;
  error: boolean;
  isLoading: boolean;
}

function waitUntil(startedAt: number, durationMs: number): Promise<void> {
  const remaining = startedAt + durationMs - Date.now();
  return remaining > 0 ? new Promise((resolve) => setTimeout(resolve, remaining)) : Promise.resolve();
}

export function useSessionsList({ minimumLoadingDurationMs = 0 }: SessionsListOptions = {}): SessionsList {
  const [state, setState] = useState<ListState>({ sessions: null, error: false, isLoading: true });
  const minimumDuration = useRef(minimumLoadingDurationMs);
  useEffect(() => {
    minimumDuration.current = minimumLoadingDurationMs;
  }, [minimumLoadingDurationMs]);
  const reload = useRef<(() => Promise<void>) | null>(null);

  useEffect(() => {
    let generation = 0;
    let unmounted = false;

    const load = async (): Promise<void> => {
      generation += 1;
      const run = generation;
      const startedAt = Date.now();
      const isCurrent = () => !unmounted && run === generation;
      setState((current) => (current.isLoading ? current : { ...current, isLoading: true }));
      let loaded: readonly Chat[] | null = null;
      try {
        loaded = await loadCachedResource(SESSIONS_CACHE_KEY, () => fetchSessions(), { staleTimeMs: RESOURCE_STALE_TIME_MS });
      } catch {
        loaded = null;
      }
      if (!isCurrent()) return;
      await waitUntil(startedAt, minimumDuration.current);
      if (!isCurrent()) return;
      const sessions = loaded;
      setState((current) =>
        sessions === null ? { ...current, error: true, isLoading: false } : { sessions, error: false, isLoading: false },
      );
    };

    const reloadAfter = (event: Event) => {
      // Several lists hear one event; the first drops the cached list and all share its reload.
      invalidateOncePer(SESSIONS_CACHE_KEY, event);
      setState((current) => (current.error ? { ...current, error: false } : current));
      void load();
    };

    reload.current = () => {
      invalidateCachedResource(SESSIONS_CACHE_KEY);
      return load();
    };
    void load();
    const stopOrganization = onWindowEvent(ORGANIZATION_CHANGED_EVENT, (event) => {
      generation += 1;
      setState((current) => ({ ...current, sessions: null }));
      reloadAfter(event);
    });
    const stopChats = onWindowEvent(CHATS_CHANGED_EVENT, reloadAfter);
    const stopActivity = subscribeGlobalWorkspaceEvents(['chat-activity'], () => reload.current?.() ?? Promise.resolve(), {
      isImmediate: false,
    });
    return () => {
      unmounted = true;
      reload.current = null;
      stopOrganization();
      stopChats();
      stopActivity();
    };
  }, []);

  const refresh = useCallback(() => reload.current?.() ?? Promise.resolve(), []);
  return useMemo(() => ({ ...state, refresh }), [state, refresh]);
}
