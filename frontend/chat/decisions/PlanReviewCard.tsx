// The review of the plan's newest version above the composer, asked in the decision dock as one
// question: "Implement" approves this exact version, free text is feedback for the agent, and a skip
// sends nothing. The dock sends the answer by itself; a failure shows its message with Retry.
import { useMemo, useState } from 'react';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import type { AgentPlan } from './agentPlan';
import type { DecisionSubmission } from './decisionAnswer';
import { DecisionDock } from './DecisionDock';
import { getDockStorage, removeDecisionDock, type DockStorage } from './decisionDockStorage';
import { planReviewAnswerOf, planReviewDecisionRequest, planReviewOutcome } from './planReview';
import { SUBMISSION_IDENTITY_UNAVAILABLE_TEXT, decisionDockViewProps, hasRandomUuid, useDecisionDockController, type DecisionSendOutcome } from './useDecisionDockController';

export interface PlanReviewCardProps {
  chatId: string;
  plan: AgentPlan;
  disabled: boolean;
  /** Approves the version; rejects with the failure to show. */
  onImplement: (requestId: string) => Promise<void>;
  /** Sends the feedback turn; rejects with the failure to show. */
  onFeedback: (text: string) => Promise<void>;
}

/**
 * The session storage as the card's dock sees it: once an answer goes out as an approval or a
 * feedback turn, its entry is dropped and stays dropped, including the accepted state the dock
 * writes when the send settles. Neither answer reaches the transcript, so nothing else would clear
 * it, and the card started afresh for the plan's next status (mounted while the approval is still
 * settling) must not restore the answer just sent. A failed send keeps its answer on screen with
 * Retry; after a reload the review starts afresh from the plan as read then.
 */
interface ForgettingStorage extends DockStorage {
  forget: () => void;
}

function forgettingStorage(base: DockStorage | null): ForgettingStorage | null {
  if (!base) return null;
  let forgetting = false;
  return {
    get length() {
      return base.length;
    },
    key: (index) => base.key(index),
    getItem: (key) => base.getItem(key),
    setItem: (key, value) => {
      if (forgetting) base.removeItem(key);
      else base.setItem(key, value);
    },
    removeItem: (key) => base.removeItem(key),
    forget: () => {
      forgetting = true;
    },
  };
}

function ReviewDock({ chatId, plan, disabled, onImplement, onFeedback }: PlanReviewCardProps) {
  const texts = useChatActivityTexts().planReview;
  const request = useMemo(() => planReviewDecisionRequest(plan, texts), [plan, texts]);
  const [storage] = useState(() => forgettingStorage(getDockStorage()));

  const submit = async (submission: DecisionSubmission): Promise<DecisionSendOutcome> => {
    const outcome = planReviewOutcome(planReviewAnswerOf(submission.receipt));
    // A skip sends nothing: the dock counts it as sent until the plan changes.
    if (outcome.type === 'none') return 'accepted';
    storage?.forget();
    removeDecisionDock(storage, chatId, request.decisionRequestId);
    if (outcome.type === 'implement') await onImplement(request.decisionRequestId);
    else await onFeedback(outcome.text);
    return 'accepted';
  };
  const dock = useDecisionDockController(request, chatId, submit, { storage });

  return (
    <section data-testid="plan-review-card" data-request-id={request.decisionRequestId} aria-label={request.questions[0].prompt} className="flex flex-col">
      <DecisionDock {...decisionDockViewProps(dock)} disabled={disabled} />
    </section>
  );
}

export function PlanReviewCard(props: PlanReviewCardProps) {
  if (!hasRandomUuid()) {
    return (
      <p role="alert" className="rounded-surface border border-destructive/40 bg-card p-3 text-sm text-destructive">
        {SUBMISSION_IDENTITY_UNAVAILABLE_TEXT}
      </p>
    );
  }
  return <ReviewDock {...props} />;
}
