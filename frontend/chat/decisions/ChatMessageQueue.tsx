// An open chat's message queue: kept current by the hook and shown above the composer while the
// chat works, the queue holds messages or its read failed. The control stays mounted beyond that,
// so a failure or a message taken off the queue stays on screen once the queue is empty; it starts
// afresh for each chat.
import { MessageQueueControl, type MessageQueueControlProps } from './MessageQueueControl';
import { useMessageQueue } from './useMessageQueue';

export interface ChatMessageQueueProps extends Omit<MessageQueueControlProps, 'queue' | 'isQueueShown'> {
  /** The chat's run works (or a send is under way). */
  busy: boolean;
}

export function ChatMessageQueue({ busy, ...control }: ChatMessageQueueProps) {
  const queue = useMessageQueue(control.chatId);
  const shown = busy || (queue.snapshot?.items.length ?? 0) > 0 || queue.error !== null;
  return <MessageQueueControl key={control.chatId} queue={queue} isQueueShown={shown} {...control} />;
}
