// Which assistant message presents each plan version, when the plan's review is offered, and the
// review as a one-question decision: "Implement" approves the exact version, free text is feedback.
import { LIVE_TURN_MESSAGE_ID, type ChatMessage } from '../messages/chatMessage';
import { stripAgentControlBlocks } from '../turns/agentText';
import type { ChatActivityTexts } from '../thread/chatActivityTexts';
import { planDocumentsOfPlan, planVersionsNewestFirst, type AgentPlan, type AgentPlanVersion } from './agentPlan';
import type { PlanDocument } from '../thread/planDocument';
import type { DecisionAnswer } from './decisionAnswer';

/** What the review reads of the chat's agent task. */
export interface PlanTaskBinding {
  planId?: string | null | undefined;
  planVersion?: number | null | undefined;
}

/** The review card's React key: a new chat, version or status starts a fresh card. */
export function planReviewCardKey(chatId: string, plan: Pick<AgentPlan, 'id' | 'version' | 'status'>): string {
  return `${chatId}\n${plan.id}:${String(plan.version)}:${plan.status}`;
}

/** Change reason of a version that a schedule approved and started on its own. */
export const SCHEDULED_ACTIVATION = 'Scheduled activation';

function hasVisibleText(message: ChatMessage): boolean {
  return stripAgentControlBlocks(message.content) !== '';
}

function isAtOrAfter(createdAt: string, time: string): boolean {
  const a = Date.parse(createdAt);
  const b = Date.parse(time);
  return Number.isNaN(a) || Number.isNaN(b) ? createdAt >= time : a >= b;
}

/** The assistant message that a version belongs to, or null. */
export function messageOfVersion(entry: AgentPlanVersion, messages: readonly ChatMessage[], plan: AgentPlan): ChatMessage | null {
  const assistants = messages.filter((message) => message.role === 'assistant');
  const createdAt = entry.createdAt;
  if (entry.author === 'agent' && createdAt !== undefined) {
    return assistants.find((message) => message.id === LIVE_TURN_MESSAGE_ID || isAtOrAfter(message.createdAt, createdAt)) ?? null;
  }
  if (plan.originMessageId === undefined || plan.originMessageId === '') return assistants.at(-1) ?? null;
  const origin = messages.findIndex((message) => message.id === plan.originMessageId);
  if (origin < 0) return null;
  return messages.slice(origin + 1).find((message) => message.role === 'assistant') ?? null;
}

function entryOf(plan: AgentPlan, version: number): AgentPlanVersion {
  return plan.versions?.find((entry) => entry.version === version) ?? { version };
}

/** The plan document attached to the message: the newest version that belongs to it. */
export function planDocumentsForMessage(message: ChatMessage, messages: readonly ChatMessage[], plan: AgentPlan | null): PlanDocument[] {
  if (plan === null || plan.status === 'rejected' || message.role !== 'assistant') return [];
  // The live turn shows no document until it has text to present it with.
  if (message.id === LIVE_TURN_MESSAGE_ID && !hasVisibleText(message)) return [];
  const documents = planDocumentsOfPlan(plan);
  const index = planVersionsNewestFirst(plan).findIndex((entry) => messageOfVersion(entryOf(plan, entry.version), messages, plan)?.id === message.id);
  const document = index < 0 ? undefined : documents[index];
  return document === undefined ? [] : [document];
}

/** The messages with each assistant message's plan document (without a live plan, as they are); the same list when none changes. */
export function withPlanDocuments(messages: readonly ChatMessage[], plan: AgentPlan | null): readonly ChatMessage[] {
  if (plan === null || plan.status === 'rejected') return messages;
  const next = messages.map((message) => {
    if (message.role !== 'assistant') return message;
    const documents = planDocumentsForMessage(message, messages, plan);
    const before = message.planDocuments ?? [];
    if (JSON.stringify(before) === JSON.stringify(documents)) return message;
    return { ...message, planDocuments: documents };
  });
  return next.every((message, index) => message === messages[index]) ? messages : next;
}

