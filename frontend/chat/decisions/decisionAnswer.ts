// The answer to an agent's question set: the record the dock builds, the receipt text that carries
// it back to the agent as a user turn, and the reading of a receipt found in the transcript. The
// receipt's keys are written in a fixed order because a stored submission is checked by rebuilding
// its text and comparing.
import { MAX_MESSAGE_CONTENT_LENGTH } from '../composer/composerLength';
import { DECISION_RECEIPT_MARKER } from '../messages/controlMarkers';
import type { DecisionQuestion, DecisionRequest } from './decisionRequest';

export { DECISION_RECEIPT_MARKER, stripDecisionReceipt } from '../messages/controlMarkers';

/** The longest free-text answer (and rejection reason). */
export const MAX_DECISION_TEXT_LENGTH = 8000;
/** The longest turn, receipt included. */
export const MAX_TURN_CONTENT_LENGTH = MAX_MESSAGE_CONTENT_LENGTH;
const RECEIPT_LEAD = 'Decision response';
const MAX_RECEIPT_ID_LENGTH = 128;

export type DecisionAnswerEntry =
  | { questionId: string; kind: 'skipped' }
  | { questionId: string; kind: 'free_text'; text: string }
  | { questionId: string; kind: 'selected'; optionIds: string[]; text?: string };

export type DecisionAnswer =
  | { version: 1; decisionRequestId: string; status: 'answered'; answers: DecisionAnswerEntry[] }
  | { version: 1; decisionRequestId: string; status: 'cancelled'; cancelledAtQuestionId: string; answers: [] };

/** What the dock hands to its host: the record, its message text and the send's idempotency key. */
export interface DecisionSubmission {
  readonly receipt: DecisionAnswer;
  readonly content: string;
  readonly submissionKey: string;
}

export const DECISION_ANSWER_ERRORS = {
  count: 'Every decision question must have exactly one answer',
  order: 'Decision answers must preserve question order',
  freeText: 'Decision free text is invalid',
  selection: 'Decision option selection is invalid',
  cancelled: 'Cancelled decision question is invalid',
} as const;

/** Whether the entry is an answer the question admits (free text only where allowed, known options). */
export function answerFitsQuestion(entry: DecisionAnswerEntry, question: DecisionQuestion): boolean {
  if (entry.questionId !== question.id) return false;
  switch (entry.kind) {
    case 'skipped':
      return true;
    case 'free_text':
      return question.allowFreeText === true;
    case 'selected':
      return (
        entry.optionIds.length >= 1 &&
        (entry.optionIds.length === 1 || question.allowMultiple === true) &&
        entry.optionIds.every((id) => question.options.some((option) => option.id === id))
      );
  }
}

function builtEntry(entry: DecisionAnswerEntry, question: DecisionQuestion): DecisionAnswerEntry {
  switch (entry.kind) {
    case 'skipped':
      return { questionId: question.id, kind: 'skipped' };
    case 'free_text': {
      const text = entry.text.trim();
      if (question.allowFreeText !== true || text === '' || text.length > MAX_DECISION_TEXT_LENGTH) throw new Error(DECISION_ANSWER_ERRORS.freeText);
      return { questionId: question.id, kind: 'free_text', text };
    }
    case 'selected': {
      const optionIds = entry.optionIds;
      const distinct = new Set(optionIds).size === optionIds.length;
      if (!distinct || optionIds.length > 4 || !answerFitsQuestion(entry, question)) throw new Error(DECISION_ANSWER_ERRORS.selection);
      if (optionIds.length !== 1) return { questionId: question.id, kind: 'selected', optionIds: [...optionIds] };
      const label = question.options.find((option) => option.id === optionIds[0])?.label.trim() ?? '';
      return { questionId: question.id, kind: 'selected', optionIds: [...optionIds], text: label };
    }
  }
}

/** The answered record, one entry per question in question order; throws on any broken rule. */
export function buildDecisionAnswer(request: DecisionRequest, answers: readonly DecisionAnswerEntry[]): DecisionAnswer {
  if (answers.length !== request.questions.length) throw new Error(DECISION_ANSWER_ERRORS.count);
  const entries = request.questions.map((question, index) => {
    const entry = answers[index] as DecisionAnswerEntry;
    if (entry.questionId !== question.id) throw new Error(DECISION_ANSWER_ERRORS.order);
    return builtEntry(entry, question);
  });
  return { version: 1, decisionRequestId: request.decisionRequestId, status: 'answered', answers: entries };
}

