import { describe, expect, it } from 'vitest';
import {
  buildDecisionAnswer,
  buildDecisionCancellation,
  decisionReceiptContent,
  decisionReceiptMatchesRequest,
  parseDecisionReceipt,
  type DecisionAnswer,
  type DecisionAnswerEntry,
} from './decisionAnswer';
import type { DecisionRequest } from './decisionRequest';

const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'd1',
  questions: [
    { id: 'scope', prompt: 'Which accounts?', options: [{ id: 'all', label: ' All ' }, { id: 'main', label: 'Main' }], allowMultiple: true, allowCancel: true },
    { id: 'notes', prompt: 'Anything else?', options: [{ id: 'none', label: 'Nothing' }], allowFreeText: true },
  ],
};

describe('receipt content', () => {
  it('writes the lead, the marker and the keys in their fixed order', () => {
    const answer = buildDecisionAnswer(REQUEST, [
      { questionId: 'scope', kind: 'selected', optionIds: ['all'] },
      { questionId: 'notes', kind: 'free_text', text: '  Only 2026\nplease ' },
    ]);
    expect(decisionReceiptContent(answer)).toBe(
      'Decision response\n\n[DecisionReceipt]\n' +
        '{"version":1,"decisionRequestId":"d1","status":"answered","answers":[' +
        '{"questionId":"scope","kind":"selected","optionIds":["all"],"text":"All"},' +
        '{"questionId":"notes","kind":"free_text","text":"Only 2026\\nplease"}]}',
    );
    const cancelled = buildDecisionCancellation(REQUEST, 'scope');
    expect(decisionReceiptContent(cancelled)).toBe(
      'Decision response\n\n[DecisionReceipt]\n{"version":1,"decisionRequestId":"d1","status":"cancelled","cancelledAtQuestionId":"scope","answers":[]}',
    );
  });

  it('reads back what it wrote', () => {
    const answer = buildDecisionAnswer(REQUEST, [
      { questionId: 'scope', kind: 'selected', optionIds: ['all', 'main'] },
      { questionId: 'notes', kind: 'skipped' },
    ]);
    const content = decisionReceiptContent(answer);
    expect(parseDecisionReceipt(content)).toEqual(answer);
    expect(decisionReceiptContent(parseDecisionReceipt(content) as DecisionAnswer)).toBe(content);
  });
});

describe('buildDecisionAnswer and buildDecisionCancellation', () => {
  const skipped = (questionId: string): DecisionAnswerEntry => ({ questionId, kind: 'skipped' });
  it.each([
    { name: 'one answer short', answers: [skipped('scope')], error: 'Every decision question must have exactly one answer' },
    { name: 'answers out of order', answers: [skipped('notes'), skipped('scope')], error: 'Decision answers must preserve question order' },
    { name: 'free text where none is allowed', answers: [{ questionId: 'scope', kind: 'free_text', text: 'x' }, skipped('notes')], error: 'Decision free text is invalid' },
    { name: 'blank free text', answers: [skipped('scope'), { questionId: 'notes', kind: 'free_text', text: '   ' }], error: 'Decision free text is invalid' },
    { name: 'free text over 8000 characters', answers: [skipped('scope'), { questionId: 'notes', kind: 'free_text', text: 'x'.repeat(8001) }], error: 'Decision free text is invalid' },
    { name: 'an unknown option', answers: [{ questionId: 'scope', kind: 'selected', optionIds: ['other'] }, skipped('notes')], error: 'Decision option selection is invalid' },
    { name: 'a repeated option', answers: [{ questionId: 'scope', kind: 'selected', optionIds: ['all', 'all'] }, skipped('notes')], error: 'Decision option selection is invalid' },
  ] as { name: string; answers: DecisionAnswerEntry[]; error: string }[])('refuses $name', ({ answers, error }) => {
    expect(() => buildDecisionAnswer(REQUEST, answers)).toThrow(error);
  });

  it('cancels only where the question allows it', () => {
    expect(() => buildDecisionCancellation(REQUEST, 'notes')).toThrow('Cancelled decision question is invalid');
    expect(() => buildDecisionCancellation(REQUEST, 'unknown')).toThrow('Cancelled decision question is invalid');
  });
});

