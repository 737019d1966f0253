// The plan's side of a chat view: the plan as read, its review card while the plan waits for the
// user, the approval and the feedback turn, the plan error, and the newest version handed to the
// plan documents so that its card can show "Updated".
import { useEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { fieldsOf, isText } from '../../platform/records';
import type { ChatMessage } from '../messages/chatMessage';
import type { PlanReviewRef } from '../runs/agentRunTypes';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { usePlanDocuments } from '../thread/planDocumentsContext';
import { planDocumentsOfPlan, readAgentPlan, type AgentPlan } from './agentPlan';
import { isPlanReviewShown, planReviewCardKey, type PlanTaskBinding } from './planReview';
import { PlanReviewCardOnDemand } from './decisionViewsOnDemand';
import { approvePlan } from './updateChatPlan';

export interface PlanReviewInput {
  kind: 'standalone' | 'project';
  chatId: string | null;
  /** The chat's plan and agent task as the server answered them. */
  plan: unknown;
  task: unknown;
  messages: readonly ChatMessage[];
  replacePlan: (plan: AgentPlan) => void;
  refreshAfterPlanChange: () => Promise<void>;
  bumpRecovery: () => void;
  sendFeedback: (text: string, planReview: PlanReviewRef) => Promise<void>;
  /** Another command on the chat's plan or task runs: the review waits for it. */
  commandBusy?: boolean;
}

export interface PlanReviewState {
  plan: AgentPlan | null;
  /** The plan waits for the user's decision (the composer counts it as a pending decision). */
  isOpen: boolean;
  /** The review card for the decision area while the plan waits; else null. */
  card: ReactNode;
  /** Why the last approval failed, while the review is open; else null. */
  error: string | null;
}

function readTaskBinding(value: unknown): PlanTaskBinding | null {
  if (value === null || value === undefined) return null;
  const { planId, planVersion } = fieldsOf(value);
  return { planId: isText(planId) ? planId : null, planVersion: typeof planVersion === 'number' ? planVersion : null };
}

export function usePlanReview(input: PlanReviewInput): PlanReviewState {
  const { kind, chatId, messages, replacePlan, refreshAfterPlanChange, bumpRecovery, sendFeedback, commandBusy = false } = input;
  const texts = useChatActivityTexts().planErrors;
  const plan = useMemo(() => readAgentPlan(input.plan), [input.plan]);
  const task = useMemo(() => readTaskBinding(input.task), [input.task]);
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);

  // The newest version goes to the plan documents; a version above one remembered before is news.
  const documents = usePlanDocuments();
  const remembered = useRef(new Map<string, number>());
  const newest = useMemo(() => (plan === null ? null : (planDocumentsOfPlan(plan)[0] ?? null)), [plan]);
  const rememberDocument = documents?.rememberDocument;
  const markUpdated = documents?.markUpdated;
  useEffect(() => {
    if (newest === null || chatId === null || !rememberDocument || !markUpdated) return;
    const key = `${chatId}\n${newest.id}`;
    const before = remembered.current.get(key);
    if (before !== undefined && before < newest.version) markUpdated(newest.id);
    remembered.current.set(key, newest.version);
    rememberDocument(newest);
  }, [newest, chatId, rememberDocument, markUpdated]);

  const isOpen = isPlanReviewShown(messages, plan, task);
  const failureText = kind === 'project' ? texts.planUpdateFailedReload : texts.planUpdateFailed;

  const implement = async () => {
    if (plan === null || chatId === null) return;
    setBusy(true);
    setError(null);
    try {
      replacePlan(await approvePlan(chatId, plan));
    } catch (failure) {
      setError(failureText);
      throw failure;
    } finally {
      // The approval may have started a run: the controller looks for it, and the chat is read again.
      bumpRecovery();
      await refreshAfterPlanChange();
      setBusy(false);
    }
  };

  const feedback = async (text: string) => {
    if (plan === null) return;
    setError(null);
    await sendFeedback(text, { planId: plan.id, version: plan.version, contentHash: plan.contentHash });
  };

  const isReviewed = plan !== null && isOpen;
  const card =
    isReviewed && chatId !== null ? (
      <PlanReviewCardOnDemand
        key={planReviewCardKey(chatId, plan)}
        chatId={chatId}
        plan={plan}
        disabled={busy || commandBusy}
        onImplement={implement}
        onFeedback={feedback}
      />
    ) : null;
  return { plan, isOpen, card, error: isReviewed ? error : null };
}
