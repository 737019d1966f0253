// The titles of chats created on this page, made from their first message, which the chat lists
// show until the server titles the chat: the server titles a chat only once it has stored the first
// message, so the lists read right after the creation (while the first reply streams) find the
// chat without a title.
import type { Chat } from './chatRecord';

const provisionalTitles = new Map<string, string>();

/** Remembers the title a new chat shows while the server has none for it. */
export function setProvisionalChatTitle(chatId: string, title: string | null): void {
  if (title === null || title.trim() === '') provisionalTitles.delete(chatId);
  else provisionalTitles.set(chatId, title);
}

/**
 * The chats with the provisional title of each one the server has not titled yet; the same list
 * when none needs one. A title the server gives ends the provisional one.
 */
export function withProvisionalTitles(chats: Chat[]): Chat[] {
  if (provisionalTitles.size === 0) return chats;
  let changed: Chat[] | null = null;
  for (const [index, chat] of chats.entries()) {
    const provisional = provisionalTitles.get(chat.id);
    if (provisional === undefined) continue;
    if (chat.title !== undefined && chat.title.trim() !== '') {
      provisionalTitles.delete(chat.id);
      continue;
    }
    changed ??= [...chats];
    changed[index] = { ...chat, title: provisional };
  }
  return changed ?? chats;
}

export function resetProvisionalChatTitlesForTesting(): void {
  provisionalTitles.clear();
}
