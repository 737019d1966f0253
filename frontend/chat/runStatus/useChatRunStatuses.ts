// The provider's source: the statuses kept fresh from the server while the page is visible, driven
// by the organization-wide invalidation stream, and the acknowledgement of a seen result.
import { useCallback, useMemo, useRef } from 'react';
import { NO_ARGUMENTS, defineResource, peekCachedResource, useResource, writeResource, type NoArguments } from '../../platform/cache';
import { type ResourceKind } from '../../platform/events';
import {
  NO_CHAT_RUN_STATUSES,
  fetchChatRunStatuses,
  keepUnchangedStatuses,
  markRunResultSeen,
  type ChatRunStatus,
  type ChatRunStatuses,
} from './chatRunStatuses';

export const CHAT_RUN_STATUS_KINDS: readonly ResourceKind[] = ['chat-runs', 'chat-activity', 'agent-governance', 'agent-task'];

const CHAT_RUN_STATUSES_KEY = 'agent-runs:chat-statuses';

/**
 * The chats' run statuses; an answer equal to the statuses held keeps their map, and a changed one
 * keeps the objects of the chats' statuses that did not change, so that only what shows a changed
 * status renders again. A failed load keeps the last good statuses.
 */
export const CHAT_RUN_STATUSES_RESOURCE = defineResource<NoArguments, ChatRunStatuses>({
  key: () => CHAT_RUN_STATUSES_KEY,
  load: async (_arguments, signal) => {
    const next = await fetchChatRunStatuses(signal);
    const held = peekCachedResource<ChatRunStatuses>(CHAT_RUN_STATUSES_KEY);
    return held === undefined ? next : keepUnchangedStatuses(held, next);
  },
  revalidate: true,
  onlyWhileVisible: true,
  invalidatedBy: { kinds: CHAT_RUN_STATUS_KINDS },
});

export type AcknowledgeResult = (chatId: string, runId: string, signal?: AbortSignal) => Promise<boolean>;

export interface ChatRunStatusesValue {
  statuses: ChatRunStatuses;
  acknowledgeResult: AcknowledgeResult;
}

/** The statuses after a seen acknowledgement of the chat's run; the same map when nothing changes. */
export function withResultSeen(statuses: ChatRunStatuses, chatId: string, runId: string): ChatRunStatuses {
  const status = statuses.get(chatId);
  if (!status || status.runId !== runId || status.indicator !== 'unseen_result') return statuses;
  const next = new Map<string, ChatRunStatus>(statuses);
  if (status.awaitingDecision) next.set(chatId, { ...status, indicator: 'awaiting_decision' });
  else next.delete(chatId);
  return next;
}

export function useChatRunStatuses(): ChatRunStatusesValue {
  const { state, reload } = useResource(CHAT_RUN_STATUSES_RESOURCE, NO_ARGUMENTS);
  const statuses = state.status === 'ready' ? state.data : NO_CHAT_RUN_STATUSES;
  const acknowledgements = useRef(new Map<string, Promise<boolean>>());

  const acknowledgeResult = useCallback<AcknowledgeResult>(
    (chatId, runId, signal) => {
      const key = `${chatId}\n${runId}`;
      const running = acknowledgements.current.get(key);
      if (running) return running;
      const acknowledgement = (async () => {
        const seen = await markRunResultSeen(chatId, runId, signal);
        if (!seen) return false;
        writeResource(CHAT_RUN_STATUSES_RESOURCE, NO_ARGUMENTS, (held) => withResultSeen(held ?? NO_CHAT_RUN_STATUSES, chatId, runId));
        void reload();
        return true;
      })().finally(() => acknowledgements.current.delete(key));
      acknowledgements.current.set(key, acknowledgement);
      return acknowledgement;
    },
    [reload],
  );

  return useMemo(() => ({ statuses, acknowledgeResult }), [statuses, acknowledgeResult]);
}
