// The plan review of a chat view, fed from its conversation: feedback goes out as a plan-mode turn,
// and the review's error shares its place with the task command's error.
import { useCallback, type ReactNode } from 'react';
import { usePlanErrorNotice } from '../decisions/PlanErrorNotice';
import { usePlanReview, type PlanReviewState } from '../decisions/usePlanReview';
import type { ChatConversation, ConversationKind } from './useChatConversation';

export interface ConversationPlanReview extends PlanReviewState {
  /** The newest of the plan error and the task command error, for the decision area; else null. */
  errorNotice: ReactNode;
}

export function useConversationPlanReview(conversation: ChatConversation, kind: ConversationKind, chatId: string | null): ConversationPlanReview {
  const { submitTurn } = conversation;
  const sendFeedback = useCallback(
    async (text: string, planReview: { planId: string; version: number; contentHash: string }) => {
      // The feedback is about the plan, not an answer the waiting task asked for.
      await submitTurn(text, { mode: 'plan', planReview, rethrow: true, skipTaskInput: true });
    },
    [submitTurn],
  );
  const review = usePlanReview({
    kind,
    chatId,
    plan: conversation.plan,
    task: conversation.task,
    messages: conversation.messages,
    replacePlan: conversation.replacePlan,
    refreshAfterPlanChange: conversation.refreshAfterPlanChange,
    bumpRecovery: conversation.bumpRecovery,
    sendFeedback,
    // In a project chat a running task command holds the review too.
    commandBusy: kind === 'project' && conversation.taskBusy,
  });
  const errorNotice = usePlanErrorNotice(review.error, conversation.taskError);
  return { ...review, errorNotice };
}
