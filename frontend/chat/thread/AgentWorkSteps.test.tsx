import { render, screen } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import type { DisplayPart } from '../messages/displayMessage';
import { AgentWorkSteps } from './AgentWorkSteps';

describe('AgentWorkSteps', () => {
  const report = (workSteps: unknown, isError = false): DisplayPart => ({
    type: 'tool-call',
    toolCallId: String(Math.random()),
    toolName: 'update_work_steps',
    args: { label: 'Steps' },
    argsText: '',
    result: { label: 'Steps', workSteps },
    isError,
  });
  const steps = [
    { title: 'Read the ledger', status: 'completed' },
    { title: 'Match the entries', status: 'in_progress' },
    { title: 'Write the summary', status: 'pending' },
  ];

  it('shows the count and reads a step in progress as pending once the run stopped', () => {
    const { rerender } = render(<AgentWorkSteps calls={[report(steps)]} isRunning />);
    expect(screen.getByText('1/3')).toBeInTheDocument();
    expect(screen.getByTestId('agent-work-step-1')).toHaveTextContent('Match the entries — En curso');
    rerender(<AgentWorkSteps calls={[report(steps)]} isRunning={false} />);
    expect(screen.getByTestId('agent-work-step-1')).toHaveTextContent('Match the entries — Pendiente');
    expect(screen.getByTestId('agent-work-step-0')).toHaveTextContent('Read the ledger — Completado');
  });

  it.each([
    { name: '21 entries', list: Array.from({ length: 21 }, (_, index) => ({ title: `Step ${String(index)}`, status: 'pending' })) },
    { name: 'a title of 301 characters', list: [{ title: 'x'.repeat(301), status: 'pending' }] },
    { name: 'two steps in progress', list: [{ title: 'A', status: 'in_progress' }, { title: 'B', status: 'in_progress' }] },
  ])('ignores a report with $name and keeps the earlier valid one', ({ list }) => {
    render(<AgentWorkSteps calls={[report(steps), report(list), report([{ title: 'Later', status: 'pending' }], true)]} isRunning />);
    expect(screen.getByTestId('agent-work-steps').children).toHaveLength(3);
  });
});