/** The cancelled record, at a question that allows cancelling. */
export function buildDecisionCancellation(request: DecisionRequest, questionId: string): DecisionAnswer {
  const question = request.questions.find((candidate) => candidate.id === questionId);
  if (question?.allowCancel !== true) throw new Error(DECISION_ANSWER_ERRORS.cancelled);
  return { version: 1, decisionRequestId: request.decisionRequestId, status: 'cancelled', cancelledAtQuestionId: questionId, answers: [] };
}

/** The receipt's JSON with its keys in the fixed order, whatever order the record holds them in. */
function orderedReceipt(answer: DecisionAnswer): unknown {
  if (answer.status === 'cancelled') {
    return { version: 1, decisionRequestId: answer.decisionRequestId, status: 'cancelled', cancelledAtQuestionId: answer.cancelledAtQuestionId, answers: [] };
  }
  const answers = answer.answers.map((entry) => {
    if (entry.kind === 'skipped') return { questionId: entry.questionId, kind: 'skipped' };
    if (entry.kind === 'free_text') return { questionId: entry.questionId, kind: 'free_text', text: entry.text };
    return entry.text === undefined
      ? { questionId: entry.questionId, kind: 'selected', optionIds: entry.optionIds }
      : { questionId: entry.questionId, kind: 'selected', optionIds: entry.optionIds, text: entry.text };
  });
  return { version: 1, decisionRequestId: answer.decisionRequestId, status: 'answered', answers };
}

/** The user turn that carries the answer: a short visible text, the marker and the compact JSON. */
export function decisionReceiptContent(answer: DecisionAnswer): string {
  return `${RECEIPT_LEAD}\n\n${DECISION_RECEIPT_MARKER}\n${JSON.stringify(orderedReceipt(answer))}`;
}

function isIdText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '' && value.length <= MAX_RECEIPT_ID_LENGTH;
}

function isAnswerText(value: unknown): value is string {
  return typeof value === 'string' && value.trim() !== '' && value.length <= MAX_DECISION_TEXT_LENGTH;
}

function readEntry(value: unknown): DecisionAnswerEntry | null {
  if (typeof value !== 'object' || value === null) return null;
  const { questionId, kind, text, optionIds } = value as Record<string, unknown>;
  if (!isIdText(questionId)) return null;
  if (kind === 'skipped') return { questionId, kind };
  if (kind === 'free_text') return isAnswerText(text) ? { questionId, kind, text } : null;
  if (kind !== 'selected' || !Array.isArray(optionIds) || optionIds.length < 1 || optionIds.length > 4) return null;
  if (!optionIds.every(isIdText) || new Set(optionIds).size !== optionIds.length) return null;
  if (text === undefined) return { questionId, kind, optionIds };
  return isAnswerText(text) ? { questionId, kind, optionIds, text } : null;
}

/** The answer record after the message's last receipt marker, or null when it is not one. */
export function parseDecisionReceipt(content: string): DecisionAnswer | null {
  const at = content.lastIndexOf(DECISION_RECEIPT_MARKER);
  if (at < 0) return null;
  let value: unknown;
  try {
    value = JSON.parse(content.slice(at + DECISION_RECEIPT_MARKER.length).trim());
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const { version, decisionRequestId, status, cancelledAtQuestionId, answers } = value as Record<string, unknown>;
  if (version !== 1 || !isIdText(decisionRequestId) || !Array.isArray(answers)) return null;
  if (status === 'cancelled') {
    return isIdText(cancelledAtQuestionId) && answers.length === 0
      ? { version: 1, decisionRequestId, status, cancelledAtQuestionId, answers: [] }
      : null;
  }
  if (status !== 'answered' || answers.length < 1 || answers.length > 4) return null;
  const entries = answers.map(readEntry);
  if (entries.some((entry) => entry === null)) return null;
  const read = entries as DecisionAnswerEntry[];
  if (new Set(read.map((entry) => entry.questionId)).size !== read.length) return null;
  return { version: 1, decisionRequestId, status, answers: read };
}

/** Whether the answer answers this very request: same id and an admissible entry per question. */
export function decisionReceiptMatchesRequest(answer: DecisionAnswer, request: DecisionRequest): boolean {
  if (answer.decisionRequestId !== request.decisionRequestId) return false;
  if (answer.status === 'cancelled') {
    return request.questions.some((question) => question.id === answer.cancelledAtQuestionId && question.allowCancel === true);
  }
  if (answer.answers.length !== request.questions.length) return false;
  return request.questions.every((question, index) => answerFitsQuestion(answer.answers[index] as DecisionAnswerEntry, question));
}
