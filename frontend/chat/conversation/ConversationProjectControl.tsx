// The project-control slot of an open chat: the send-after-stop notice, then the chat's message
// queue (loaded on demand; it shows while the view works, the queue holds messages or its read
// failed).
import { useEffect, type Ref } from 'react';
import { ChatMessageQueueOnDemand, messageQueueViews } from '../decisions/messageQueueOnDemand';
import { SendAfterStopNotice } from './ChatTurnBanners';
import type { ChatConversation } from './useChatConversation';

export interface ConversationProjectControlProps {
  conversation: ChatConversation;
  chatId: string | null;
  composerRef?: Ref<HTMLElement>;
}

export function ConversationProjectControl({ conversation, chatId, composerRef }: ConversationProjectControlProps) {
  const { run, restoreQueued } = conversation;
  useEffect(() => (chatId !== null ? messageQueueViews.preloadWhenIdle() : undefined), [chatId]);
  return (
    <>
      {run.sendsAfterStop ? <SendAfterStopNotice /> : null}
      {chatId !== null ? (
        <ChatMessageQueueOnDemand
          chatId={chatId}
          busy={conversation.busy}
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
