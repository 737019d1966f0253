// The thread slots of an open chat, made in one place for both chat views: the composer's controls
// and menus, the decision area, the banners and the upload scope. The views differ only by the
// options they pass (the chat's project, their banners and the few slots only one of them fills).
import type { ReactNode, Ref } from 'react';
import type { PromptContextSlot, ThreadSlots } from '../runtime/threadSlots';
import type { UploadScope } from '../uploads/uploadRecords';
import { ConversationDecisionSlot } from '../decisions/ConversationDecisionSlot';
import { hasPendingDecision } from '../decisions/hasPendingDecision';
import type { PlanReviewState } from '../decisions/usePlanReview';
import type { QuestionDecision } from '../decisions/useQuestionDecision';
import { conversationControlSlots } from './conversationControls';
import { chatMentionControl } from './chatMentionControl';
import { useChatPromptContext } from './chatPromptContext';
import { ConversationProjectControl } from './ConversationProjectControl';
import type { ConversationApprovals } from './useConversationApprovals';
import type { ChatConversation } from './useChatConversation';

/** The pending decisions of the view: the agent's question, the approvals and the plan review. */
export interface ConversationDecisions {
  question: QuestionDecision;
  approvals: ConversationApprovals;
  planReview: Pick<PlanReviewState, 'card' | 'isOpen'> & { errorNotice: ReactNode };
}

export interface ConversationSlotOptions {
  /** The chat's project (its "/" menu, "@" documents and context budget); null for a chat without one. */
  project: { id: string; name: string } | null;
  /** The project's name and the automations a prompt's variables offer. */
  promptContext: PromptContextSlot;
  chatId: string | null;
  uploadScope: UploadScope | null;
  /** The view's turn is being reconnected (the view decides whose turn counts). */
  isReconnecting: boolean;
  errorBanner: ReactNode;
  beforeMessages: ReactNode;
  /** Slots that only this view fills. */
  viewSlots?: ThreadSlots;
}

/** The slots that do not hold the composer's element (see `useConversationThreadSlots`). */
export function conversationThreadSlots(
  conversation: ChatConversation,
  decisions: ConversationDecisions,
  { project, promptContext, chatId, uploadScope, isReconnecting, errorBanner, beforeMessages, viewSlots }: ConversationSlotOptions,
): ThreadSlots {
  const { run } = conversation;
  const { question, approvals, planReview } = decisions;
  return {
    isCancellationPending: run.isCancellationPending,
    isReconnecting,
    slashCommands: project ? 'project' : 'new-chat',
    mentionControl: chatMentionControl(project?.id ?? null),
    promptContext,
    enableAttachments: true,
    ...conversationControlSlots(conversation),
    uploadScope,
    contextBudget: {
      modelId: conversation.modelId || null,
      ...(project ? { projectId: project.id } : {}),
      ...(chatId ? { chatId } : {}),
    },
    beforeMessages,
    errorBanner,
    // While a result is read again with retries, the decisions wait for what it brings.
    pendingDecision: run.isRefreshingResult ? null : (
      <ConversationDecisionSlot
        question={question.question}
        authorization={approvals.area}
        plan={planReview.card}
        planError={planReview.errorNotice}
        working={run.enviando}
      />
    ),
    pendingDecisionKey: question.key,
    hasPendingDecision: hasPendingDecision({ question: question.pending, authorization: approvals.isPending, planReview: planReview.isOpen }),
    filesAwaitingApproval: approvals.filesAwaitingApproval,
    ...viewSlots,
  };
}

/**
 * Every slot of the view, with the composer's element, the project control that focuses it and the
 * prompt context of the chat's project.
 */
export function useConversationThreadSlots(
  conversation: ChatConversation,
  decisions: ConversationDecisions,
  options: Omit<ConversationSlotOptions, 'promptContext'> & { composerRef: Ref<HTMLElement> },
): ThreadSlots {
  const { composerRef, ...rest } = options;
  const promptContext = useChatPromptContext(options.project);
  return {
    composerRef,
    projectControl: <ConversationProjectControl conversation={conversation} chatId={options.chatId} composerRef={composerRef} />,
    ...conversationThreadSlots(conversation, decisions, { ...rest, promptContext }),
  };
}
