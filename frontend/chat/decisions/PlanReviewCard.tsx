// The review of the plan's newest version above the composer: "Implement" approves this exact
// version, or the user writes what the agent should change. One answer at a time; a failure keeps
// the answer with its message and a retry, and a sent answer stays announced until the plan changes.
import { Check } from 'lucide-react';
import { useEffect, useId, useReducer } from 'react';
import { Alert, AlertDescription, Button, FOCUS_RING_CLASSES, mergeClassNames } from '../../platform';
import { focusComposerInput } from '../composer/composerDrafts';
import { useChatActivityTexts } from '../thread/chatActivityTexts';
import { MAX_DECISION_TEXT_LENGTH } from './decisionAnswer';
import { FreeTextLimitCounter } from './FreeTextLimitCounter';
import type { AgentPlan } from './agentPlan';
import { IMPLEMENT_OPTION_ID, planReviewDecisionRequest, planReviewOutcome, type PlanReviewAnswer } from './planReview';

export interface PlanReviewCardProps {
  plan: AgentPlan;
  disabled: boolean;
  /** Approves the version; rejects with the failure to show. */
  onImplement: (requestId: string) => Promise<void>;
  /** Sends the feedback turn; rejects with the failure to show. */
  onFeedback: (text: string) => Promise<void>;
}

type ReviewState =
  | { phase: 'answering'; implement: boolean; text: string }
  | { phase: 'sending'; implement: boolean; text: string }
  | { phase: 'failed'; implement: boolean; text: string; message: string }
  | { phase: 'sent' };

type ReviewEvent =
  | { type: 'choose'; implement: boolean }
  | { type: 'type'; text: string }
  | { type: 'send' }
  | { type: 'sent' }
  | { type: 'failed'; message: string };

function reviewReducer(state: ReviewState, event: ReviewEvent): ReviewState {
  if (state.phase === 'sent') return state;
  switch (event.type) {
    case 'choose':
      return state.phase === 'sending' ? state : { phase: 'answering', implement: event.implement, text: event.implement ? '' : state.text };
    case 'type':
      return state.phase === 'sending' ? state : { phase: 'answering', implement: event.text.trim() === '' && state.implement, text: event.text };
    case 'send':
      return state.phase === 'sending' ? state : { phase: 'sending', implement: state.implement, text: state.text };
    case 'sent':
      return { phase: 'sent' };
    case 'failed':
      return state.phase === 'sending' ? { ...state, phase: 'failed', message: event.message } : state;
    default: {
      const unknown: never = event;
      return unknown;
    }
  }
}

function answerOf(state: Exclude<ReviewState, { phase: 'sent' }>): PlanReviewAnswer {
  return { selectedOptionIds: state.implement ? [IMPLEMENT_OPTION_ID] : [], freeText: state.text };
}

export function PlanReviewCard({ plan, disabled, onImplement, onFeedback }: PlanReviewCardProps) {
  const texts = useChatActivityTexts().planReview;
  const request = planReviewDecisionRequest(plan, texts);
  const [question] = request.questions;
  const [option] = question.options;
  const [state, dispatch] = useReducer(reviewReducer, { phase: 'answering', implement: false, text: '' });
  const feedbackId = useId();
  const descriptionId = useId();

  // Sending removes the control that held the focus: it goes on to the composer.
  const sent = state.phase === 'sent';
  useEffect(() => {
    if (sent && (document.activeElement === null || document.activeElement === document.body)) focusComposerInput();
  }, [sent]);

  const send = async () => {
    if (state.phase === 'sent' || state.phase === 'sending') return;
    const outcome = planReviewOutcome(answerOf(state));
    dispatch({ type: 'send' });
    try {
      if (outcome.type === 'implement') await onImplement(request.decisionRequestId);
      else if (outcome.type === 'feedback') await onFeedback(outcome.text);
      dispatch({ type: 'sent' });
    } catch (error) {
      dispatch({ type: 'failed', message: error instanceof Error && error.message !== '' ? error.message : String(error) });
    }
  };

  if (state.phase === 'sent') {
    return (
      <section data-testid="plan-review-card" aria-label={question.prompt} className="rounded-xl border border-border bg-card p-3 text-sm">
        <p role="status" className="flex items-center gap-2 text-muted-foreground">
          <Check aria-hidden="true" className="size-4" />
          {texts.sent}
        </p>
      </section>
    );
  }

  const sending = state.phase === 'sending';
  const locked = disabled || sending;
  const tooLong = state.text.length > MAX_DECISION_TEXT_LENGTH;
  const canSend = !tooLong && (state.implement || state.text.trim() !== '');
  return (
    <section
      data-testid="plan-review-card"
      data-request-id={request.decisionRequestId}
      aria-label={question.prompt}
      className="flex flex-col gap-3 rounded-xl border border-border bg-card p-3 text-sm shadow-elev-1"
    >
      <h3 className="font-medium">{question.prompt}</h3>
      <button
        type="button"
        aria-pressed={state.implement}
        aria-describedby={descriptionId}
        disabled={locked}
        onClick={() => dispatch({ type: 'choose', implement: !state.implement })}
        className={mergeClassNames(
          'flex w-full items-start gap-3 rounded-lg border p-3 text-left transition-colors disabled:opacity-60',
          state.implement ? 'border-primary bg-accent' : 'border-border hover:bg-accent',
          FOCUS_RING_CLASSES,
        )}
      >
        <span
          aria-hidden="true"
          className={mergeClassNames(
            'mt-0.5 flex size-4 shrink-0 items-center justify-center rounded-full border',
            state.implement ? 'border-primary bg-primary text-primary-foreground' : 'border-border',
          )}
        >
          {state.implement ? <Check className="size-3" /> : null}
        </span>
        <span className="flex flex-col gap-0.5">
          <span className="font-medium">{option.label}</span>
          <span id={descriptionId} className="text-muted-foreground">
            {option.description}
          </span>
        </span>
      </button>
      <label htmlFor={feedbackId} className="text-muted-foreground">
        {texts.feedbackLabel}
      </label>
      <textarea
        id={feedbackId}
        value={state.text}
        disabled={locked}
        rows={2}
        aria-invalid={tooLong || undefined}
        onChange={(event) => dispatch({ type: 'type', text: event.target.value })}
        className={mergeClassNames('min-h-16 w-full resize-y rounded-lg border border-border bg-background px-3 py-2 disabled:opacity-60', FOCUS_RING_CLASSES)}
      />
      <FreeTextLimitCounter length={state.text.length} />
      {state.phase === 'failed' ? (
        <Alert variant="destructive">
          <AlertDescription>{state.message}</AlertDescription>
        </Alert>
      ) : null}
      <div className="flex justify-end">
        <Button type="button" size="sm" disabled={locked || !canSend} onClick={() => void send()}>
          {sending ? texts.sending : state.phase === 'failed' ? texts.retry : texts.continue}
        </Button>
      </div>
    </section>
  );
}
