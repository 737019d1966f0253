import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { usePlanErrorNotice, type TaskError } from './PlanErrorNotice';

type Step = [planError: string | null, taskError: TaskError | null];

function Harness({ step: [planError, taskError] }: { step: Step }) {
  return <>{usePlanErrorNotice(planError, taskError)}</>;
}

function shownAfter(steps: readonly Step[]): string | null {
  const [first, ...rest] = steps;
  const { rerender } = render(<Harness step={first as Step} />);
  for (const step of rest) rerender(<Harness step={step} />);
  if (screen.queryByTestId('plan-error')) return 'plan';
  if (screen.queryByTestId('chat-task-error')) return 'task';
  return null;
}

describe('the plan error place', () => {
  it.each<{ name: string; steps: Step[]; shown: string | null }>([
    { name: 'nothing failed', steps: [[null, null]], shown: null },
    { name: 'only the approval failed', steps: [[null, null], ['Approval failed', null]], shown: 'plan' },
    { name: 'only a task command failed', steps: [[null, null], [null, 'failed']], shown: 'task' },
    { name: 'a task command failed after the approval', steps: [['Approval failed', null], ['Approval failed', 'failed']], shown: 'task' },
    { name: 'the approval failed after a task command', steps: [[null, 'failed'], ['Approval failed', 'failed']], shown: 'plan' },
    { name: 'the task command failed again differently', steps: [[null, 'failed'], ['Approval failed', 'failed'], ['Approval failed', 'saved-plan-stale']], shown: 'task' },
    { name: 'the newer one cleared: the older shows again', steps: [['Approval failed', null], ['Approval failed', 'failed'], ['Approval failed', null]], shown: 'plan' },
    { name: 'both failed at the first read: the task command counts as newer', steps: [['Approval failed', 'failed']], shown: 'task' },
  ])('$name', ({ steps, shown }) => {
    expect(shownAfter(steps)).toBe(shown);
  });

  it('shows the task command text in the place', () => {
    render(<Harness step={[null, 'saved-plan-stale']} />);
    expect(screen.getByTestId('chat-task-error')).toHaveTextContent('The task was saved, but the plan could not be updated. Reload to see it.');
  });
});
