// The open chat's message queue, kept current: read on the workspace stream's "chat-queue"
// invalidations while the page is visible, on focus, when the browser is back online, and when this
// or another tab says the chat's queue changed. Only the newest read may change what is shown; a
// chat change, a hidden page and an organization change drop the read in flight.
import { useCallback, useEffect, useMemo, useState, type Dispatch, type SetStateAction } from 'react';
import { createLatestLoad, followPageReloads, type LatestLoad } from '../../platform/cache';
import { MESSAGE_QUEUE_CHANGED_EVENT, onWindowEvent, subscribeGlobalWorkspaceEvents, useOrganizationChange } from '../../platform/events';
import { fieldsOf } from '../../platform/records';
import { MESSAGE_QUEUE_CHANNEL, notifyMessageQueueChanged } from '../controller/messageQueueEvents';
import {
  AgentMessageQueueMutationError,
  QUEUE_UNAVAILABLE_TEXT,
  fetchMessageQueue,
  sendQueueItemAction,
  type MessageQueueItem,
  type MessageQueueSnapshot,
  type QueueActionAnswer,
  type QueueClaimAnswer,
  type QueueItemAction,
} from './messageQueue';

export const QUEUE_LOAD_FAILED_TEXT = 'The message queue could not be loaded';
export const STEER_NOT_APPLIED_TEXT = 'Steer was not applied before the run ended. The message is next in queue.';

export interface MessageQueue {
  snapshot: MessageQueueSnapshot | null;
  error: string | null;
  notice: string | null;
  refresh: () => Promise<void>;
  /**
   * Whether the item waits in the queue as last read; null when the last read failed or none came.
   * After a failed action it answers from the read that action made.
   */
  waits: (itemId: string) => boolean | null;
  claimEdit: (item: MessageQueueItem) => Promise<QueueClaimAnswer>;
  moveToFront: (item: MessageQueueItem) => Promise<QueueActionAnswer>;
  deleteItem: (item: MessageQueueItem) => Promise<QueueActionAnswer>;
  retryItem: (item: MessageQueueItem) => Promise<QueueActionAnswer>;
}

interface QueueState {
  chatId: string | null;
  snapshot: MessageQueueSnapshot | null;
  error: string | null;
  notice: string | null;
}

const EMPTY_STATE: QueueState = { chatId: null, snapshot: null, error: null, notice: null };

function isVisible(): boolean {
  return typeof document === 'undefined' || document.visibilityState !== 'hidden';
}

/** Whether an item that was steering in the previous read is back in the queue: its steer was not applied. */
function steerWasDropped(previous: MessageQueueSnapshot, next: MessageQueueSnapshot): boolean {
  const steering = new Set(previous.items.filter((item) => item.status === 'steering').map((item) => item.id));
  return next.items.some((item) => item.status === 'queued' && steering.has(item.id));
}

interface QueueReads extends LatestLoad {
  waits: (itemId: string) => boolean | null;
}

/**
 * One read at a time of the chat's queue, for one chat in one organization: a newer read, a hidden
 * page, another chat and another organization drop the read in flight, whose answer then counts for
 * nothing.
 */
function queueReads(chatId: string | null, setState: Dispatch<SetStateAction<QueueState>>): QueueReads | null {
  if (!chatId) return null;
  let previous: MessageQueueSnapshot | null = null;
  let lastFailed = false;
  const load = createLatestLoad<MessageQueueSnapshot>({
    load: (signal) => fetchMessageQueue(chatId, signal),
    take: (next) => {
      const dropped = previous !== null && steerWasDropped(previous, next);
      previous = next;
      lastFailed = false;
      setState((current) => {
        const same = current.chatId === chatId;
        const snapshot = same && current.snapshot?.revision === next.revision ? current.snapshot : next;
        const notice = dropped ? STEER_NOT_APPLIED_TEXT : same ? current.notice : null;
        if (same && snapshot === current.snapshot && current.error === null && notice === current.notice) return current;
        return { chatId, snapshot, error: null, notice };
      });
    },
    fail: (error) => {
      lastFailed = true;
      const message = error instanceof Error && error.message !== '' ? error.message : QUEUE_LOAD_FAILED_TEXT;
      setState((current) => (current.chatId === chatId ? { ...current, error: message } : { ...EMPTY_STATE, chatId, error: message }));
    },
  });
  return { ...load, waits: (itemId) => (previous === null || lastFailed ? null : previous.items.some((item) => item.id === itemId)) };
}

