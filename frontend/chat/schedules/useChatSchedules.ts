// The schedules of the open project chat and what they ask of the user: a resource per chat, read
// whenever the chat opens, reloaded after each write. The schedule card's actions run one at a time (busy while one
// runs) and their failures are quiet, the lists staying as last read; an approved authorization to
// create or renew a schedule is carried out here, and its failure shows an error toast, so the user
// never believes in a schedule that does not exist.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import {
  createScheduleFromAuthorization,
  fetchAgentSchedules,
  fetchAttentionItems,
  renewScheduleFromAuthorization,
  requestRenewedAuthority,
  runAgentScheduleAction,
  type AgentScheduleAction,
  type AgentScheduleSummary,
  type AttentionItem,
} from '../../agents/contracts';
import { defineResource, useResource } from '../../platform/cache';
import { toast } from '../../platform/ui';

/** The fields of an approved authorization that decide its follow-up. */
export interface ApprovedAuthorization {
  id: string;
  actionName?: string | null;
}

export interface ChatSchedulesOptions {
  /** Gets the pending authorization that a request for renewed authority answered. */
  onAuthorizationRenewed?: (authorization: unknown) => void;
}

export interface ChatSchedules {
  /** The open chat's schedules. */
  schedules: readonly AgentScheduleSummary[];
  /** The open chat's attention items. */
  attentionItems: readonly AttentionItem[];
  /** An action or renewal request runs. */
  busy: boolean;
  reload: () => Promise<void>;
  runAction: (scheduleId: string, action: AgentScheduleAction) => Promise<void>;
  renewAuthority: (scheduleId: string) => Promise<void>;
  /**
   * Carries out an approved authorization that creates or renews a schedule and answers true; answers
   * false, doing nothing, for any other action, which the caller resumes.
   */
  applyApprovedAuthorization: (authorization: ApprovedAuthorization) => Promise<boolean>;
}

interface ChatLists {
  schedules: AgentScheduleSummary[];
  attentionItems: AttentionItem[];
}

/** The chat's own entries of the organization's schedules and attention items; read again on every open. */
const chatSchedulesResource = defineResource<string, ChatLists>({
  key: (chatId) => `chat:${chatId}:schedules`,
  staleTimeMs: 0,
  load: async (chatId) => {
    const [schedules, attentionItems] = await Promise.all([fetchAgentSchedules(), fetchAttentionItems()]);
    return {
      schedules: schedules.filter((schedule) => schedule.chatId === chatId),
      attentionItems: attentionItems.filter((item) => item.chatId === chatId),
    };
  },
});

const NONE: readonly never[] = [];

const APPROVED_FOLLOW_UPS = new Map<string, (authorizationId: string) => Promise<void>>([
  ['schedule_agent_task', createScheduleFromAuthorization],
  ['renew_agent_schedule', renewScheduleFromAuthorization],
]);

export function useChatSchedules(chatId: string | null, options: ChatSchedulesOptions = {}): ChatSchedules {
  // A failed read keeps what was shown: the resource keeps its value and notes the failure.
  const { state, reload } = useResource(chatSchedulesResource, chatId);
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  const latestChat = useRef(chatId);
  const latestOptions = useRef(options);
  useLayoutEffect(() => {
    latestChat.current = chatId;
    latestOptions.current = options;
  });

  const runExclusive = useCallback(async (work: () => Promise<void>) => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    try {
      await work();
    } catch {
      // The card shows no failure; the lists stay as last read.
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);

  const runAction = useCallback(
    (scheduleId: string, action: AgentScheduleAction) =>
      runExclusive(async () => {
        await runAgentScheduleAction(scheduleId, action);
        await reload();
      }),
    [reload, runExclusive],
  );

  const renewAuthority = useCallback(
    (scheduleId: string) =>
      runExclusive(async () => {
        const asked = latestChat.current;
        const authorization = await requestRenewedAuthority(scheduleId);
        // An answer that arrives after another chat opened belongs to no shown chat.
        if (authorization !== null && asked === latestChat.current) latestOptions.current.onAuthorizationRenewed?.(authorization);
      }),
    [runExclusive],
  );

  const applyApprovedAuthorization = useCallback(
    async (authorization: ApprovedAuthorization) => {
      const followUp = APPROVED_FOLLOW_UPS.get(authorization.actionName ?? '');
      if (followUp === undefined) return false;
      try {
        await followUp(authorization.id);
      } catch (error) {
        toast.error(error instanceof Error ? error.message : String(error));
        return true;
      }
      await reload();
      return true;
    },
    [reload],
  );

  const shown = state.status === 'ready' ? state.data : null;
  return {
    schedules: shown?.schedules ?? NONE,
    attentionItems: shown?.attentionItems ?? NONE,
    busy,
    reload,
    runAction,
    renewAuthority,
    applyApprovedAuthorization,
  };
}
