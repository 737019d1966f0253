import { render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { DisplayPart } from '../messages/displayMessage';
import { AgentWorkSteps } from './AgentWorkSteps';
import { isContinuationBlocked, isTaskWaitingForUser, readAgentTask, runTaskCommand, type AgentTask, type TaskCommandDeps } from './agentTask';

const TASK = readAgentTask({ id: 't1', status: 'waiting_user', currentStep: { id: 's1' }, actions: [], stateVersion: 3 }) as AgentTask;
const INPUT = { command: 'provide_input', payload: { response: 'Use March' } } as const;

describe('reading the task', () => {
  it.each([
    { name: 'waiting with a step', task: TASK, waiting: true, blocked: true },
    { name: 'waiting without a step', task: { ...TASK, currentStep: null }, waiting: false, blocked: true },
    { name: 'queued', task: { ...TASK, status: 'queued' }, waiting: false, blocked: false },
    { name: 'running', task: { ...TASK, status: 'running' }, waiting: false, blocked: false },
    { name: 'running but needing a new plan', task: { ...TASK, status: 'running', requiresReplan: true }, waiting: false, blocked: true },
    { name: 'no task', task: null, waiting: false, blocked: false },
  ])('$name', ({ task, waiting, blocked }) => {
    expect(isTaskWaitingForUser(task)).toBe(waiting);
    expect(isContinuationBlocked(task)).toBe(blocked);
  });

  it('reads an empty body as no task', () => {
    expect(readAgentTask(null)).toBeNull();
    expect(readAgentTask({ status: 'running' })).toBeNull();
  });
});

describe('runTaskCommand', () => {
  function deps(overrides: Partial<TaskCommandDeps> = {}): TaskCommandDeps {
    return {
      chatId: 'c1',
      task: TASK,
      post: vi.fn(() => Promise.resolve({ ...TASK, status: 'running' })),
      onTask: vi.fn(),
      reloadAuthorization: vi.fn(() => Promise.resolve(null)),
      ...overrides,
    };
  }

  it('posts under the given key, takes the answered task and reads the authorization again', async () => {
    const given = deps();
    await expect(runTaskCommand(given, INPUT, 'key-1')).resolves.toBe('done');
    expect(given.post).toHaveBeenCalledWith('c1', 't1', INPUT, 'key-1');
    expect(given.onTask).toHaveBeenCalledWith(expect.objectContaining({ status: 'running' }));
    expect(given.reloadAuthorization).toHaveBeenCalledTimes(1);
  });

  it.each([
    { name: 'a failed command', overrides: { post: vi.fn(() => Promise.reject(new Error('500'))) }, outcome: 'failed', taken: false },
    { name: 'a failed authorization read', overrides: { reloadAuthorization: vi.fn(() => Promise.reject(new Error('503'))) }, outcome: 'saved-plan-stale', taken: true },
    { name: 'no task', overrides: { task: null }, outcome: null, taken: false },
  ])('reports $name', async ({ overrides, outcome, taken }) => {
    const given = deps(overrides);
    await expect(runTaskCommand(given, INPUT, 'key-1')).resolves.toBe(outcome);
    expect(vi.mocked(given.onTask).mock.calls.length > 0).toBe(taken);
  });
});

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
    const { rerender } = render(<AgentWorkSteps parts={[report(steps)]} isRunning />);
    expect(screen.getByText('1/3')).toBeInTheDocument();
    expect(screen.getByTestId('agent-work-step-1')).toHaveTextContent('Match the entries — En curso');
    rerender(<AgentWorkSteps parts={[report(steps)]} isRunning={false} />);
    expect(screen.getByTestId('agent-work-step-1')).toHaveTextContent('Match the entries — Pendiente');
    expect(screen.getByTestId('agent-work-step-0')).toHaveTextContent('Read the ledger — Completado');
  });

  it.each([
    { name: '21 entries', list: Array.from({ length: 21 }, (_, index) => ({ title: `Step ${String(index)}`, status: 'pending' })) },
    { name: 'a title of 301 characters', list: [{ title: 'x'.repeat(301), status: 'pending' }] },
    { name: 'two steps in progress', list: [{ title: 'A', status: 'in_progress' }, { title: 'B', status: 'in_progress' }] },
  ])('ignores a report with $name and keeps the earlier valid one', ({ list }) => {
    render(<AgentWorkSteps parts={[report(steps), report(list), report([{ title: 'Later', status: 'pending' }], true)]} isRunning />);
    expect(screen.getByTestId('agent-work-steps').children).toHaveLength(3);
  });
});
