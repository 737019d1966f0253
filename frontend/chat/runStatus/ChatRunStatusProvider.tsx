// The one holder of the chats' run statuses, mounted once around the signed-in pages; it also
// keeps the title and the badge in step with them.
import { createContext, useContext, useMemo, type ReactNode } from 'react';
import { UnseenResultsTitleSync } from './UnseenResultsTitleSync';
import type { ChatRunStatus } from './chatRunStatuses';
import { useChatRunStatuses, type AcknowledgeResult, type ChatRunStatusesValue } from './useChatRunStatuses';

export const CHAT_RUN_STATUS_OUTSIDE_PROVIDER_TEXT = 'chat run status hooks require ChatRunStatusProvider';

const ChatRunStatusContext = createContext<ChatRunStatusesValue | null>(null);

export interface ChatRunStatusProviderProps {
  children: ReactNode;
}

export function ChatRunStatusProvider({ children }: ChatRunStatusProviderProps) {
  const value = useChatRunStatuses();
  const statuses = useMemo(() => [...value.statuses.values()], [value.statuses]);
  return (
    <ChatRunStatusContext.Provider value={value}>
      <UnseenResultsTitleSync statuses={statuses} />
      {children}
    </ChatRunStatusContext.Provider>
  );
}

export function useChatRunStatusContext(): ChatRunStatusesValue {
  const value = useContext(ChatRunStatusContext);
  if (!value) throw new Error(CHAT_RUN_STATUS_OUTSIDE_PROVIDER_TEXT);
  return value;
}

/** The chat's run status, or undefined when it has none. */
export function useChatRunStatus(chatId: string | null | undefined): ChatRunStatus | undefined {
  const { statuses } = useChatRunStatusContext();
  return chatId ? statuses.get(chatId) : undefined;
}

export function useRunResultAcknowledger(): { acknowledgeResult: AcknowledgeResult } {
  const { acknowledgeResult } = useChatRunStatusContext();
  return { acknowledgeResult };
}
