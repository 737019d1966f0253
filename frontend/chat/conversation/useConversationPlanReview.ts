// The plan review of a chat view, fed from its conversation: feedback goes out as a plan-mode turn.
import { useCallback } from 'react';
import { usePlanReview, type PlanReviewState } from '../decisions/usePlanReview';
import type { ChatConversation, ConversationKind } from './useChatConversation';

export function useConversationPlanReview(conversation: ChatConversation, kind: ConversationKind, chatId: string | null): PlanReviewState {
  const { submitTurn } = conversation;
  const sendFeedback = useCallback(
    async (text: string, planReview: { planId: string; version: number; contentHash: string }) => {
      await submitTurn(text, { mode: 'plan', planReview, rethrow: true });
    },
    [submitTurn],
  );
  return usePlanReview({
    kind,
    chatId,
    plan: conversation.plan,
    task: conversation.task,
    messages: conversation.messages,
    working: conversation.run.enviando,
    replacePlan: conversation.replacePlan,
    refreshAfterPlanChange: conversation.refreshAfterPlanChange,
    bumpRecovery: conversation.bumpRecovery,
    sendFeedback,
  });
}
