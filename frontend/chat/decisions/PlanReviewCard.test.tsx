import { fireEvent, render, screen, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { AgentPlan } from './agentPlan';
import { PlanReviewCard } from './PlanReviewCard';

const PLAN: AgentPlan = { id: 'p1', status: 'review', version: 2, contentHash: 'h2', objective: 'Close March', steps: ['Read'], successCriteria: [], progress: {} };

function renderCard(onFeedback = vi.fn(() => Promise.resolve())) {
  render(
    <>
      <PlanReviewCard plan={PLAN} disabled={false} onImplement={() => Promise.resolve()} onFeedback={onFeedback} />
      <textarea aria-label="Message for the agent" data-testid="chat-composer-input" />
    </>,
  );
  return { onFeedback, feedback: screen.getByRole('textbox', { name: 'Or tell the agent what to change' }), send: screen.getByRole('button', { name: 'Continue' }) };
}

describe('PlanReviewCard', () => {
  it('refuses feedback over the 8000-character limit, with the counter saying so', () => {
    const { feedback, send } = renderCard();
    fireEvent.change(feedback, { target: { value: 'x'.repeat(8001) } });
    expect(send).toBeDisabled();
    expect(screen.getByRole('alert')).toBeInTheDocument();
    fireEvent.change(feedback, { target: { value: 'x'.repeat(8000) } });
    expect(send).toBeEnabled();
  });

  it('sends trimmed feedback and hands the focus on to the composer', async () => {
    const { onFeedback, feedback, send } = renderCard();
    fireEvent.change(feedback, { target: { value: '  Leave out the petty cash  ' } });
    send.focus();
    fireEvent.click(send);
    await waitFor(() => expect(screen.getByRole('textbox', { name: 'Message for the agent' })).toHaveFocus());
    expect(onFeedback).toHaveBeenCalledWith('Leave out the petty cash');
  });
});
