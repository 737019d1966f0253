import { describe, expect, it } from 'vitest';
import type { ChatMessage } from '../messages/chatMessage';
import { buildDecisionAnswer, buildDecisionCancellation, decisionReceiptContent } from './decisionAnswer';
import { attachDecisionReceiptSummaries, latestAppDesignRequest, pendingDecisionQuestion } from './decisionConversation';
import type { DecisionRequest } from './decisionRequest';

const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'd1',
  questions: [
    { id: 'period', prompt: 'Which period?', options: [{ id: 'month', label: 'This month' }, { id: 'year', label: 'This year' }], allowMultiple: true, allowCancel: true },
    { id: 'notes', prompt: 'Anything else?', options: [{ id: 'none', label: 'Nothing' }], allowFreeText: true },
  ],
};
const BRIEF = { version: 1, package: 'contextual', title: 'Caja', objective: 'Ver', available: [], bindings: [], requirements: [] };

function message(id: string, role: ChatMessage['role'], content: string, createdAt = '2026-12-01T10:00:00Z'): ChatMessage {
  return { id, role, content, createdAt };
}
const ask = (id: string, request: unknown = REQUEST, createdAt?: string) => message(id, 'assistant', `Let me ask.\n[AskUserQuestion]\n${JSON.stringify(request)}`, createdAt);
const answer = (answers: Parameters<typeof buildDecisionAnswer>[1]) => decisionReceiptContent(buildDecisionAnswer(REQUEST, answers));
const ANSWERED = answer([
  { questionId: 'period', kind: 'selected', optionIds: ['month', 'year'] },
  { questionId: 'notes', kind: 'free_text', text: 'Two lines\nof notes' },
]);
const LEGACY = { questions: REQUEST.questions };

describe('pendingDecisionQuestion', () => {
  it.each([
    { name: 'a question without a reply', messages: [ask('a1')], pending: 'd1' },
    { name: 'a matching stored receipt', messages: [ask('a1'), message('u1', 'user', ANSWERED)], pending: null },
    { name: 'a receipt not stored yet', messages: [ask('a1'), message('pending:1', 'user', ANSWERED)], pending: 'd1' },
    { name: 'an unrelated later turn', messages: [ask('a1'), message('u1', 'user', 'What about taxes?')], pending: 'd1' },
    { name: 'the older "I selected" form', messages: [ask('a1'), message('u1', 'user', 'i selected This month (month).')], pending: null },
    { name: 'a legacy request and any plain reply', messages: [ask('a1', LEGACY), message('u1', 'user', 'ok')], pending: null },
    { name: 'a legacy request alone', messages: [ask('a1', LEGACY)], pending: 'legacy_a1' },
    { name: 'only the newest question counts', messages: [ask('a1'), message('u1', 'user', ANSWERED), ask('a2', { ...REQUEST, decisionRequestId: 'd2' })], pending: 'd2' },
    { name: 'an older question behind an answered newer one', messages: [ask('a0', { ...REQUEST, decisionRequestId: 'd0' }), ask('a1'), message('u1', 'user', ANSWERED)], pending: null },
    { name: 'an invalid request', messages: [ask('a1', { ...REQUEST, questions: [] })], pending: null },
  ])('$name: $pending', ({ messages, pending }) => {
    expect(pendingDecisionQuestion(messages)?.request.decisionRequestId ?? null).toBe(pending);
  });

  it('lets a newer authorization supersede an App design request', () => {
    const design = ask('a1', { ...REQUEST, appDesign: BRIEF }, '2026-12-01T10:00:00Z');
    expect(pendingDecisionQuestion([design], { createdAt: '2026-12-01T09:59:59Z' })).not.toBeNull();
    expect(pendingDecisionQuestion([design], { createdAt: '2026-12-01T10:00:00Z' })).toBeNull();
    expect(pendingDecisionQuestion([ask('a1')], { createdAt: '2026-12-01T11:00:00Z' })).not.toBeNull();
  });
});

describe('attachDecisionReceiptSummaries', () => {
  it('folds an answer into a summary and drops a second answer to the same request', () => {
    const skipped = answer([{ questionId: 'period', kind: 'skipped' }, { questionId: 'notes', kind: 'selected', optionIds: ['none'] }]);
    const shown = attachDecisionReceiptSummaries([ask('a1'), message('u1', 'user', skipped), message('u2', 'user', ANSWERED)]);
    expect(shown.map((entry) => entry.id)).toEqual(['a1', 'u1']);
    expect(shown[1]?.decisionReceiptSummary).toEqual({
      submissionIdentity: 'd1',
      items: [
        { questionId: 'period', question: 'Which period?', answer: 'Omitida' },
        { questionId: 'notes', question: 'Anything else?', answer: 'Nothing' },
      ],
    });
  });

  it('joins chosen labels, keeps free text and marks a message not stored yet', () => {
    const [, folded] = attachDecisionReceiptSummaries([ask('a1'), message('pending:1', 'user', ANSWERED)]);
    expect(folded?.decisionReceiptSummary).toMatchObject({
      pending: true,
      items: [{ answer: 'This month, This year' }, { answer: 'Two lines\nof notes' }],
    });
  });

  it('leaves cancellations and receipts that match nothing as plain messages', () => {
    const cancelled = message('u1', 'user', decisionReceiptContent(buildDecisionCancellation(REQUEST, 'period')));
    const stray = message('u2', 'user', ANSWERED);
    expect(attachDecisionReceiptSummaries([ask('a1'), cancelled])[1]).toBe(cancelled);
    expect(attachDecisionReceiptSummaries([stray])[0]).toBe(stray);
  });
});

describe('latestAppDesignRequest', () => {
  it('keeps the first request id in the document id and finds the receipt of the current one', () => {
    const first = ask('a1', { ...REQUEST, decisionRequestId: 'first', appDesign: BRIEF });
    const second = ask('a2', { ...REQUEST, appDesign: BRIEF });
    const latest = latestAppDesignRequest([first, second, message('u1', 'user', ANSWERED), ask('__live-3', { ...REQUEST, decisionRequestId: 'live', appDesign: BRIEF })]);
    expect(latest).toMatchObject({ messageId: 'a2', documentId: 'app-design-first', receipt: { decisionRequestId: 'd1' } });
  });
});
