// The last reply of a chat, for the notification of a finished run: the newest assistant message
// with text. Every failure (a refusal, an unreadable answer, no reply, no connection) gives null.
import { apiRoute } from '../../platform/api';
import { fieldsOf } from '../../platform/records';
import type { RequestFunction } from '../runs/followAgentRun';
import { readAnswer, sendChatRequest } from './chatRequest';

export async function fetchLastAssistantMessage(chatId: string, signal?: AbortSignal, request?: RequestFunction): Promise<string | null> {
  try {
    const answer = await sendChatRequest(apiRoute('chats', chatId, 'messages'), {
      signal,
      request,
      cache: 'no-store',
      failure: 'messages request failed',
      showsServerMessage: false,
    });
    const messages = await readAnswer(answer, signal);
    if (!Array.isArray(messages)) return null;
    for (let index = messages.length - 1; index >= 0; index -= 1) {
      const { role, content } = fieldsOf((messages as unknown[])[index]);
      if (role === 'assistant' && typeof content === 'string' && content.trim() !== '') return content.trim();
    }
    return null;
  } catch {
    return null;
  }
}
