// A chat's summary as a resource: the last one read shows at once, it is read anew whenever a view
// shows it, and again on every "chats-changed".
import { defineResource } from '../../platform/cache';
import { CHATS_CHANGED_EVENT } from '../../platform/events';
import { fetchChat } from './chatOperations';
import { chatSummaryCacheKey, type Chat } from './chatRecord';

export const CHAT_SUMMARY_RESOURCE = defineResource<{ chatId: string }, Chat>({
  key: ({ chatId }) => chatSummaryCacheKey(chatId),
  load: ({ chatId }, signal) => fetchChat(chatId, { signal }),
  revalidate: true,
  invalidatedBy: { events: [CHATS_CHANGED_EVENT] },
});
