// The binding of a chat view to its conversation (`createConversation`): the object made once, the
// view's values handed to it after each render, and what the view shows read with
// useSyncExternalStore for the chat the view renders.
import { useEffect, useLayoutEffect, useState, useSyncExternalStore } from 'react';
import { useAnnotationSession } from '../annotations/annotationSession';
import { useAgentModels, useDefaultEffort } from '../composer/useAgentModels';
import type { PendingSend } from '../runs/pendingSends';
import { useChatRunStatus, useRunResultAcknowledger } from '../runStatus/ChatRunStatusProvider';
import { createConversation, type Conversation, type ConversationKind, type ConversationSnapshot, type ConversationViewProps } from './conversation';

export { INITIAL_AUTONOMY, type AutonomySettings, type ConversationKind } from './conversation';

export type { LastSubmission, SubmitOptions } from './conversationSend';

export { MODEL_CHANGE_RUNNING_TEXT, QUEUED_AUTONOMY_NOT_RESTORED_TEXT, CONVERSATION_UNAVAILABLE_TEXT } from './conversationSettings';
export const THREAD_START_FAILED_TEXT = 'The thread could not be started';

export { AGENT_NOT_READY_TEXT } from './decisionSendOutcome';

/** What a chat view gives its conversation: its chat and what the page's providers do not know. */
export type ConversationOptions = Omit<ConversationViewProps, 'catalog' | 'defaultEffort' | 'session' | 'runStatus' | 'acknowledgeResult'> & {
  kind: ConversationKind;
  /** The active chat; null while a project view has no thread. */
  chatId: string | null;
  /** The standalone view's first message, fixed at mount. */
  initialFirstSend?: PendingSend | null;
};

export type ChatConversation = ConversationSnapshot;

/** The part of the conversation `select` picks, for the chat the view renders; the view renders again only when it changes. */
export function useConversationSelector<Part>(
  conversation: Conversation,
  chatId: string | null,
  view: ConversationViewProps,
  select: (snapshot: ConversationSnapshot) => Part,
): Part {
  return useSyncExternalStore(conversation.subscribe, () => select(conversation.snapshotFor(chatId, view)));
}

const whole = (snapshot: ConversationSnapshot) => snapshot;

export function useChatConversation(options: ConversationOptions): ChatConversation {
  const { kind, chatId, initialFirstSend, ...viewOptions } = options;
  const catalog = useAgentModels();
  const defaultEffort = useDefaultEffort();
  const session = useAnnotationSession();
  const runStatus = useChatRunStatus(chatId);
  const { acknowledgeResult } = useRunResultAcknowledger();
  const view: ConversationViewProps = { ...viewOptions, catalog, defaultEffort, session, runStatus, acknowledgeResult };

  const [conversation] = useState(() => createConversation({ kind, chatId, view, initialFirstSend }));
  useLayoutEffect(() => {
    conversation.setActiveChat(chatId);
    conversation.update(view);
  });
  useEffect(() => conversation.attach(), [conversation]);
  return useConversationSelector(conversation, chatId, view, whole);
}
