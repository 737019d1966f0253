// All the member's sessions, as the sidebar and the sessions page list them: a resource of the
// page, shared by every list, that a failure leaves on the last list and that follows the page's
// chat events, the organization and the server's "chat-activity" announcements.
import { useMemo } from 'react';
import { apiRoute } from '../../platform/api';
import { NO_ARGUMENTS, RESOURCE_STALE_TIME_MS, defineResource, useResource, type NoArguments } from '../../platform/cache';
import { CHATS_CHANGED_EVENT } from '../../platform/events';
import { CHAT_OPERATION_TEXTS, listRequestFailedText } from './chatOperationTexts';
import type { Chat } from './chatRecord';
import { fetchChatList, type ChatListAnswer } from './chatRequest';

export const SESSIONS_CACHE_KEY = 'sidebar:sessions';

// The last sessions answer: a reload that brings the same list (the event stream reconnecting, a
// "chat-activity" that changed nothing) gives back the list already held, unread and uncompared.
const lastSessionsAnswer: { current: ChatListAnswer | null } = { current: null };

/** GET chats: the member's sessions in the server's order. */
export function fetchSessions(signal?: AbortSignal): Promise<Chat[]> {
  return fetchChatList(
    apiRoute('chats'),
    { failure: 'sessions request failed', refusal: (status) => listRequestFailedText('sessions', status), invalid: CHAT_OPERATION_TEXTS.sessionsInvalid },
    { signal, lastAnswer: lastSessionsAnswer },
  );
}

export const SESSIONS_RESOURCE = defineResource<NoArguments, readonly Chat[]>({
  key: () => SESSIONS_CACHE_KEY,
  load: (_arguments, signal) => fetchSessions(signal),
  staleTimeMs: RESOURCE_STALE_TIME_MS,
  invalidatedBy: { kinds: ['chat-activity'], events: [CHATS_CHANGED_EVENT] },
});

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

export function useSessionsList({ minimumLoadingDurationMs = 0 }: SessionsListOptions = {}): SessionsList {
  const { state, reload } = useResource(SESSIONS_RESOURCE, NO_ARGUMENTS, { minimumLoadingMs: minimumLoadingDurationMs });
  return useMemo(
    () => ({
      sessions: state.status === 'ready' ? state.data : null,
      error: state.status === 'error' || (state.status === 'ready' && state.refreshError !== null),
      isLoading: state.status === 'loading' || (state.status === 'ready' && state.refreshing),
      refresh: reload,
    }),
    [state, reload],
  );
}
