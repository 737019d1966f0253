// The project-control slot of an open chat: the send-after-stop notice, then the chat's message
// queue while the view works, the queue holds messages or its read failed.
import type { Ref } from 'react';
import { MessageQueueControl } from '../decisions/MessageQueueControl';
import { useMessageQueue } from '../decisions/useMessageQueue';
import { SendAfterStopNotice } from './ChatTurnBanners';
import type { ChatConversation } from './useChatConversation';

export interface ConversationProjectControlProps {
  conversation: ChatConversation;
  chatId: string | null;
  composerRef?: Ref<HTMLElement>;
}

export function ConversationProjectControl({ conversation, chatId, composerRef }: ConversationProjectControlProps) {
  const queue = useMessageQueue(chatId);
  const { run, restoreQueued } = conversation;
  const shown = chatId !== null && (conversation.busy || (queue.snapshot?.items.length ?? 0) > 0 || queue.error !== null);
  return (
    <>
      {run.sendsAfterStop ? <SendAfterStopNotice /> : null}
      {shown ? (
        <MessageQueueControl
          chatId={chatId}
          queue={queue}
          catalog={conversation.catalog}
          currentModelId={conversation.modelId || null}
          {...(composerRef ? { composerRef } : {})}
          onRestoreModel={restoreQueued.model}
          onRestoreEffort={restoreQueued.effort}
          onRestoreAutonomy={restoreQueued.autonomy}
        />
      ) : null}
    </>
  );
}
