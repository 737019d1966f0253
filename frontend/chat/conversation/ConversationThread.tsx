// The thread of a chat view: the chat runtime over the view's messages and operations, the slots
// the thread view and composer read, and the conversation's skeleton while nothing can be shown.
import { useMemo, type ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import { Alert, AlertDescription, Button } from '../../platform/ui';
import { readAgentPlan } from '../decisions/agentPlan';
import { attachDecisionReceiptSummaries } from '../decisions/decisionConversation';
import { withPlanDocuments } from '../decisions/planReview';
import { ChatRuntimeProvider } from '../runtime/ChatRuntimeProvider';
import type { NewMessage } from '../runtime/agentChatRuntime';
import { ThreadSlotsProvider, type ThreadSlots } from '../runtime/threadSlots';
import { useAgentChatRuntime } from '../runtime/useAgentChatRuntime';
import type { UploadScope } from '../uploads/uploadRecords';
import { ChatHistoryLoading } from '../thread/ChatHistoryLoading';
import { ChatThreadRoot } from '../thread/ChatThreadRoot';
import type { ChatConversation } from './useChatConversation';

export function TranscriptErrorAlert({ onRetry }: { onRetry: () => void }) {
  const { t } = useTexts('chat');
  return (
    <Alert variant="destructive" data-testid="chat-messages-error" className="mx-auto flex w-full max-w-[44rem] items-center justify-between gap-3">
      <AlertDescription>{t('session.transcriptLoadFailed')}</AlertDescription>
      <Button type="button" size="sm" variant="secondary" data-testid="chat-messages-retry-button" onClick={onRetry}>
        {t('session.retry')}
      </Button>
    </Alert>
  );
}

export interface ConversationThreadProps {
  conversation: ChatConversation;
  chatId: string | undefined;
  projectId: string | null;
  uploadScope: UploadScope | null;
  slots: ThreadSlots;
  /** The conversation's skeleton shows in place of the thread. */
  showSkeleton: boolean;
  /** The runtime's edit and reload of older messages (project view). */
  withHistoryOperations: boolean;
  children?: ReactNode;
}

export function ConversationThread({ conversation, chatId, projectId, uploadScope, slots, showSkeleton, withHistoryOperations }: ConversationThreadProps) {
  const onNew = (message: NewMessage) =>
    conversation.composerSend(
      message.text,
      message.attachments.map((attachment) => attachment.file),
    );
  // Answers to agent questions show as compact receipts, and each assistant message carries the plan
  // document of the version it presented.
  const plan = useMemo(() => readAgentPlan(conversation.plan), [conversation.plan]);
  const messages = useMemo(
    () => withPlanDocuments(attachDecisionReceiptSummaries(conversation.messages), plan),
    [conversation.messages, plan],
  );
  const runtime = useAgentChatRuntime({
    messages,
    isRunning: conversation.running,
    isLoading: conversation.transcript === 'loading',
    onNew,
    onCancel: () => conversation.cancel(),
    ...(withHistoryOperations
      ? {
          onEdit: (edited: { text: string }) => conversation.submitTurn(edited.text),
          onReload: (messageId: string) => conversation.reload(messageId),
        }
      : {}),
    enableAttachments: true,
    uploadScope,
    ...(chatId !== undefined ? { chatId } : {}),
    liveMessage: conversation.liveMessage,
  });
  return (
    <ChatRuntimeProvider runtime={runtime}>
      <ThreadSlotsProvider slots={slots}>
        {showSkeleton ? (
          <div data-testid="chat-message-list" className="flex min-h-0 flex-1 flex-col">
            <ChatHistoryLoading />
            {slots.beforeMessages}
          </div>
        ) : (
          <ChatThreadRoot isWelcomeEnabled={conversation.transcript !== 'error'} projectId={projectId} />
        )}
      </ThreadSlotsProvider>
    </ChatRuntimeProvider>
  );
}
