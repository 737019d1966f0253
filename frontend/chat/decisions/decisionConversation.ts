// What a conversation says about its agent questions: which question is still waiting for the user,
// which App design request is current, and the compact receipt summaries shown in place of the
// user messages that answered a question.
import type { AppDesignBrief } from '../../apps/contracts';
import type { ChatMessage } from '../messages/chatMessage';
import { DECISION_RECEIPT_MARKER, decisionReceiptMatchesRequest, parseDecisionReceipt, type DecisionAnswer } from './decisionAnswer';
import { LEGACY_DECISION_ID_PREFIX, parseAskUserQuestion, type DecisionRequest } from './decisionRequest';

export const SKIPPED_ANSWER_TEXT = 'Omitida';

/** A message not stored on the server yet: the page's optimistic or live copies. */
export function isStoredMessage(message: Pick<ChatMessage, 'id'>): boolean {
  return !message.id.startsWith('pending:') && !message.id.startsWith('__live-');
}

export interface PendingDecisionQuestion {
  messageId: string;
  content: string;
  request: DecisionRequest;
}

/** One line "I selected …(…)" with an optional final period: the older way of answering. */
const LEGACY_ANSWER = /^i selected[^\n]*\)\.?$/i;

/** The creation time of the chat's current authorization, when the page knows one. */
export interface AuthorizationCreation {
  createdAt?: string;
}

function settles(reply: ChatMessage, request: DecisionRequest): boolean {
  const receipt = parseDecisionReceipt(reply.content);
  if (receipt && decisionReceiptMatchesRequest(receipt, request)) return true;
  if (LEGACY_ANSWER.test(reply.content.trim())) return true;
  if (request.decisionRequestId.startsWith(LEGACY_DECISION_ID_PREFIX) && !reply.content.includes(DECISION_RECEIPT_MARKER)) return true;
  return false;
}

/**
 * The question still waiting for the user: the newest assistant message with a valid request,
 * unless a later stored reply settled it. Only the newest question can be pending.
 */
export function pendingDecisionQuestion(messages: readonly ChatMessage[], authorization: AuthorizationCreation | null = null): PendingDecisionQuestion | null {
  for (let index = messages.length - 1; index >= 0; index -= 1) {
    const message = messages[index] as ChatMessage;
    if (message.role !== 'assistant') continue;
    const request = parseAskUserQuestion(message.content, message.id);
    if (!request) continue;
    const replies = messages.slice(index + 1).filter((reply) => reply.role === 'user' && isStoredMessage(reply));
    if (replies.some((reply) => settles(reply, request))) return null;
    if (request.appDesign !== undefined && authorization?.createdAt !== undefined && Date.parse(authorization.createdAt) >= Date.parse(message.createdAt)) return null;
    return { messageId: message.id, content: message.content, request };
  }
  return null;
}

export interface AppDesignRequestEntry extends PendingDecisionQuestion {
  documentId: string;
  receipt?: DecisionAnswer;
}

/** The newest stored App design request with the receipt that answers it; one document per conversation. */
export function latestAppDesignRequest(messages: readonly ChatMessage[]): AppDesignRequestEntry | null {
  let current: AppDesignRequestEntry | null = null;
  let documentId: string | null = null;
  for (const message of messages) {
    if (!isStoredMessage(message)) continue;
    if (message.role === 'assistant') {
      const request = parseAskUserQuestion(message.content, message.id);
      if (!request?.appDesign) continue;
      documentId ??= `app-design-${request.decisionRequestId}`;
      current = { messageId: message.id, content: message.content, request, documentId };
    } else if (current !== null) {
      const receipt = parseDecisionReceipt(message.content);
      if (receipt && decisionReceiptMatchesRequest(receipt, current.request)) current.receipt = receipt;
    }
  }
  return current;
}

export interface DecisionReceiptSummaryItem {
  questionId: string;
  question: string;
  answer: string;
}

export interface DecisionReceiptSummary {
  appDesign?: AppDesignBrief;
  submissionIdentity: string;
  pending?: boolean;
  items: DecisionReceiptSummaryItem[];
}

function summaryOf(answer: DecisionAnswer, request: DecisionRequest, pending: boolean): DecisionReceiptSummary {
  const items = request.questions.map((question, index) => {
    const entry = answer.answers[index];
    let text = SKIPPED_ANSWER_TEXT;
    if (entry?.kind === 'free_text') text = entry.text;
    else if (entry?.kind === 'selected') {
      const labels = entry.optionIds.map((id) => question.options.find((option) => option.id === id)?.label ?? id);
      text = labels.join(', ');
      if (entry.text !== undefined && !labels.includes(entry.text)) text = `${text} ${entry.text}`;
    }
    return { questionId: question.id, question: question.prompt, answer: text };
  });
  const summary: DecisionReceiptSummary = { submissionIdentity: request.decisionRequestId, items };
  if (request.appDesign) summary.appDesign = request.appDesign;
  if (pending) summary.pending = true;
  return summary;
}

/**
 * The messages with each answered receipt folded into a summary; a second answer to a request
 * already summarised is dropped. Cancellations and receipts that match nothing stay as they are.
 */
export function attachDecisionReceiptSummaries(messages: readonly ChatMessage[]): ChatMessage[] {
  const requests = new Map<string, DecisionRequest>();
  const summarised = new Set<string>();
  const result: ChatMessage[] = [];
  for (const message of messages) {
    if (message.role === 'assistant') {
      const request = parseAskUserQuestion(message.content, message.id);
      if (request) requests.set(request.decisionRequestId, request);
      result.push(message);
      continue;
    }
    const receipt = parseDecisionReceipt(message.content);
    const request = receipt ? requests.get(receipt.decisionRequestId) : undefined;
    if (!receipt || receipt.status !== 'answered' || !request || !decisionReceiptMatchesRequest(receipt, request)) {
      result.push(message);
      continue;
    }
    if (summarised.has(request.decisionRequestId)) continue;
    summarised.add(request.decisionRequestId);
    result.push({ ...message, decisionReceiptSummary: summaryOf(receipt, request, !isStoredMessage(message)) });
  }
  return result;
}

/** The request ids that stored user messages answer with a receipt: their stored docks can go. */
export function answeredDecisionRequestIds(messages: readonly ChatMessage[]): string[] {
  const ids = new Set<string>();
  for (const message of messages) {
    if (message.role !== 'user' || !isStoredMessage(message)) continue;
    const receipt = parseDecisionReceipt(message.content);
    if (receipt) ids.add(receipt.decisionRequestId);
  }
  return [...ids];
}