// Not a resource: a read is compared with the one before it (a steer that was not applied), and the
// chat's other tabs announce changes on a broadcast channel rather than a page event.
export function useMessageQueue(chatId: string | null): MessageQueue {
  const [state, setState] = useState<QueueState>(EMPTY_STATE);
  const [reads, setReads] = useState(() => queueReads(chatId, setState));
  // A chat change forgets what was shown (also when the view comes back to a chat shown before).
  const [shownChat, setShownChat] = useState(chatId);
  if (shownChat !== chatId) {
    setShownChat(chatId);
    setState({ ...EMPTY_STATE, chatId });
    setReads(queueReads(chatId, setState));
  }

  const refresh = useCallback(async () => {
    if (!reads) return;
    reads.drop();
    await reads.run();
  }, [reads]);

  // The workspace stream while the page is visible, with an immediate first read.
  useEffect(() => {
    if (!reads) return undefined;
    let unsubscribe: (() => void) | null = null;
    const follow = () => {
      if (isVisible() && !unsubscribe) unsubscribe = subscribeGlobalWorkspaceEvents(['chat-queue'], refresh, { isImmediate: true });
    };
    const onVisibility = () => {
      if (isVisible()) {
        follow();
        return;
      }
      unsubscribe?.();
      unsubscribe = null;
      reads.drop();
    };
    follow();
    document.addEventListener('visibilitychange', onVisibility);
    return () => {
      document.removeEventListener('visibilitychange', onVisibility);
      unsubscribe?.();
      reads.drop();
    };
  }, [reads, refresh]);

  // Focus, online, and the signals of this page and of the chat's other tabs and windows.
  useEffect(() => {
    if (!chatId) return undefined;
    const readWhenVisible = () => {
      if (isVisible()) void refresh();
    };
    const names = (value: unknown) => fieldsOf(value).chatId === chatId;
    const stopReloads = followPageReloads({ focus: readWhenVisible, online: readWhenVisible });
    const stopChanged = onWindowEvent(MESSAGE_QUEUE_CHANGED_EVENT, (event) => {
      if (names(event.detail)) readWhenVisible();
    });
    const channel = typeof BroadcastChannel === 'function' ? new BroadcastChannel(MESSAGE_QUEUE_CHANNEL) : null;
    if (channel) {
      channel.onmessage = (event: MessageEvent) => {
        if (names(event.data)) readWhenVisible();
      };
    }
    return () => {
      stopReloads();
      stopChanged();
      channel?.close();
    };
  }, [chatId, refresh]);

  // Another organization: nothing of the old one stays, and the stream is followed afresh.
  useOrganizationChange(() => {
    reads?.drop();
    setState({ ...EMPTY_STATE, chatId });
    setReads(queueReads(chatId, setState));
  });

  const act = useCallback(
    async (item: MessageQueueItem, action: QueueItemAction): Promise<QueueActionAnswer | QueueClaimAnswer> => {
      if (!chatId) throw new AgentMessageQueueMutationError(QUEUE_UNAVAILABLE_TEXT);
      let answer: QueueActionAnswer | QueueClaimAnswer;
      try {
        answer = await sendQueueItemAction(chatId, item, action, refresh);
      } catch (error) {
        // A read that started meanwhile (the stream's) lands before the caller asks what waits.
        await reads?.running();
        throw error;
      }
      setState((current) => (current.chatId === chatId && current.notice !== null ? { ...current, notice: null } : current));
      notifyMessageQueueChanged(chatId);
      await refresh();
      return answer;
    },
    [chatId, reads, refresh],
  );

  const shown = state.chatId === chatId ? state : EMPTY_STATE;
  return useMemo(
    () => ({
      snapshot: shown.snapshot,
      error: shown.error,
      notice: shown.notice,
      refresh,
      waits: (itemId) => reads?.waits(itemId) ?? null,
      claimEdit: (item) => act(item, 'claim-edit') as Promise<QueueClaimAnswer>,
      moveToFront: (item) => act(item, 'move-to-front'),
      deleteItem: (item) => act(item, 'delete'),
      retryItem: (item) => act(item, 'retry'),
    }),
    [shown.snapshot, shown.error, shown.notice, refresh, reads, act],
  );
}
