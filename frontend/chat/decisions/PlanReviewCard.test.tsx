import { act, fireEvent, render, screen, waitFor } from '@testing-library/react';
import { useEffect, useState } from 'react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import type { AgentPlan } from './agentPlan';
import { decisionDockStorageKey } from './decisionDockStorage';
import { planReviewRequestId } from './planReview';
import { PlanReviewCard } from './PlanReviewCard';
import { planReviewCardKey } from './planReview';

const PLAN: AgentPlan = { id: 'p1', status: 'review', version: 2, contentHash: 'h2', objective: 'Close March', steps: ['Read'], successCriteria: [], progress: {} };
const REQUEST_ID = planReviewRequestId(PLAN);
const STORED_KEY = decisionDockStorageKey('c1', REQUEST_ID);

type Action<T extends unknown[]> = (...args: T) => Promise<void>;

interface HarnessProps {
  start: AgentPlan;
  disabled?: boolean;
  onImplement: Action<[string]>;
  onFeedback: Action<[string]>;
}

/** The card as the chat view keys it; `replacePlan` stands in for the view taking a new plan. */
let replacePlan: (plan: AgentPlan) => void = () => undefined;

function Harness({ start, disabled = false, onImplement, onFeedback }: HarnessProps) {
  const [plan, setPlan] = useState(start);
  useEffect(() => {
    replacePlan = setPlan;
  }, []);
  return (
    <>
      <PlanReviewCard key={planReviewCardKey('c1', plan)} chatId="c1" plan={plan} disabled={disabled} onImplement={onImplement} onFeedback={onFeedback} />
      <textarea aria-label="Message for the agent" data-testid="chat-composer-input" />
    </>
  );
}

function renderCard(overrides: Partial<HarnessProps> = {}) {
  const onImplement = vi.fn<Action<[string]>>(() => Promise.resolve());
  const onFeedback = vi.fn<Action<[string]>>(() => Promise.resolve());
  const props = { start: PLAN, onImplement, onFeedback, ...overrides };
  const view = render(<Harness {...props} />);
  return { ...view, props };
}

const dock = () => screen.getByRole('group', { name: 'Agent questions' });
const implementOption = () => screen.getByRole('radio', { name: /Implement/ });

afterEach(() => {
  sessionStorage.clear();
});

describe('PlanReviewCard', () => {
  it('asks the review as one question with "Implement" recommended and feedback as free text', () => {
    renderCard();
    expect(screen.getByTestId('plan-review-card')).toHaveAttribute('data-request-id', 'plan-review:p1:2:h2');
    expect(screen.getByText('Plan v2 ready for review')).toBeInTheDocument();
    expect(implementOption()).toHaveAccessibleName(expect.stringContaining('Recommended'));
    expect(screen.getByRole('textbox', { name: 'Write your answer' })).toBeEnabled();
    expect(screen.getByRole('button', { name: 'Continue' })).toBeDisabled();
  });

  it('locks the dock while the plan is busy', () => {
    renderCard({ disabled: true });
    expect(implementOption()).toBeDisabled();
    expect(screen.getByRole('textbox', { name: 'Write your answer' })).toBeDisabled();
  });

  it.each([
    {
      name: 'key 1 then Enter',
      answer: () => {
        fireEvent.keyDown(dock(), { key: '1' });
        fireEvent.keyDown(dock(), { key: 'Enter' });
      },
    },
    {
      name: 'a click on Implement then Continue',
      answer: () => {
        fireEvent.click(implementOption());
        fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
      },
    },
  ])('implements the version once by $name and forgets the stored answer', async ({ answer }) => {
    const { props } = renderCard();
    answer();
    await screen.findByText('Answers sent');
    expect(props.onImplement).toHaveBeenCalledTimes(1);
    expect(props.onImplement).toHaveBeenCalledWith(REQUEST_ID);
    expect(props.onFeedback).not.toHaveBeenCalled();
    expect(sessionStorage.getItem(STORED_KEY)).toBeNull();
  });

  it('sends written feedback trimmed, never as an approval, and forgets the stored answer', async () => {
    const { props } = renderCard();
    const text = screen.getByRole('textbox', { name: 'Write your answer' });
    fireEvent.change(text, { target: { value: '  Leave out the petty cash  ' } });
    expect(sessionStorage.getItem(STORED_KEY)).toContain('Leave out the petty cash');
    fireEvent.keyDown(text, { key: 'Enter' });
    await screen.findByText('Answers sent');
    expect(props.onFeedback).toHaveBeenCalledTimes(1);
    expect(props.onFeedback).toHaveBeenCalledWith('Leave out the petty cash');
    expect(props.onImplement).not.toHaveBeenCalled();
    expect(sessionStorage.getItem(STORED_KEY)).toBeNull();
  });

  it('sends nothing for a skip and stays sent until the plan changes', async () => {
    const { props, unmount } = renderCard();
    fireEvent.click(screen.getByRole('button', { name: 'Skip' }));
    await screen.findByText('Answers sent');
    expect(props.onImplement).not.toHaveBeenCalled();
    expect(props.onFeedback).not.toHaveBeenCalled();

    // The same plan shown again (a reload, another view) still counts the review as answered.
    unmount();
    renderCard();
    expect(screen.getByText('Answers sent')).toBeInTheDocument();
    expect(screen.queryByRole('radio')).toBeNull();

    // Its next version asks again.
    act(() => replacePlan({ ...PLAN, version: 3, contentHash: 'h3' }));
    expect(screen.getByText('Plan v3 ready for review')).toBeInTheDocument();
    expect(implementOption()).not.toBeChecked();
    expect(implementOption()).toBeEnabled();
  });

  it('shows a failure with its message, and Retry sends the same approval again', async () => {
    const onImplement = vi.fn<Action<[string]>>().mockRejectedValueOnce(new Error('Request timed out')).mockResolvedValueOnce(undefined);
    renderCard({ onImplement });
    fireEvent.click(implementOption());
    fireEvent.click(screen.getByRole('button', { name: 'Continue' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Request timed out');

    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    await screen.findByText('Answers sent');
    expect(onImplement.mock.calls).toEqual([[REQUEST_ID], [REQUEST_ID]]);
    expect(screen.queryByRole('alert')).toBeNull();
  });

  it('starts afresh for the approved plan that arrives while the approval is still settling', async () => {
    let settle: () => void = () => undefined;
    const onImplement = vi.fn<Action<[string]>>(async () => {
      // The view takes the answered plan, then reads the chat again before the call settles.
      replacePlan({ ...PLAN, status: 'approved', approvedVersion: 2 });
      await new Promise<void>((resolve) => {
        settle = resolve;
      });
    });
    renderCard({ onImplement });
    fireEvent.keyDown(dock(), { key: '1' });
    fireEvent.keyDown(dock(), { key: 'Enter' });
    await waitFor(() => expect(onImplement).toHaveBeenCalledTimes(1));

    expect(implementOption()).not.toBeChecked();
    expect(screen.queryByText('Your answer was not sent. Review it and confirm.')).toBeNull();
    await act(async () => {
      settle();
      await Promise.resolve();
    });
    expect(sessionStorage.getItem(STORED_KEY) ?? '').not.toContain('"accepted":true');
    expect(onImplement).toHaveBeenCalledTimes(1);
  });
});
