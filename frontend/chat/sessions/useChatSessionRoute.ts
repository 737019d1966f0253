// The chat of "/chats/:chatId" as its page shows it: the chat the new-chat page created at once,
// else the last one read, else "loading"; then the chat read anew, a first failure tried again
// after 250 ms and a second one shown as "error" (unless the navigation brought the chat). While
// the page is open a "chats-changed" announcement reads it again, and a chat bound to a project
// takes the project id, so the page moves to the project workspace without a remount.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { CHATS_CHANGED_EVENT, loadCachedResource, onWindowEvent, peekCachedResource, writeCachedResource } from '../../platform';
import { fetchChat } from './chatOperations';
import { chatSummaryCacheKey, type Chat } from './chatRecord';

export const ACTIVE_CHAT_STORAGE_KEY = 'qlc.active-chat-id';
export const CHAT_READ_RETRY_MS = 250;

export type ChatRouteState = 'loading' | 'error' | Chat;

function readChatThroughCache(chatId: string): Promise<Chat> {
  return loadCachedResource(chatSummaryCacheKey(chatId), () => fetchChat(chatId), { revalidate: true });
}

function rememberActiveChat(chatId: string): void {
  try {
    sessionStorage.setItem(ACTIVE_CHAT_STORAGE_KEY, chatId);
  } catch {
    // A blocked storage only loses the memory of the last chat.
  }
}

export interface ChatSessionRoute {
  state: ChatRouteState;
  /** The agent bound the chat to a project: the chat and its cached summary take the project. */
  bindToProject: (projectId: string) => void;
}

export function useChatSessionRoute(chatId: string, createdChat: Chat | undefined): ChatSessionRoute {
  const fromNavigation = createdChat?.id === chatId ? createdChat : undefined;
  const [state, setState] = useState<ChatRouteState>(() => fromNavigation ?? peekCachedResource<Chat>(chatSummaryCacheKey(chatId)) ?? 'loading');
  const shown = useRef(state);
  useLayoutEffect(() => {
    shown.current = state;
  });

  useEffect(() => {
    const alive = { mounted: true };
    const isMounted = () => alive.mounted;
    const read = async (attempt: number): Promise<void> => {
      try {
        const chat = await readChatThroughCache(chatId);
        if (alive.mounted) setState(chat);
      } catch {
        if (!alive.mounted || fromNavigation) return;
        if (attempt === 0) {
          await new Promise((resolve) => setTimeout(resolve, CHAT_READ_RETRY_MS));
          if (isMounted()) await read(1);
          return;
        }
        setState('error');
      }
    };
    void read(0);
    const stopListening = onWindowEvent(CHATS_CHANGED_EVENT, () => {
      readChatThroughCache(chatId)
        .then((chat) => {
          const current = shown.current;
          if (!alive.mounted || typeof current === 'string' || chat.id !== current.id) return;
          if (chat.title === current.title && chat.projectId === current.projectId) return;
          const next: Chat = { ...current, title: chat.title, projectId: chat.projectId };
          writeCachedResource(chatSummaryCacheKey(chatId), next);
          setState(next);
        })
        .catch(() => undefined);
    });
    return () => {
      alive.mounted = false;
      stopListening();
    };
    // The page is remounted for another chat; the navigation's chat is read once.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [chatId]);

  const shownId = typeof state === 'string' ? null : state.id;
  useEffect(() => {
    if (shownId) rememberActiveChat(shownId);
  }, [shownId]);

  const bindToProject = useCallback(
    (projectId: string) => {
      const current = shown.current;
      if (typeof current === 'string') return;
      const next: Chat = { ...current, projectId };
      writeCachedResource(chatSummaryCacheKey(chatId), next);
      setState(next);
    },
    [chatId],
  );

  return { state, bindToProject };
}
