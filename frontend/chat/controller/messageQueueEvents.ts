// The signal that a chat's queue of waiting messages changed: a window event for this page and a
// broadcast for the chat's other tabs and windows.
import { MESSAGE_QUEUE_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';

export const MESSAGE_QUEUE_CHANNEL = 'qnt-agent-message-queue';

export function notifyMessageQueueChanged(chatId: string): void {
  dispatchWindowEvent(MESSAGE_QUEUE_CHANGED_EVENT, { chatId });
  if (typeof BroadcastChannel !== 'function') return;
  const channel = new BroadcastChannel(MESSAGE_QUEUE_CHANNEL);
  try {
    channel.postMessage({ chatId });
  } finally {
    channel.close();
  }
}
