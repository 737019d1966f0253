// The provider's source: the statuses kept fresh from the server while the page is visible, driven
// by the organization-wide invalidation stream, and the acknowledgement of a seen result.
import { useCallback, useEffect, useMemo, useRef, useState } from 'react';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent, subscribeWorkspaceEvents, type ResourceKind } from '../../platform';
import {
  NO_CHAT_RUN_STATUSES,
  fetchChatRunStatuses,
  markRunResultSeen,
  sameChatRunStatuses,
  type ChatRunStatus,
  type ChatRunStatuses,
} from './chatRunStatuses';

export const CHAT_RUN_STATUS_KINDS: readonly ResourceKind[] = ['chat-runs', 'chat-activity', 'agent-governance', 'agent-task'];

export type AcknowledgeResult = (chatId: string, runId: string, signal?: AbortSignal) => Promise<boolean>;

export interface ChatRunStatusesValue {
  statuses: ChatRunStatuses;
  acknowledgeResult: AcknowledgeResult;
}

function isPageVisible(): boolean {
  return document.visibilityState !== 'hidden';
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
  const [statuses, setStatuses] = useState<ChatRunStatuses>(NO_CHAT_RUN_STATUSES);
  const generation = useRef(0);
  const inFlight = useRef<AbortController | null>(null);
  const acknowledgements = useRef(new Map<string, Promise<boolean>>());

  const refresh = useCallback(async () => {
    inFlight.current?.abort();
    const controller = new AbortController();
    inFlight.current = controller;
    const round = generation.current;
    try {
      const next = await fetchChatRunStatuses(controller.signal);
      if (controller.signal.aborted || round !== generation.current) return;
      setStatuses((held) => (sameChatRunStatuses(held, next) ? held : next));
    } catch {
      // The last good statuses stay until a later refresh succeeds.
    } finally {
      if (inFlight.current === controller) inFlight.current = null;
    }
  }, []);

  useEffect(() => {
    let unsubscribe: (() => void) | null = null;
    const stop = () => {
      generation.current += 1;
      unsubscribe?.();
      unsubscribe = null;
      inFlight.current?.abort();
      inFlight.current = null;
    };
    const start = () => {
      stop();
      if (!isPageVisible()) return;
      unsubscribe = subscribeWorkspaceEvents({
        projectId: null,
        kinds: CHAT_RUN_STATUS_KINDS,
        refresh,
        isImmediate: true,
      });
    };
    const stopOrganization = onWindowEvent(ORGANIZATION_CHANGED_EVENT, () => {
      stop();
      setStatuses(NO_CHAT_RUN_STATUSES);
      start();
    });
    document.addEventListener('visibilitychange', start);
    start();
    return () => {
      document.removeEventListener('visibilitychange', start);
      stopOrganization();
      stop();
    };
  }, [refresh]);

  const acknowledgeResult = useCallback<AcknowledgeResult>((chatId, runId, signal) => {
    const key = `${chatId}\n${runId}`;
    const running = acknowledgements.current.get(key);
    if (running) return running;
    const acknowledgement = (async () => {
      const seen = await markRunResultSeen(chatId, runId, signal);
      if (!seen) return false;
      setStatuses((held) => withResultSeen(held, chatId, runId));
      void refresh();
      return true;
    })().finally(() => acknowledgements.current.delete(key));
    acknowledgements.current.set(key, acknowledgement);
    return acknowledgement;
  }, [refresh]);

  return useMemo(() => ({ statuses, acknowledgeResult }), [statuses, acknowledgeResult]);
}
