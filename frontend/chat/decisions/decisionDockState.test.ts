import { describe, expect, it } from 'vitest';
import type { AppDesignBrief } from '../../apps/contracts';
import { decisionDockReducer, initialDecisionDockState, isDecisionOptionDisabled, type DecisionDockAction, type DecisionDockState } from './decisionDockState';
import type { DecisionRequest } from '../decisionRequests/decisionRequest';

const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'd1',
  questions: [
    { id: 'one', prompt: 'One?', options: [{ id: 'a', label: 'A' }, { id: 'b', label: 'B' }], allowFreeText: true, allowCancel: true },
    { id: 'many', prompt: 'Many?', options: [{ id: 'x', label: 'X' }, { id: 'y', label: 'Y' }], allowMultiple: true },
  ],
};

function state(overrides: Partial<DecisionDockState> = {}, request: DecisionRequest = REQUEST): DecisionDockState {
  return { ...initialDecisionDockState(request), ...overrides };
}

describe('decisionDockReducer', () => {
  const rows: { name: string; from: DecisionDockState; action: DecisionDockAction; to: Partial<DecisionDockState> }[] = [
    { name: 'staging an option of a single choice drafts it without moving', from: state(), action: { type: 'stage_option', optionId: 'b' }, to: { activeIndex: 0, drafts: { one: { optionIds: ['b'], text: '' } } } },
    { name: 'selecting an option answers at once', from: state(), action: { type: 'select_option', optionId: 'a' }, to: { activeIndex: 1, transitionLocked: true, answers: { one: { questionId: 'one', kind: 'selected', optionIds: ['a'] } } } },
    { name: 'an unknown option is ignored', from: state(), action: { type: 'stage_option', optionId: 'zz' }, to: { drafts: {} } },
    { name: 'typing clears staged options', from: state({ drafts: { one: { optionIds: ['a'], text: '' } } }), action: { type: 'set_text', text: 'mine' }, to: { drafts: { one: { optionIds: [], text: 'mine' } } } },
    { name: 'text is refused where free text is not allowed', from: state({ activeIndex: 1 }), action: { type: 'set_text', text: 'mine' }, to: { drafts: {} } },
    { name: 'next answers the trimmed text first', from: state({ drafts: { one: { optionIds: [], text: ' mine ' } } }), action: { type: 'next' }, to: { activeIndex: 1, answers: { one: { questionId: 'one', kind: 'free_text', text: 'mine' } } } },
    { name: 'next with an empty draft does nothing', from: state(), action: { type: 'next' }, to: { activeIndex: 0, answers: {} } },
    { name: 'next with text over 8000 characters does nothing', from: state({ drafts: { one: { optionIds: [], text: 'x'.repeat(8001) } } }), action: { type: 'next' }, to: { activeIndex: 0, answers: {} } },
    { name: 'a multiple choice toggles', from: state({ activeIndex: 1, drafts: { many: { optionIds: ['x', 'y'], text: '' } } }), action: { type: 'stage_option', optionId: 'x' }, to: { drafts: { many: { optionIds: ['y'], text: '' } } } },
    { name: 'the last answer completes and keeps the index', from: state({ activeIndex: 1, answers: { one: { questionId: 'one', kind: 'skipped' } }, drafts: { many: { optionIds: ['x', 'y'], text: '' } } }), action: { type: 'next' }, to: { activeIndex: 1, completed: true, answers: { many: { questionId: 'many', kind: 'selected', optionIds: ['x', 'y'] } } } },
    { name: 'skip answers skipped', from: state(), action: { type: 'skip' }, to: { activeIndex: 1, answers: { one: { questionId: 'one', kind: 'skipped' } } } },
    { name: 'back keeps answers and drafts', from: state({ activeIndex: 1, answers: { one: { questionId: 'one', kind: 'skipped' } } }), action: { type: 'back' }, to: { activeIndex: 0, direction: 'backward', transitionLocked: true, answers: { one: { questionId: 'one', kind: 'skipped' } } } },
    { name: 'back on the first question is ignored', from: state(), action: { type: 'back' }, to: { activeIndex: 0, transitionLocked: false } },
    { name: 'cancel where allowed', from: state(), action: { type: 'cancel' }, to: { cancelled: true } },
    { name: 'cancel where not allowed is ignored', from: state({ activeIndex: 1 }), action: { type: 'cancel' }, to: { cancelled: false } },
    { name: 'a locked state swallows a second click', from: state({ transitionLocked: true }), action: { type: 'select_option', optionId: 'a' }, to: { activeIndex: 0, answers: {} } },
    { name: 'unlocking clears the lock', from: state({ transitionLocked: true }), action: { type: 'unlock_transition' }, to: { transitionLocked: false } },
    { name: 'a completed state ignores answers', from: state({ completed: true, activeIndex: 1 }), action: { type: 'skip' }, to: { answers: {} } },
    { name: 'an oversize receipt reopens the last question', from: state({ completed: true, activeIndex: 1, transitionLocked: true }), action: { type: 'reopen_oversize_receipt' }, to: { completed: false, turnTooLong: true, transitionLocked: false, activeIndex: 1 } },
    { name: 'staging clears the oversize alert', from: state({ turnTooLong: true }), action: { type: 'stage_option', optionId: 'a' }, to: { turnTooLong: false } },
  ];
  it.each(rows)('$name', ({ from, action, to }) => {
    expect(decisionDockReducer(from, action)).toMatchObject(to);
  });
});

