import { beforeAll, describe, expect, it } from 'vitest';
import { chatActivityTextsFor } from '../thread/chatActivityTexts';
import { planDocumentsOfPlan, planHtml, planMarkdown, readAgentPlan, type AgentPlan } from './agentPlan';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';

beforeAll(loadEveryUiLanguage);

const TEXTS = chatActivityTextsFor('en').planDocument;

function plan(fields: Partial<AgentPlan> = {}): AgentPlan {
  return {
    id: 'plan-1',
    status: 'review',
    version: 3,
    contentHash: 'hash-3',
    objective: 'Close March',
    steps: ['Import the ledger', 'Match the bank lines', 'Report'],
    successCriteria: ['Every line matched'],
    progress: {},
    ...fields,
  };
}

const THREE_VERSIONS = plan({
  originMessageId: 'm-1',
  html: '  <h1>Visual</h1>  ',
  versions: [
    { version: 1, objective: 'Close February', steps: ['Old step'], html: '<p>v1</p>', author: 'agent', createdAt: '2026-03-01T10:00:00Z' },
    { version: 3, author: 'agent', createdAt: '2026-03-01T10:02:00Z' },
    { version: 2, objective: '   ', steps: [], successCriteria: ['  Older criterion '], author: 'user', changeReason: 'Edited' },
  ],
});

describe('planDocumentsOfPlan', () => {
  it('gives one document per version, newest first, the current one under the plan id', () => {
    expect(planDocumentsOfPlan(THREE_VERSIONS)).toEqual([
      { id: 'plan-1', planId: 'plan-1', originMessageId: 'm-1', title: 'Close March', summary: 'Import the ledger', type: 'plan', status: 'review', version: 3 },
      { id: 'plan-1:v2', planId: 'plan-1', originMessageId: 'm-1', title: 'Plan v2', summary: 'Import the ledger', type: 'plan', status: 'superseded', version: 2 },
      { id: 'plan-1:v1', planId: 'plan-1', originMessageId: 'm-1', title: 'Close February', summary: 'Old step', type: 'plan', status: 'superseded', version: 1 },
    ]);
  });

  it.each([
    ['no version list', plan(), ['plan-1']],
    ['an empty version list', plan({ versions: [] }), ['plan-1']],
  ])('gives the current version alone with %s', (_name, value, ids) => {
    expect(planDocumentsOfPlan(value).map((document) => document.id)).toEqual(ids);
  });

  it.each([
    ['the first step', plan(), 'Import the ledger'],
    ['the first criterion when no step is filled', plan({ steps: ['  '] }), 'Every line matched'],
    ['nothing when neither has text', plan({ steps: [], successCriteria: [] }), undefined],
  ])('summarises with %s', (_name, value, summary) => {
    expect(planDocumentsOfPlan(value)[0]?.summary).toBe(summary);
  });
});

describe('planMarkdown', () => {
  it('prefixes the current version’s steps with their progress', () => {
    const running = plan({ progress: { '0': 'completed', '1': 'in_progress', '2': 'pending', '7': 'completed' } });
    expect(planMarkdown({ version: 3 }, running, TEXTS)).toBe(
      [
        '# Close March',
        '',
        '## Steps',
        '',
        '1. **Done** — Import the ledger',
        '2. **In progress** — Match the bank lines',
        '3. Report',
        '',
        '## Success criteria',
        '',
        '- Every line matched',
        '',
      ].join('\n'),
    );
  });

  it('shows an older version’s own content, falling back to the plan’s, without progress', () => {
    const older = { ...THREE_VERSIONS, progress: { '0': 'completed' } };
    expect(planMarkdown({ version: 1 }, older, TEXTS)).toBe(
      '# Close February\n\n## Steps\n\n1. Old step\n\n## Success criteria\n\n- Every line matched\n',
    );
    expect(planMarkdown({ version: 2 }, older, TEXTS)).toBe('# Plan\n\n## Steps\n\n\n## Success criteria\n\n-   Older criterion \n');
  });

  it('writes the headings in the interface language', () => {
    expect(planMarkdown({ version: 3 }, plan({ objective: '' }), chatActivityTextsFor('es').planDocument)).toContain('## Pasos');
  });
});

describe('planHtml', () => {
  it.each([
    ['the plan’s own HTML for the current version, trimmed', 3, '<h1>Visual</h1>'],
    ['the version’s HTML for an older one', 1, '<p>v1</p>'],
    ['null for a version without HTML', 2, null],
  ])('gives %s', (_name, version, html) => {
    expect(planHtml({ version }, THREE_VERSIONS)).toBe(html);
  });
});

describe('readAgentPlan', () => {
  it.each([
    ['an empty answer', null],
    ['a plan without id', { status: 'review' }],
    ['a plan with an empty id', { id: '' }],
  ])('reads no plan from %s', (_name, value) => {
    expect(readAgentPlan(value)).toBeNull();
  });

  it('keeps readable fields and drops broken entries', () => {
    const read = readAgentPlan({
      id: 'p',
      version: 2,
      status: 'approved',
      contentHash: 'h',
      steps: ['a', 3, 'b'],
      progress: { '0': 'completed', '1': 4 },
      versions: [{ version: 1, author: 'agent' }, { author: 'user' }],
    });
    expect(read).toMatchObject({ id: 'p', version: 2, steps: ['a', 'b'], progress: { '0': 'completed' }, versions: [{ version: 1, author: 'agent' }] });
  });
});
