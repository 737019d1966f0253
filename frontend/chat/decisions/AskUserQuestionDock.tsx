// The agent's question of one assistant message, asked in the decision dock: reads the request from
// the message, runs the dock's controller and reports whether the decision is still open.
import { useEffect } from 'react';
import { parseAskUserQuestion, type DecisionRequest } from '../decisionRequests/decisionRequest';
import type { DecisionAnswer } from './decisionAnswer';
import { DecisionDock } from './DecisionDock';
import { SUBMISSION_IDENTITY_UNAVAILABLE_TEXT, decisionDockViewProps, hasRandomUuid, useDecisionDockController, type DecisionSubmit } from './useDecisionDockController';

export interface AskUserQuestionDockProps {
  content: string;
  assistantMessageId: string;
  chatId: string;
  onSubmit?: DecisionSubmit;
  onActiveChange?: (active: boolean) => void;
  onRequestDataReview?: () => void;
  disabled?: boolean;
  isArtifactOnly?: boolean;
  documentId?: string;
  receipt?: DecisionAnswer;
  /** Whether the chat is free; a queued answer offers Retry once it is free again. */
  chatIdle?: boolean;
}

function QuestionDock({ request, chatId, onSubmit, onActiveChange, disabled, chatIdle }: AskUserQuestionDockProps & { request: DecisionRequest }) {
  const dock = useDecisionDockController(request, chatId, onSubmit, { chatIdle });
  const active = !dock.state.cancelled && dock.submissionStatus !== 'accepted';
  useEffect(() => {
    if (request.appDesign === undefined) onActiveChange?.(active);
  }, [active, onActiveChange, request.appDesign]);
  return (
    <DecisionDock {...decisionDockViewProps(dock)} disabled={disabled} />
  );
}

export function AskUserQuestionDock(props: AskUserQuestionDockProps) {
  const request = parseAskUserQuestion(props.content, props.assistantMessageId);
  if (!request) return null;
  return (
    <section data-testid="ask-user-question" className="flex flex-col">
      {hasRandomUuid() ? (
        // A new message or chat is a new dock with its own state and key.
        <QuestionDock key={`${props.chatId}:${request.decisionRequestId}`} {...props} request={request} />
      ) : (
        <p role="alert" className="rounded-surface border border-destructive/40 bg-card p-3 text-sm text-destructive">
          {SUBMISSION_IDENTITY_UNAVAILABLE_TEXT}
        </p>
      )}
    </section>
  );
}
