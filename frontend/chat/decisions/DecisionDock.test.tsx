import { fireEvent, render, screen } from '@testing-library/react';
import { useEffect, useReducer } from 'react';
import { describe, expect, it } from 'vitest';
import { DecisionDock } from './DecisionDock';
import { decisionDockReducer, initialDecisionDockState, type DecisionDockState } from './decisionDockState';
import type { DecisionRequest } from '../decisionRequests/decisionRequest';
import { FreeTextLimitCounter } from './FreeTextLimitCounter';

const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'd1',
  questions: [
    { id: 'period', prompt: 'Which period?', options: [{ id: 'month', label: 'This month' }, { id: 'year', label: 'This year' }], recommendedOptionId: 'year', allowFreeText: true },
    { id: 'notes', prompt: 'Anything else?', options: [{ id: 'none', label: 'Nothing' }], allowFreeText: true },
  ],
};

let latest: DecisionDockState;
const remember = (state: DecisionDockState) => {
  latest = state;
};

function Harness({ start }: { start: DecisionDockState }) {
  const [state, dispatch] = useReducer(decisionDockReducer, start);
  useEffect(() => remember(state), [state]);
  // The controller's unlock, done at once here.
  const unlocked = state.transitionLocked ? decisionDockReducer(state, { type: 'unlock_transition' }) : state;
  if (unlocked !== state) dispatch({ type: 'unlock_transition' });
  return (
    <>
      <DecisionDock state={unlocked} dispatch={dispatch} />
      <textarea aria-label="Message for the agent" data-testid="chat-composer-input" />
    </>
  );
}

function renderDock(start = initialDecisionDockState(REQUEST)) {
  render(<Harness start={start} />);
  return screen.getByRole('group', { name: 'Agent questions' });
}

