// The member's pinned chats: one store for the page (the platform's pinned-items store), reloaded
// whenever chats or their pins change, on focus and on an organization change; and the pin change
// that every place offering "Pin" and "Unpin" calls, which reports its own failures by toast.
import { useMemo, useSyncExternalStore } from 'react';
import { apiRoute } from '../../platform/api';
import { createPinnedItemsStore } from '../../platform/cache';
import { CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT } from '../../platform/events';
import { toast } from '../../platform/ui';
import type { RequestFunction } from '../runs/followAgentRun';
import { notifyChatsChanged } from './chatOperations';
import { CHAT_OPERATION_TEXTS, PIN_TOAST_TEXTS } from './chatOperationTexts';
import type { Chat } from './chatRecord';
import { fetchChatList, sendChatRequest } from './chatRequest';

/** GET chats/pinned: the pinned chats in the server's order. */
export function fetchPinnedChats(request?: RequestFunction): Promise<Chat[]> {
  return fetchChatList(
    apiRoute('chats', 'pinned'),
    { failure: CHAT_OPERATION_TEXTS.pinnedLoadFailed, invalid: CHAT_OPERATION_TEXTS.pinnedInvalid },
    { request },
  );
}

export const pinnedChatsStore = createPinnedItemsStore<Chat>({
  load: () => fetchPinnedChats(),
  events: [CHAT_PINS_CHANGED_EVENT, CHATS_CHANGED_EVENT],
  staleTimeMs: 0,
  onChanged: notifyChatsChanged,
  onRefreshError: () => toast.error(PIN_TOAST_TEXTS.refreshFailed, PIN_TOAST_TEXTS.refreshFailedDescription),
});

/** PUT (pin) or DELETE (unpin) chats/{chatId}/pin. */
export async function requestChatPin(chatId: string, pinned: boolean, request?: RequestFunction): Promise<void> {
  await sendChatRequest(apiRoute('chats', chatId, 'pin'), {
    method: pinned ? 'PUT' : 'DELETE',
    request,
    failure: CHAT_OPERATION_TEXTS.pinFailed,
    showsServerMessage: false,
  });
}

/**
 * Pins or unpins a chat through the store; nothing while that chat's pin change runs. A refusal
 * leaves the list as it was and shows a toast; this never throws.
 */
export async function setChatPinned(chatId: string, pinned: boolean, request?: RequestFunction): Promise<void> {
  try {
    await pinnedChatsStore.setPinned(chatId, pinned, () => requestChatPin(chatId, pinned, request));
  } catch {
    toast.error(pinned ? PIN_TOAST_TEXTS.notPinned : PIN_TOAST_TEXTS.notUnpinned, PIN_TOAST_TEXTS.tryAgain);
  }
}

export interface PinnedChats {
  /** The pinned chats; null until the first load ended. */
  pinneds: readonly Chat[] | null;
  ids: ReadonlySet<string>;
  /** The ids whose pin change runs. */
  pinning: ReadonlySet<string>;
  setPinned: (chatId: string, pinned: boolean) => Promise<void>;
  refresh: () => Promise<boolean>;
}

const refreshPinnedChats = () => pinnedChatsStore.refresh();

export function usePinnedChats(): PinnedChats {
  const snapshot = useSyncExternalStore(pinnedChatsStore.subscribe, pinnedChatsStore.getSnapshot);
  return useMemo(
    () => ({
      pinneds: snapshot.items,
      ids: new Set((snapshot.items ?? []).map((chat) => chat.id)),
      pinning: snapshot.pending,
      setPinned: setChatPinned,
      refresh: refreshPinnedChats,
    }),
    [snapshot],
  );
}
