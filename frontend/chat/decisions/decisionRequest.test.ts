import { describe, expect, it } from 'vitest';
import { parseAskUserQuestion, validateDecisionRequest, type DecisionRequest } from './decisionRequest';

const OPTIONS = [
  { id: 'yes', label: 'Yes' },
  { id: 'no', label: 'No', description: 'Leave it as it is' },
];

function request(overrides: Record<string, unknown> = {}, question: Record<string, unknown> = {}): Record<string, unknown> {
  return { version: 1, decisionRequestId: 'd1', questions: [{ id: 'q1', prompt: 'Go on?', options: OPTIONS, ...question }], ...overrides };
}

const BRIEF = { version: 1, package: 'contextual', title: 'Caja', objective: 'Ver la caja', available: ['metrics', 'table'], bindings: [], requirements: [] };

describe('validateDecisionRequest', () => {
  it.each([
    { name: 'a well-formed request', value: request(), valid: true },
    { name: 'a prompt with a trailing space', value: request({}, { prompt: 'Go on? ' }), valid: false },
    { name: 'an option label with a leading space', value: request({}, { options: [{ id: 'a', label: ' A' }] }), valid: false },
    { name: 'an empty description', value: request({}, { options: [{ id: 'a', label: 'A', description: '' }] }), valid: false },
    { name: 'no questions', value: request({ questions: [] }), valid: false },
    { name: 'five questions', value: request({ questions: ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id, prompt: 'P', options: OPTIONS })) }), valid: false },
    { name: 'five options', value: request({}, { options: ['a', 'b', 'c', 'd', 'e'].map((id) => ({ id, label: id })) }), valid: false },
    { name: 'a prompt of 501 characters', value: request({}, { prompt: 'p'.repeat(501) }), valid: false },
    { name: 'a request id of 129 characters', value: request({ decisionRequestId: 'd'.repeat(129) }), valid: false },
    { name: 'duplicate question ids', value: request({ questions: [{ id: 'q', prompt: 'A', options: OPTIONS }, { id: 'q', prompt: 'B', options: OPTIONS }] }), valid: false },
    { name: 'duplicate option ids', value: request({}, { options: [{ id: 'a', label: 'A' }, { id: 'a', label: 'B' }] }), valid: false },
    { name: 'a recommended option that exists', value: request({}, { recommendedOptionId: 'no' }), valid: true },
    { name: 'an unknown recommended option', value: request({}, { recommendedOptionId: 'maybe' }), valid: false },
    { name: 'a flag that is not a boolean', value: request({}, { allowMultiple: 'yes' }), valid: false },
    { name: 'version 2', value: request({ version: 2 }), valid: false },
    { name: 'a version without an id', value: request({ decisionRequestId: undefined }), valid: false },
    { name: 'a valid brief', value: request({ appDesign: BRIEF }), valid: true },
    { name: 'a brief with an unknown package', value: request({ appDesign: { ...BRIEF, package: 'premium' } }), valid: false },
    { name: 'a brief with three bindings outside "contextual"', value: request({ appDesign: { ...BRIEF, package: 'starter', bindings: [1, 2, 3].map(() => ({ role: 'bank', node: 'n', table: 't' })) } }), valid: false },
    { name: 'a brief with an unknown piece', value: request({ appDesign: { ...BRIEF, available: ['gauge'] } }), valid: false },
  ])('$name: $valid', ({ value, valid }) => {
    expect(validateDecisionRequest(value, 'm1') !== null).toBe(valid);
  });

  it('names an older request after its message, within the 128-character id limit', () => {
    const legacy = { questions: [{ id: 'q1', prompt: 'Go on?', options: OPTIONS }] };
    expect(validateDecisionRequest(legacy, 'm1')?.decisionRequestId).toBe('legacy_m1');
    expect(validateDecisionRequest(legacy, 'm'.repeat(121))?.decisionRequestId).toHaveLength(128);
    expect(validateDecisionRequest(legacy, 'm'.repeat(122))).toBeNull();
  });
});

describe('parseAskUserQuestion', () => {
  const json = JSON.stringify(request());

  it.each([
    { name: 'JSON on the line after the marker', content: `Pick one.\n[AskUserQuestion]\n${json}`, found: true },
    { name: 'JSON on the marker line', content: `[AskUserQuestion] ${json}  `, found: true },
    { name: 'JSON on the second line after the marker', content: `[AskUserQuestion]\nPlease answer:\n${json}`, found: false },
    { name: 'text after the JSON on later lines', content: `[AskUserQuestion]\n${json}\nthanks`, found: true },
    { name: 'broken JSON', content: '[AskUserQuestion]\n{"version": 1,', found: false },
    { name: 'no marker', content: json, found: false },
    { name: 'only the last marker counts', content: `[AskUserQuestion]\n${json}\n[AskUserQuestion]\nnothing`, found: false },
  ])('$name', ({ content, found }) => {
    const parsed: DecisionRequest | null = parseAskUserQuestion(content, 'm1');
    expect(parsed === null ? null : parsed.decisionRequestId).toBe(found ? 'd1' : null);
  });
});
