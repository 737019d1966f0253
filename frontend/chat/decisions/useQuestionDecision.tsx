// The agent question of a chat view: finds the pending question in the shown messages, docks it
// with the view's send, and clears stored dock states whose answers reached the transcript. The
// view's mount starts loading the decision views at idle.
import { useCallback, useEffect, useMemo, type ReactNode } from 'react';
import type { ChatMessage } from '../messages/chatMessage';
import type { DecisionSubmission } from './decisionAnswer';
import { AskUserQuestionDockOnDemand, decisionViews } from './decisionViewsOnDemand';
import { pendingDecisionQuestion, type AuthorizationCreation } from './decisionConversation';
import { useClearAnsweredDecisionDocks } from './useClearAnsweredDecisionDocks';
import type { DecisionSendOutcome } from './useDecisionDockController';

/** What the App design panel's data review sends as a turn: the agent checks the data before building. */
export const DATA_REVIEW_REQUEST_TEXT =
  'Revisa los datos disponibles de la Automation para este diseño. Identifica las fuentes y los resultados relevantes para el objetivo de esta app según nuestra conversación. Si falta confirmar algo, muéstrame opciones concretas. No construyas todavía; actualiza la propuesta cuando resolvamos los datos.';

export interface SubmitDecisionParts {
  submission: DecisionSubmission;
  /** Hands the answer to a task that waits for it; rejects when that fails. */
  provideInput?: (content: string, key: string) => Promise<void>;
  send: (content: string, key: string) => Promise<DecisionSendOutcome>;
}

/** Delivers an answer: first to a waiting task when there is one, then as a turn under the same key. */
export async function submitDecision({ submission, provideInput, send }: SubmitDecisionParts): Promise<DecisionSendOutcome> {
  if (provideInput) await provideInput(submission.content, submission.submissionKey);
  return send(submission.content, submission.submissionKey);
}

function authorizationCreation(authorization: unknown): AuthorizationCreation | null {
  if (typeof authorization !== 'object' || authorization === null) return null;
  const { createdAt } = authorization as { createdAt?: unknown };
  return typeof createdAt === 'string' ? { createdAt } : {};
}

export interface QuestionDecisionOptions {
  chatId: string | null;
  messages: readonly ChatMessage[];
  authorization: unknown;
  /** Whether a turn is running; a queued answer offers Retry once none is. */
  working: boolean;
  disabled?: boolean;
  send: SubmitDecisionParts['send'];
  provideInput?: SubmitDecisionParts['provideInput'];
  /** Asks the agent to review the data of an App design; the project chat offers it, the standalone chat does not. */
  onRequestDataReview?: () => void;
}

export interface QuestionDecision {
  /** The dock of the pending question, or null. */
  question: ReactNode;
  /** Changes with the pending question, so the composer's decision area starts afresh. */
  key: string | undefined;
  pending: boolean;
}

export function useQuestionDecision({
  chatId,
  messages,
  authorization,
  working,
  disabled = false,
  send,
  provideInput,
  onRequestDataReview,
}: QuestionDecisionOptions): QuestionDecision {
  // Every chat view asks for its question here, so the decision views start loading with the view.
  useEffect(() => decisionViews.preloadWhenIdle(), []);
  useClearAnsweredDecisionDocks(chatId, messages);
  const pending = useMemo(() => pendingDecisionQuestion(messages, authorizationCreation(authorization)), [messages, authorization]);
  const onSubmit = useCallback((submission: DecisionSubmission) => submitDecision({ submission, provideInput, send }), [provideInput, send]);
  if (!pending || chatId === null) return { question: null, key: undefined, pending: false };
  return {
    question: (
      <AskUserQuestionDockOnDemand
        content={pending.content}
        assistantMessageId={pending.messageId}
        chatId={chatId}
        onSubmit={onSubmit}
        {...(onRequestDataReview ? { onRequestDataReview } : {})}
        disabled={disabled}
        chatIdle={!working}
      />
    ),
    key: `${chatId}:${pending.request.decisionRequestId}`,
    pending: true,
  };
}