describe('DecisionDock', () => {
  it('answers the first question by digit and Enter, the second by free text', () => {
    const dock = renderDock();
    expect(screen.getByText('Question 1 of 2')).toBeInTheDocument();
    expect(screen.getByText('Recommended')).toBeInTheDocument();
    fireEvent.keyDown(dock, { key: '2' });
    expect(screen.getByRole('radio', { name: /This year/ })).toBeChecked();
    fireEvent.keyDown(dock, { key: 'Enter' });
    expect(latest.answers.period).toEqual({ questionId: 'period', kind: 'selected', optionIds: ['year'] });
    expect(screen.getByText('Question 2 of 2')).toBeInTheDocument();
    expect(dock).toHaveFocus();
    const field = screen.getByRole('textbox', { name: 'Write your answer' });
    fireEvent.change(field, { target: { value: 'Only the main account' } });
    field.focus();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(latest).toMatchObject({ completed: true, answers: { notes: { kind: 'free_text', text: 'Only the main account' } } });
    // The field that held the focus is gone: the composer takes it.
    expect(screen.getByRole('textbox', { name: 'Message for the agent' })).toHaveFocus();
  });

  it('ignores digits, arrows and Enter typed in the text field, and keys with a modifier', () => {
    const dock = renderDock();
    const field = screen.getByRole('textbox', { name: 'Write your answer' });
    fireEvent.keyDown(field, { key: '1' });
    fireEvent.keyDown(field, { key: 'ArrowDown' });
    fireEvent.keyDown(dock, { key: '1', ctrlKey: true });
    expect(latest.drafts).toEqual({});
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(latest.activeIndex).toBe(0);
  });

  it('moves and stages with the arrows, wrapping at both ends', () => {
    const dock = renderDock();
    fireEvent.keyDown(dock, { key: 'ArrowUp' });
    expect(screen.getByRole('radio', { name: /This year/ })).toHaveFocus();
    fireEvent.keyDown(dock, { key: 'ArrowDown' });
    expect(screen.getByRole('radio', { name: /This month/ })).toHaveFocus();
    expect(latest.drafts.period?.optionIds).toEqual(['month']);
  });

  it('focuses the text field with the digit after the last option, which clears staged options', () => {
    const dock = renderDock();
    fireEvent.keyDown(dock, { key: '1' });
    fireEvent.keyDown(dock, { key: '3' });
    const field = screen.getByRole('textbox', { name: 'Write your answer' });
    expect(field).toHaveFocus();
    expect(latest.drafts.period).toEqual({ optionIds: [], text: '' });
  });

  it('reads "Continue" on the last question and keeps Next disabled over 8000 characters', () => {
    renderDock({ ...initialDecisionDockState(REQUEST), activeIndex: 1, drafts: { notes: { optionIds: [], text: 'x'.repeat(8001) } } });
    expect(screen.getByRole('button', { name: 'Continue' })).toBeDisabled();
    expect(screen.getByRole('alert')).toHaveTextContent('This answer is over 8,000 characters. Shorten it to send.');
  });

  it('collapses to a one-line summary and expands again', () => {
    renderDock();
    fireEvent.click(screen.getByRole('button', { name: 'Collapse questions' }));
    expect(screen.getByTitle('Which period?')).toBeInTheDocument();
    expect(screen.queryByRole('radio')).toBeNull();
    fireEvent.click(screen.getByRole('button', { name: 'Show questions' }));
    expect(screen.getAllByRole('radio')).toHaveLength(2);
  });

  it.each([
    { status: 'unsent', text: 'Your answer was not sent. Review it and confirm.', retry: true },
    { status: 'error', text: 'The answers could not be sent', retry: true },
    { status: 'queued', text: 'Your answers are queued and will be sent when the agent is free.', retry: false },
    { status: 'submitting', text: 'Sending answers…', retry: false },
    { status: 'accepted', text: 'Answers sent', retry: false },
  ] as const)('once answered shows the $status face', ({ status, text, retry }) => {
    const state = { ...initialDecisionDockState(REQUEST), completed: true };
    render(<DecisionDock state={state} dispatch={() => undefined} submissionStatus={status} />);
    expect(screen.getByText(text)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Retry' }) !== null).toBe(retry);
  });
});

describe('FreeTextLimitCounter', () => {
  it.each([
    { length: 6399, count: null, alert: null },
    { length: 6400, count: '6,400 / 8,000', alert: null },
    { length: 8000, count: '8,000 / 8,000', alert: 'You reached the 8,000 character limit.' },
    { length: 8001, count: '8,001 / 8,000', alert: 'This answer is over 8,000 characters. Shorten it to send.' },
  ])('at $length characters', ({ length, count, alert }) => {
    const { container } = render(<FreeTextLimitCounter length={length} />);
    if (count === null) expect(container).toBeEmptyDOMElement();
    else expect(screen.getByText(count)).toBeInTheDocument();
    expect(screen.queryByRole('alert')?.textContent ?? null).toBe(alert);
  });
});

describe('DecisionDock in an App design interview', () => {
  const interview = (pkg: 'starter' | 'contextual'): DecisionRequest => ({
    version: 1,
    decisionRequestId: `design-${pkg}`,
    appDesign: { version: 1, package: pkg, title: 'Caja', objective: 'Ver la caja', available: ['metrics', 'table'], bindings: [], requirements: [] },
    questions: [
      { id: 'components', prompt: 'Which parts?', options: [{ id: 'metrics', label: 'Metrics' }, { id: 'table', label: 'Table' }], allowMultiple: true },
      { id: 'filters', prompt: 'Which filters?', options: [{ id: 'date_filter', label: 'Dates' }, { id: 'formatting', label: 'Highlights' }], allowMultiple: true },
      { id: 'confirm', prompt: 'Build it?', options: [{ id: 'build', label: 'Build' }, { id: 'wait', label: 'Wait' }] },
    ],
  });
  const at = (pkg: 'starter' | 'contextual', activeIndex: number, components: string[] = ['metrics']): DecisionDockState => ({
    ...initialDecisionDockState(interview(pkg)),
    activeIndex,
    drafts: { components: { optionIds: components, text: '' } },
  });

  it.each([
    { pkg: 'starter', components: ['metrics'], disabled: true },
    { pkg: 'starter', components: ['metrics', 'table'], disabled: false },
    { pkg: 'contextual', components: ['metrics'], disabled: false },
  ] as const)('the formatting filter of a $pkg brief with components $components is disabled: $disabled', ({ pkg, components, disabled }) => {
    renderDock(at(pkg, 1, [...components]));
    const formatting = screen.getByRole('checkbox', { name: /Highlights/ });
    expect(formatting.hasAttribute('disabled')).toBe(disabled);
    expect(screen.queryByText('Needs the movements table') !== null).toBe(disabled);
    fireEvent.click(formatting);
    expect(latest.drafts.filters?.optionIds.includes('formatting') ?? false).toBe(!disabled);
  });

  it.each([
    { pkg: 'starter', wait: 'Ask the agent to review the data' },
    { pkg: 'contextual', wait: 'Wait' },
  ] as const)('labels the confirm step\'s "wait" of a $pkg brief "$wait" and hides Skip there', ({ pkg, wait }) => {
    renderDock(at(pkg, 2));
    expect(screen.getByRole('radio', { name: new RegExp(wait) })).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: 'Skip' })).toBeNull();
  });

  it.each([
    { index: 0, skip: false, columns: true },
    { index: 1, skip: true, columns: false },
  ])('question $index shows Skip: $skip, two columns: $columns', ({ index, skip, columns }) => {
    renderDock(at('contextual', index));
    expect(screen.queryByRole('button', { name: 'Skip' }) !== null).toBe(skip);
    expect(screen.getByRole('group', { name: 'Options' }).className.includes('grid-cols-2')).toBe(columns);
  });
});
