import { beforeAll, describe, expect, it } from 'vitest';
import { LIVE_TURN_MESSAGE_ID, type ChatMessage } from '../messages/chatMessage';
import { chatActivityTextsFor } from '../thread/chatActivityTexts';
import type { AgentPlan, AgentPlanVersion } from './agentPlan';
import type { DecisionAnswer } from './decisionAnswer';
import {
  isPlanReviewDue,
  isPlanReviewOpen,
  planDocumentsForMessage,
  planReviewDecisionRequest,
  planReviewAnswerOf,
  planReviewOutcome,
  withPlanDocuments,
  type PlanTaskBinding,
} from './planReview';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';

beforeAll(loadEveryUiLanguage);

function message(id: string, role: ChatMessage['role'], createdAt: string, content = `Text of ${id}`): ChatMessage {
  return { id, role, content, createdAt };
}

function plan(fields: Partial<AgentPlan> = {}): AgentPlan {
  return { id: 'p', status: 'review', version: 1, contentHash: 'h', objective: 'Close', steps: ['s'], successCriteria: [], progress: {}, ...fields };
}

const agentVersion = (version: number, createdAt: string): AgentPlanVersion => ({ version, author: 'agent', createdAt });

const MESSAGES = [
  message('u1', 'user', '2026-03-01T10:00:00Z'),
  message('a1', 'assistant', '2026-03-01T10:01:00Z'),
  message('u2', 'user', '2026-03-01T10:02:00Z'),
  message('a2', 'assistant', '2026-03-01T10:03:00Z'),
];

const attachedIds = (messages: readonly ChatMessage[], value: AgentPlan) =>
  Object.fromEntries(messages.filter((entry) => entry.role === 'assistant').map((entry) => [entry.id, planDocumentsForMessage(entry, messages, value).map((document) => document.id)]));

describe('attaching plan versions to messages', () => {
  it('gives each agent version to the first assistant message at or after its time, newest first', () => {
    const value = plan({ version: 3, versions: [agentVersion(1, '2026-03-01T10:00:30Z'), agentVersion(2, '2026-03-01T10:00:45Z'), agentVersion(3, '2026-03-01T10:02:30Z')] });
    expect(attachedIds(MESSAGES, value)).toEqual({ a1: ['p:v2'], a2: ['p'] });
  });

  it.each([
    ['without origin: the last assistant message', plan(), { a1: [], a2: ['p'] }],
    ['after the origin message', plan({ originMessageId: 'u1' }), { a1: ['p'], a2: [] }],
    ['nowhere when the origin is not shown', plan({ originMessageId: 'gone' }), { a1: [], a2: [] }],
    ['nowhere for a rejected plan', plan({ status: 'rejected' }), { a1: [], a2: [] }],
  ])('places a version with no agent time %s', (_name, value, expected) => {
    expect(attachedIds(MESSAGES, value)).toEqual(expected);
  });

  it('waits for the live turn to show text before it presents a new version', () => {
    const value = plan({ version: 2, versions: [agentVersion(2, '2026-03-01T10:05:00Z')] });
    const empty = [...MESSAGES, message(LIVE_TURN_MESSAGE_ID, 'assistant', '2026-03-01T10:04:00Z', '[PlanReview]\n{}')];
    expect(attachedIds(empty, value)[LIVE_TURN_MESSAGE_ID]).toEqual([]);
    expect(isPlanReviewDue(empty, value)).toBe(false);
    const speaking = [...MESSAGES, message(LIVE_TURN_MESSAGE_ID, 'assistant', '2026-03-01T10:04:00Z', 'Here is the plan.')];
    expect(attachedIds(speaking, value)[LIVE_TURN_MESSAGE_ID]).toEqual(['p']);
    expect(isPlanReviewDue(speaking, value)).toBe(true);
  });

  it('keeps the message list when nothing changes', () => {
    const attached = withPlanDocuments(MESSAGES, plan());
    expect(withPlanDocuments(attached, plan())).toBe(attached);
    expect(withPlanDocuments(MESSAGES, null)).toBe(MESSAGES);
  });
});

