// An open chat's message queue: kept current by the hook and shown above the composer while the
// chat works, the queue holds messages or its read failed.
import { MessageQueueControl, type MessageQueueControlProps } from './MessageQueueControl';
import { useMessageQueue } from './useMessageQueue';

export interface ChatMessageQueueProps extends Omit<MessageQueueControlProps, 'queue'> {
  /** The chat's run works (or a send is under way). */
  busy: boolean;
}

export function ChatMessageQueue({ busy, ...control }: ChatMessageQueueProps) {
  const queue = useMessageQueue(control.chatId);
  const shown = busy || (queue.snapshot?.items.length ?? 0) > 0 || queue.error !== null;
  return shown ? <MessageQueueControl queue={queue} {...control} /> : null;
}