describe('the App design interview rules', () => {
  const brief = (pkg: AppDesignBrief['package']): AppDesignBrief => ({ version: 1, package: pkg, title: 'Caja', objective: 'Ver', available: [], bindings: [], requirements: [] });
  const interview = (pkg: AppDesignBrief['package']): DecisionRequest => ({
    version: 1,
    decisionRequestId: 'design',
    appDesign: brief(pkg),
    questions: [
      { id: 'components', prompt: 'Which parts?', options: [{ id: 'metrics', label: 'M' }, { id: 'table', label: 'T' }], allowMultiple: true },
      { id: 'filters', prompt: 'Which filters?', options: [{ id: 'date_filter', label: 'D' }, { id: 'formatting', label: 'F' }, { id: 'none', label: 'None' }], allowMultiple: true },
    ],
  });
  const withTable = (pkg: AppDesignBrief['package']) =>
    state({ activeIndex: 1, drafts: { components: { optionIds: ['metrics', 'table'], text: '' }, filters: { optionIds: ['date_filter', 'formatting'], text: '' } } }, interview(pkg));

  it.each([
    { pkg: 'starter', filters: ['none'] },
    { pkg: 'contextual', filters: ['date_filter', 'formatting', 'none'] },
  ] as const)('choosing "none" among the filters of a $pkg brief leaves $filters', ({ pkg, filters }) => {
    expect(decisionDockReducer(withTable(pkg), { type: 'stage_option', optionId: 'none' }).drafts.filters?.optionIds).toEqual(filters);
  });

  it.each([
    { pkg: 'starter', components: ['metrics'], filters: undefined },
    { pkg: 'starter', components: ['metrics', 'table'], filters: ['formatting'] },
    { pkg: 'contextual', components: ['metrics'], filters: ['formatting'] },
  ] as const)('staging formatting in a $pkg brief with components $components drafts $filters', ({ pkg, components, filters }) => {
    const from = state({ activeIndex: 1, drafts: { components: { optionIds: [...components], text: '' } } }, interview(pkg));
    expect(decisionDockReducer(from, { type: 'stage_option', optionId: 'formatting' }).drafts.filters?.optionIds).toEqual(filters);
  });

  it('another filter removes "none" outside "contextual"', () => {
    const from = { ...withTable('bank_erp'), drafts: { ...withTable('bank_erp').drafts, filters: { optionIds: ['none'], text: '' } } };
    expect(decisionDockReducer(from, { type: 'stage_option', optionId: 'date_filter' }).drafts.filters?.optionIds).toEqual(['date_filter']);
  });

  it.each([
    { pkg: 'starter', filters: ['date_filter'], answer: ['date_filter'], disabled: true },
    { pkg: 'contextual', filters: ['date_filter', 'formatting'], answer: ['date_filter', 'formatting'], disabled: false },
  ] as const)('unchecking the table in a $pkg brief leaves the filters $filters', ({ pkg, filters, answer, disabled }) => {
    const from: DecisionDockState = {
      ...withTable(pkg),
      activeIndex: 0,
      answers: { filters: { questionId: 'filters', kind: 'selected', optionIds: ['date_filter', 'formatting'] } },
    };
    const to = decisionDockReducer(from, { type: 'stage_option', optionId: 'table' });
    expect(to.drafts.filters?.optionIds).toEqual(filters);
    expect(to.answers.filters).toMatchObject({ optionIds: answer });
    const filtersQuestion = to.request.questions[1];
    if (filtersQuestion) expect(isDecisionOptionDisabled(to, filtersQuestion, 'formatting')).toBe(disabled);
  });

  it('an interview whose filters answer was emptied by unchecking the table returns to the filters instead of completing', () => {
    const request: DecisionRequest = {
      ...interview('starter'),
      questions: [interview('starter').questions[1], interview('starter').questions[0], { id: 'confirm', prompt: 'Build?', options: [{ id: 'build', label: 'Build' }] }].filter((question) => question !== undefined),
    };
    const from: DecisionDockState = {
      ...state({}, request),
      activeIndex: 1,
      answers: { filters: { questionId: 'filters', kind: 'selected', optionIds: ['formatting'] } },
      drafts: { components: { optionIds: ['table'], text: '' }, filters: { optionIds: ['formatting'], text: '' } },
    };
    const unchecked = decisionDockReducer(from, { type: 'stage_option', optionId: 'table' });
    expect(unchecked.answers.filters).toBeUndefined();
    const withMetrics = decisionDockReducer(unchecked, { type: 'stage_option', optionId: 'metrics' });
    const atConfirm = decisionDockReducer(decisionDockReducer(withMetrics, { type: 'next' }), { type: 'unlock_transition' });
    const to = decisionDockReducer(atConfirm, { type: 'select_option', optionId: 'build' });
    expect(to).toMatchObject({ completed: false, activeIndex: 0 });
  });
});
