// The latest reply of a chat, for the body of a run notification.
import { apiCredentialsMode, apiRoute } from '../../platform';

/** The trimmed text of the last assistant message that has any; null when there is none or the request fails. */
export async function fetchLastAssistantMessage(chatId: string, signal?: AbortSignal): Promise<string | null> {
  try {
    const answer = await fetch(apiRoute('chats', chatId, 'messages'), {
      method: 'GET',
      cache: 'no-store',
      credentials: apiCredentialsMode(),
      ...(signal ? { signal } : {}),
    });
    if (!answer.ok) return null;
    const messages: unknown = await answer.json();
    if (!Array.isArray(messages)) return null;
    for (let index = messages.length - 1; index >= 0; index -= 1) {
      const message: unknown = messages[index];
      if (typeof message !== 'object' || message === null) continue;
      const { role, content } = message as { role?: unknown; content?: unknown };
      if (role === 'assistant' && typeof content === 'string' && content.trim() !== '') return content.trim();
    }
    return null;
  } catch {
    return null;
  }
}