/** Whether the user has been shown the plan's current version, so that its review may be asked. */
export function isPlanReviewDue(messages: readonly ChatMessage[], plan: AgentPlan): boolean {
  if (plan.status !== 'review') return true;
  const current = entryOf(plan, plan.version);
  if (current.author === 'user') return true;
  const presenting = messageOfVersion(current, messages, plan);
  return presenting !== null && hasVisibleText(presenting);
}

/** Whether the plan still needs the user's decision. */
export function isPlanReviewOpen(plan: AgentPlan, task: PlanTaskBinding | null): boolean {
  if (plan.status === 'completed' || plan.status === 'rejected' || plan.status === 'in_progress') return false;
  const current = entryOf(plan, plan.version);
  const scheduled = plan.status === 'approved' && plan.approvedVersion === plan.version && current.author === 'user' && current.changeReason === SCHEDULED_ACTIVATION;
  if (scheduled) return false;
  const runsThisVersion = task !== null && task.planId === plan.id && task.planVersion === plan.version;
  return !runsThisVersion || plan.status === 'review' || plan.status === 'approved';
}

/** Whether the review card is offered for the plan. */
export function isPlanReviewShown(messages: readonly ChatMessage[], plan: AgentPlan | null, task: PlanTaskBinding | null): boolean {
  return plan !== null && isPlanReviewDue(messages, plan) && isPlanReviewOpen(plan, task);
}

export const PLAN_REVIEW_QUESTION_ID = 'plan-review';
export const IMPLEMENT_OPTION_ID = 'implement';

export interface PlanReviewRequest {
  version: 1;
  decisionRequestId: string;
  questions: [
    {
      id: typeof PLAN_REVIEW_QUESTION_ID;
      prompt: string;
      options: [{ id: typeof IMPLEMENT_OPTION_ID; label: string; description: string }];
      recommendedOptionId: typeof IMPLEMENT_OPTION_ID;
      allowFreeText: true;
    },
  ];
}

export function planReviewRequestId(plan: Pick<AgentPlan, 'id' | 'version' | 'contentHash'>): string {
  return `plan-review:${plan.id}:${String(plan.version)}:${plan.contentHash}`;
}

/** The review as a decision request, in the texts' language. */
export function planReviewDecisionRequest(plan: AgentPlan, texts: ChatActivityTexts['planReview']): PlanReviewRequest {
  return {
    version: 1,
    decisionRequestId: planReviewRequestId(plan),
    questions: [
      {
        id: PLAN_REVIEW_QUESTION_ID,
        prompt: texts.prompt(plan.version),
        options: [{ id: IMPLEMENT_OPTION_ID, label: texts.implement, description: texts.implementDescription }],
        recommendedOptionId: IMPLEMENT_OPTION_ID,
        allowFreeText: true,
      },
    ],
  };
}

/** An answer to the review question: the chosen options and the free text. */
export interface PlanReviewAnswer {
  selectedOptionIds: readonly string[];
  freeText?: string | undefined;
}

/** The review answer inside a sent receipt; null for a skip or a cancellation. */
export function planReviewAnswerOf(receipt: DecisionAnswer): PlanReviewAnswer | null {
  const entry = receipt.status === 'answered' ? receipt.answers.find((answer) => answer.questionId === PLAN_REVIEW_QUESTION_ID) : undefined;
  if (entry?.kind === 'selected') return { selectedOptionIds: entry.optionIds };
  if (entry?.kind === 'free_text') return { selectedOptionIds: [], freeText: entry.text };
  return null;
}

export type PlanReviewOutcome = { type: 'implement' } | { type: 'feedback'; text: string } | { type: 'none' };

export function planReviewOutcome(answer: PlanReviewAnswer | null): PlanReviewOutcome {
  if (answer === null) return { type: 'none' };
  if (answer.selectedOptionIds.length === 1 && answer.selectedOptionIds[0] === IMPLEMENT_OPTION_ID) return { type: 'implement' };
  const text = answer.freeText?.trim() ?? '';
  return text === '' ? { type: 'none' } : { type: 'feedback', text };
}
