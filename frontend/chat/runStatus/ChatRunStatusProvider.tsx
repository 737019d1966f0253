// The one holder of the chats' run statuses, mounted once around the signed-in pages; it also
// keeps the title and the badge in step with them. What shows one chat's status subscribes to that
// chat alone, so a change of one chat's run redraws only what shows that chat.
import { createContext, useContext, useLayoutEffect, useMemo, useState, type ReactNode } from 'react';
import { UnseenResultsTitleSync } from './UnseenResultsTitleSync';
import type { ChatRunStatus } from './chatRunStatuses';
import { createChatRunStatusStore, useStoredChatRunStatus, type ChatRunStatusStore } from './chatRunStatusStore';
import { useChatRunStatuses, type AcknowledgeResult } from './useChatRunStatuses';

export const CHAT_RUN_STATUS_OUTSIDE_PROVIDER_TEXT = 'chat run status hooks require ChatRunStatusProvider';

interface ChatRunStatusContextValue {
  store: ChatRunStatusStore;
  acknowledgeResult: AcknowledgeResult;
}

const ChatRunStatusContext = createContext<ChatRunStatusContextValue | null>(null);

export interface ChatRunStatusProviderProps {
  children: ReactNode;
}

export function ChatRunStatusProvider({ children }: ChatRunStatusProviderProps) {
  const { statuses, acknowledgeResult } = useChatRunStatuses();
  const [store] = useState(createChatRunStatusStore);
  // Before the paint, so a changed status shows in the same frame as everything else.
  useLayoutEffect(() => store.publish(statuses), [store, statuses]);
  const value = useMemo(() => ({ store, acknowledgeResult }), [store, acknowledgeResult]);
  const shown = useMemo(() => [...statuses.values()], [statuses]);
  return (
    <ChatRunStatusContext.Provider value={value}>
      <UnseenResultsTitleSync statuses={shown} />
      {children}
    </ChatRunStatusContext.Provider>
  );
}

function useChatRunStatusContext(): ChatRunStatusContextValue {
  const value = useContext(ChatRunStatusContext);
  if (!value) throw new Error(CHAT_RUN_STATUS_OUTSIDE_PROVIDER_TEXT);
  return value;
}

/** The chat's run status, or undefined when it has none; renders again only when that chat's status changes. */
export function useChatRunStatus(chatId: string | null | undefined): ChatRunStatus | undefined {
  return useStoredChatRunStatus(useChatRunStatusContext().store, chatId);
}

export function useRunResultAcknowledger(): { acknowledgeResult: AcknowledgeResult } {
  const { acknowledgeResult } = useChatRunStatusContext();
  return { acknowledgeResult };
}
