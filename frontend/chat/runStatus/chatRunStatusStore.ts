// The run statuses held for the rows that show them, one chat at a time: a row subscribes to its
// own chat's status, and a new map of statuses wakes only the subscribers of the chats whose
// status changed, so that one chat's run redraws its own rows and nothing else.
import { useCallback, useSyncExternalStore } from 'react';
import { NO_CHAT_RUN_STATUSES, type ChatRunStatus, type ChatRunStatuses } from './chatRunStatuses';

export interface ChatRunStatusStore {
  /** The chat's status, or undefined when it has none. */
  get: (chatId: string) => ChatRunStatus | undefined;
  /** Calls the listener when this chat's status changes; returns the unsubscribe. */
  subscribe: (chatId: string, listener: () => void) => () => void;
  /** Holds the new statuses and wakes the subscribers of the chats whose status changed. */
  publish: (statuses: ChatRunStatuses) => void;
}

export function createChatRunStatusStore(): ChatRunStatusStore {
  let held: ChatRunStatuses = NO_CHAT_RUN_STATUSES;
  const listeners = new Map<string, Set<() => void>>();

  const wake = (chatId: string) => {
    const chatListeners = listeners.get(chatId);
    if (chatListeners) for (const listener of [...chatListeners]) listener();
  };

  return {
    get: (chatId) => held.get(chatId),
    subscribe: (chatId, listener) => {
      let chatListeners = listeners.get(chatId);
      if (!chatListeners) {
        chatListeners = new Set();
        listeners.set(chatId, chatListeners);
      }
      chatListeners.add(listener);
      return () => {
        chatListeners.delete(listener);
        if (chatListeners.size === 0 && listeners.get(chatId) === chatListeners) listeners.delete(chatId);
      };
    },
    publish: (statuses) => {
      if (statuses === held) return;
      const before = held;
      held = statuses;
      // Only the chats someone watches are compared, by their status objects: a new map keeps the
      // objects of the statuses that did not change (keepUnchangedStatuses).
      for (const chatId of [...listeners.keys()]) {
        if (before.get(chatId) !== statuses.get(chatId)) wake(chatId);
      }
    },
  };
}

const NO_STATUS = () => undefined;
const NO_SUBSCRIPTION = () => () => undefined;

/** The chat's status from the store, redrawn only when that chat's status changes. */
export function useStoredChatRunStatus(store: ChatRunStatusStore, chatId: string | null | undefined): ChatRunStatus | undefined {
  const subscribe = useCallback((listener: () => void) => (chatId ? store.subscribe(chatId, listener) : NO_SUBSCRIPTION()), [store, chatId]);
  const read = useCallback(() => (chatId ? store.get(chatId) : NO_STATUS()), [store, chatId]);
  return useSyncExternalStore(subscribe, read, read);
}