describe('parseDecisionReceipt', () => {
  const receipt = (json: unknown) => `Decision response\n\n[DecisionReceipt]\n${JSON.stringify(json)}`;
  const answered = (answers: unknown[]) => receipt({ version: 1, decisionRequestId: 'd1', status: 'answered', answers });
  it.each([
    { name: 'no marker', content: 'Decision response', valid: false },
    { name: 'broken JSON', content: 'Decision response\n\n[DecisionReceipt]\n{', valid: false },
    { name: 'version 2', content: receipt({ version: 2, decisionRequestId: 'd1', status: 'answered', answers: [{ questionId: 'q', kind: 'skipped' }] }), valid: false },
    { name: 'a blank request id', content: receipt({ version: 1, decisionRequestId: ' ', status: 'cancelled', cancelledAtQuestionId: 'q', answers: [] }), valid: false },
    { name: 'a cancellation with answers', content: receipt({ version: 1, decisionRequestId: 'd1', status: 'cancelled', cancelledAtQuestionId: 'q', answers: [{ questionId: 'q', kind: 'skipped' }] }), valid: false },
    { name: 'an answer without entries', content: answered([]), valid: false },
    { name: 'repeated question ids', content: answered([{ questionId: 'q', kind: 'skipped' }, { questionId: 'q', kind: 'skipped' }]), valid: false },
    { name: 'a selection without options', content: answered([{ questionId: 'q', kind: 'selected', optionIds: [] }]), valid: false },
    { name: 'an unknown kind', content: answered([{ questionId: 'q', kind: 'maybe' }]), valid: false },
    { name: 'a selection without its label', content: answered([{ questionId: 'q', kind: 'selected', optionIds: ['a', 'b'] }]), valid: true },
  ])('$name: $valid', ({ content, valid }) => {
    expect(parseDecisionReceipt(content) !== null).toBe(valid);
  });
});

describe('decisionReceiptMatchesRequest', () => {
  const answered = (answers: DecisionAnswerEntry[], decisionRequestId = 'd1'): DecisionAnswer => ({ version: 1, decisionRequestId, status: 'answered', answers });
  it.each([
    { name: 'admissible answers', answer: answered([{ questionId: 'scope', kind: 'selected', optionIds: ['all', 'main'] }, { questionId: 'notes', kind: 'free_text', text: 'x' }]), matches: true },
    { name: 'another request', answer: answered([{ questionId: 'scope', kind: 'skipped' }, { questionId: 'notes', kind: 'skipped' }], 'd2'), matches: false },
    { name: 'too few answers', answer: answered([{ questionId: 'scope', kind: 'skipped' }]), matches: false },
    { name: 'free text where not allowed', answer: answered([{ questionId: 'scope', kind: 'free_text', text: 'x' }, { questionId: 'notes', kind: 'skipped' }]), matches: false },
    { name: 'two options where one is allowed', answer: answered([{ questionId: 'scope', kind: 'skipped' }, { questionId: 'notes', kind: 'selected', optionIds: ['none', 'none2'] }]), matches: false },
    { name: 'a cancellation where allowed', answer: { version: 1, decisionRequestId: 'd1', status: 'cancelled', cancelledAtQuestionId: 'scope', answers: [] }, matches: true },
    { name: 'a cancellation where not allowed', answer: { version: 1, decisionRequestId: 'd1', status: 'cancelled', cancelledAtQuestionId: 'notes', answers: [] }, matches: false },
  ] as { name: string; answer: DecisionAnswer; matches: boolean }[])('$name: $matches', ({ answer, matches }) => {
    expect(decisionReceiptMatchesRequest(answer, REQUEST)).toBe(matches);
  });
});
