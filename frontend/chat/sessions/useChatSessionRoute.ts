// The chat of "/chats/:chatId" as its page shows it (the chat summary resource): the last one
// read, else the chat the new-chat page created, else "loading"; then the chat read anew, a first
// failure tried again after 250 ms and a second one shown as "error" (unless the navigation brought
// the chat). While the page is open a "chats-changed" announcement reads it again, and a chat bound
// to a project takes the project id in every view of it, so the page moves to the project workspace
// without a remount.
import { useCallback, useEffect, useLayoutEffect, useRef, useState } from 'react';
import { useResource, writeResource } from '../../platform/cache';
import type { Chat } from './chatRecord';
import { CHAT_SUMMARY_RESOURCE } from './chatSummaryResource';

export const ACTIVE_CHAT_STORAGE_KEY = 'qlc.active-chat-id';
export const CHAT_READ_RETRY_MS = 250;

export type ChatRouteState = 'loading' | 'error' | Chat;

/**
 * Whether a chat read again changes what the page shows of it: not its last message's time or its
 * schedules, which change with every message, so the workspace keeps its chat object then.
 */
function changesThePage(shown: Chat, read: Chat): boolean {
  return (
    shown.id !== read.id ||
    shown.title !== read.title ||
    shown.projectId !== read.projectId ||
    shown.projectName !== read.projectName ||
    shown.modelId !== read.modelId ||
    shown.effort !== read.effort
  );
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
  const { state: read, reload } = useResource(CHAT_SUMMARY_RESOURCE, { chatId });
  // The page is remounted for another chat, so one retry serves the page's one chat.
  const [retried, setRetried] = useState(false);
  const failed = read.status === 'error';
  useEffect(() => {
    if (!failed || retried || fromNavigation) return undefined;
    const timer = setTimeout(() => {
      setRetried(true);
      void reload();
    }, CHAT_READ_RETRY_MS);
    return () => clearTimeout(timer);
  }, [failed, retried, fromNavigation, reload]);

  const data = read.status === 'ready' ? read.data : null;
  const [kept, setKept] = useState(data);
  const keepsShown = data !== null && kept !== null && !changesThePage(kept, data);
  if (data !== kept && !keepsShown) setKept(data);

  let state: ChatRouteState;
  if (data !== null) state = keepsShown ? kept : data;
  else if (fromNavigation) state = fromNavigation;
  else state = failed && retried ? 'error' : 'loading';

  const shown = useRef(state);
  useLayoutEffect(() => {
    shown.current = state;
  });

  const shownId = typeof state === 'string' ? null : state.id;
  useEffect(() => {
    if (shownId) rememberActiveChat(shownId);
  }, [shownId]);

  const bindToProject = useCallback(
    (projectId: string) => {
      const current = shown.current;
      if (typeof current === 'string') return;
      writeResource(CHAT_SUMMARY_RESOURCE, { chatId }, { ...current, projectId });
    },
    [chatId],
  );

  return { state, bindToProject };
}
