// The dock's state kept in the tab's session storage, so an answer survives a reload with its
// submission key: a retried send then carries the same idempotency key. A stored entry is trusted
// only when every part of it still fits the request; anything else starts the dock afresh.
import { MAX_TURN_CONTENT_LENGTH, MAX_DECISION_TEXT_LENGTH, answerFitsQuestion, decisionReceiptContent, decisionReceiptMatchesRequest, parseDecisionReceipt, type DecisionAnswerEntry, type DecisionSubmission } from './decisionAnswer';
import type { DecisionDockState, DecisionDraft } from './decisionDockState';
import type { DecisionRequest } from './decisionRequest';

const STORAGE_PREFIX = 'quarlent:decision-dock:';
const STORED_VERSION = 2;
const UUID = /^[0-9a-f]{8}-[0-9a-f]{4}-[1-8][0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/i;

export type DockStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem' | 'key' | 'length'>;

export interface StoredDecisionDock {
  submissionKey: string;
  submission: DecisionSubmission | null;
  accepted: boolean;
  state: Pick<DecisionDockState, 'activeIndex' | 'answers' | 'drafts' | 'direction' | 'completed' | 'cancelled'>;
}

export function decisionDockStorageKey(chatId: string, requestId: string): string {
  return `${STORAGE_PREFIX}${encodeURIComponent(chatId)}:${encodeURIComponent(requestId)}`;
}

/** The tab's session storage, or null where it is missing or reaching it throws. */
export function getDockStorage(): DockStorage | null {
  try {
    return typeof window === 'undefined' ? null : window.sessionStorage;
  } catch {
    return null;
  }
}

export function isSubmissionKey(value: unknown): value is string {
  return typeof value === 'string' && UUID.test(value);
}

type Fields = Record<string, unknown>;

function isObject(value: unknown): value is Fields {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

function readAnswers(value: unknown, request: DecisionRequest): Record<string, DecisionAnswerEntry> | null {
  if (!isObject(value)) return null;
  const answers: Record<string, DecisionAnswerEntry> = {};
  for (const [questionId, entry] of Object.entries(value)) {
    const question = request.questions.find((candidate) => candidate.id === questionId);
    if (!question || !isObject(entry)) return null;
    const { kind, text, optionIds } = entry;
    let read: DecisionAnswerEntry;
    if (kind === 'skipped') read = { questionId, kind };
    else if (kind === 'free_text' && typeof text === 'string' && text.trim() !== '' && text.length <= MAX_DECISION_TEXT_LENGTH) read = { questionId, kind, text };
    else if (kind === 'selected' && Array.isArray(optionIds) && optionIds.every((id) => typeof id === 'string') && new Set(optionIds).size === optionIds.length) {
      read = { questionId, kind, optionIds };
    } else return null;
    if (entry.questionId !== questionId || !answerFitsQuestion(read, question)) return null;
    answers[questionId] = read;
  }
  return answers;
}

function readDrafts(value: unknown, request: DecisionRequest): Record<string, DecisionDraft> | null {
  if (!isObject(value)) return null;
  const drafts: Record<string, DecisionDraft> = {};
  for (const [questionId, draft] of Object.entries(value)) {
    const question = request.questions.find((candidate) => candidate.id === questionId);
    if (!question || !isObject(draft)) return null;
    const { optionIds, text } = draft;
    if (!Array.isArray(optionIds) || typeof text !== 'string' || text.length > MAX_TURN_CONTENT_LENGTH) return null;
    if (!optionIds.every((id) => question.options.some((option) => option.id === id))) return null;
    drafts[questionId] = { optionIds: optionIds as string[], text };
  }
  return drafts;
}

function readSubmission(value: unknown, request: DecisionRequest, submissionKey: string): DecisionSubmission | null | undefined {
  if (value === null) return null;
  if (!isObject(value) || typeof value.content !== 'string' || value.submissionKey !== submissionKey) return undefined;
  const receipt = parseDecisionReceipt(value.content);
  if (!receipt || receipt.decisionRequestId !== request.decisionRequestId || !decisionReceiptMatchesRequest(receipt, request)) return undefined;
  if (decisionReceiptContent(receipt) !== value.content) return undefined;
  return Object.freeze({ receipt, content: value.content, submissionKey });
}

/** The stored entry when all of it fits the request, else null. */
export function readStoredDecisionDock(raw: string | null, request: DecisionRequest): StoredDecisionDock | null {
  if (raw === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(raw);
  } catch {
    return null;
  }
  if (!isObject(value) || value.version !== STORED_VERSION || value.decisionRequestId !== request.decisionRequestId) return null;
  const { submissionKey, accepted, state } = value;
  if (!isSubmissionKey(submissionKey) || typeof accepted !== 'boolean' || !isObject(state)) return null;
  const { activeIndex, direction, completed, cancelled } = state;
  if (typeof activeIndex !== 'number' || !Number.isInteger(activeIndex) || activeIndex < 0 || activeIndex >= request.questions.length) return null;
  if ((direction !== 'forward' && direction !== 'backward') || typeof completed !== 'boolean' || typeof cancelled !== 'boolean') return null;
  const answers = readAnswers(state.answers, request);
  const drafts = readDrafts(state.drafts, request);
  if (!answers || !drafts) return null;
  if (completed && (cancelled || request.questions.some((question) => answers[question.id] === undefined))) return null;
  if (accepted && !completed && !cancelled) return null;
  const submission = readSubmission(value.submission, request, submissionKey);
  if (submission === undefined || (submission !== null) !== (completed || cancelled)) return null;
  return { submissionKey, submission, accepted, state: { activeIndex, answers, drafts, direction, completed, cancelled } };
}

export function loadDecisionDock(storage: DockStorage | null, chatId: string, request: DecisionRequest): StoredDecisionDock | null {
  if (!storage) return null;
  try {
    return readStoredDecisionDock(storage.getItem(decisionDockStorageKey(chatId, request.decisionRequestId)), request);
  } catch {
    return null;
  }
}

export function saveDecisionDock(storage: DockStorage | null, chatId: string, requestId: string, stored: StoredDecisionDock): void {
  if (!storage) return;
  const { activeIndex, answers, drafts, direction, completed, cancelled } = stored.state;
  const record = {
    version: STORED_VERSION,
    decisionRequestId: requestId,
    submissionKey: stored.submissionKey,
    submission: stored.submission,
    accepted: stored.accepted,
    state: { activeIndex, answers, drafts, direction, completed, cancelled },
  };
  try {
    storage.setItem(decisionDockStorageKey(chatId, requestId), JSON.stringify(record));
  } catch {
    // Only persistence is lost.
  }
}

export function removeDecisionDock(storage: DockStorage | null, chatId: string, requestId: string): void {
  if (!storage) return;
  try {
    storage.removeItem(decisionDockStorageKey(chatId, requestId));
  } catch {
    // Nothing to clear.
  }
}