describe('when the plan review is offered', () => {
  const BOUND: PlanTaskBinding = { planId: 'p', planVersion: 2 };
  const scheduled: AgentPlanVersion = { version: 2, author: 'user', changeReason: 'Scheduled activation' };
  it.each([
    ['a plan in review', plan({ status: 'review', version: 2 }), BOUND, true],
    ['an approved plan whose task runs it', plan({ status: 'approved', version: 2 }), BOUND, true],
    ['an approved plan without a task', plan({ status: 'approved', version: 2 }), null, true],
    ['a plan in another state whose task runs another version', plan({ status: 'paused', version: 2 }), { planId: 'p', planVersion: 1 }, true],
    ['a plan in another state whose task runs it', plan({ status: 'paused', version: 2 }), BOUND, false],
    ['a completed plan', plan({ status: 'completed' }), null, false],
    ['a rejected plan', plan({ status: 'rejected' }), null, false],
    ['a plan in progress', plan({ status: 'in_progress' }), null, false],
    ['a version a schedule approved', plan({ status: 'approved', version: 2, approvedVersion: 2, versions: [scheduled] }), null, false],
    ['a scheduled version not yet the approved one', plan({ status: 'approved', version: 2, approvedVersion: 1, versions: [scheduled] }), null, true],
    ['a user version changed for another reason', plan({ status: 'approved', version: 2, approvedVersion: 2, versions: [{ ...scheduled, changeReason: 'Edited' }] }), null, true],
  ])('%s: %s', (_name, value, task, open) => {
    expect(isPlanReviewOpen(value, task)).toBe(open);
  });

  it.each([
    ['a plan past review', plan({ status: 'approved' }), true],
    ['a version the user wrote', plan({ versions: [{ version: 1, author: 'user' }] }), true],
    ['an agent version whose message has text', plan({ versions: [agentVersion(1, '2026-03-01T10:02:30Z')] }), true],
    ['an agent version with no message yet', plan({ versions: [agentVersion(1, '2026-03-01T11:00:00Z')] }), false],
  ])('is due for %s', (_name, value, due) => {
    expect(isPlanReviewDue(MESSAGES, value)).toBe(due);
  });
});

describe('the review question', () => {
  it('asks once per version and content, in the interface language', () => {
    const request = planReviewDecisionRequest(plan({ version: 3, contentHash: 'abc' }), chatActivityTextsFor('es').planReview);
    expect(request.decisionRequestId).toBe('plan-review:p:3:abc');
    expect(request.questions[0]).toMatchObject({ id: 'plan-review', prompt: 'Plan v3 listo para revisar', recommendedOptionId: 'implement', allowFreeText: true });
    expect(request.questions[0].options).toEqual([{ id: 'implement', label: 'Implementar', description: 'Aprueba exactamente esta versión e inicia su ejecución.' }]);
  });

  it.each([
    ['"implement" alone', { selectedOptionIds: ['implement'] }, { type: 'implement' }],
    ['"implement" with text', { selectedOptionIds: ['implement'], freeText: 'also' }, { type: 'implement' }],
    ['free text', { selectedOptionIds: [], freeText: '  Add a step  ' }, { type: 'feedback', text: 'Add a step' }],
    ['a skip', null, { type: 'none' }],
    ['blank text', { selectedOptionIds: [], freeText: '   ' }, { type: 'none' }],
  ])('reads %s', (_name, answer, outcome) => {
    expect(planReviewOutcome(answer)).toEqual(outcome);
  });

  const cancelled: DecisionAnswer = { version: 1, decisionRequestId: 'plan-review:p:1:h', status: 'cancelled', cancelledAtQuestionId: 'plan-review', answers: [] };
  const answered = (answers: DecisionAnswer['answers']): DecisionAnswer => ({ version: 1, decisionRequestId: 'plan-review:p:1:h', status: 'answered', answers });
  it.each([
    ['"Implement" chosen', answered([{ questionId: 'plan-review', kind: 'selected', optionIds: ['implement'], text: 'Implement' }]), { type: 'implement' }],
    ['written feedback', answered([{ questionId: 'plan-review', kind: 'free_text', text: 'Add a step' }]), { type: 'feedback', text: 'Add a step' }],
    ['a skip', answered([{ questionId: 'plan-review', kind: 'skipped' }]), { type: 'none' }],
    ['an answer to another question', answered([{ questionId: 'other', kind: 'selected', optionIds: ['implement'] }]), { type: 'none' }],
    ['a cancellation', cancelled, { type: 'none' }],
  ])('reads the sent receipt of %s', (_name, receipt, outcome) => {
    expect(planReviewOutcome(planReviewAnswerOf(receipt))).toEqual(outcome);
  });
});
