// Stored dock states are only needed until the answer reaches the transcript: once a stored user
// message carries the receipt of a request, its stored state goes.
import { useEffect } from 'react';
import type { ChatMessage } from '../messages/chatMessage';
import { answeredDecisionRequestIds } from './decisionConversation';
import { getDockStorage, removeDecisionDock } from './decisionDockStorage';

export function useClearAnsweredDecisionDocks(chatId: string | null, messages: readonly ChatMessage[]): void {
  useEffect(() => {
    if (!chatId) return;
    const storage = getDockStorage();
    for (const requestId of answeredDecisionRequestIds(messages)) removeDecisionDock(storage, chatId, requestId);
  }, [chatId, messages]);
}
