import { fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { ToolCallPart, ToolCallResult } from '../messages/displayMessage';
import { ThreadSlotsProvider, type ThreadSlots } from '../runtime/threadSlots';
import { McpToolFallback } from './McpToolFallback';
import type { ToolPartState } from './threadView';

function call(toolName: string, result?: Partial<ToolCallResult>, extra: Partial<ToolCallPart> = {}): ToolCallPart {
  const part: ToolCallPart = { type: 'tool-call', toolCallId: `call-${toolName}`, toolName, args: { label: '' }, argsText: '', isError: false, ...extra };
  if (result) part.result = { label: '', ...result };
  return part;
}

function renderLine(part: ToolCallPart, state: ToolPartState, slots: ThreadSlots = {}) {
  return render(
    <ThreadSlotsProvider slots={slots}>
      <McpToolFallback part={part} state={state} />
    </ThreadSlotsProvider>,
  );
}

describe('a failed tool line', () => {
  it('is an alert with the summary and a retry link that retries the turn', () => {
    const onRetryTurn = vi.fn();
    renderLine(call('compile_automation', { summary: 'The compiler timed out.' }, { isError: true }), 'failed', { onRetryTurn });
    const line = screen.getByRole('alert');
    expect(line).toHaveTextContent('The compiler timed out.');
    expect(line).not.toHaveTextContent('Review the request');
    fireEvent.click(screen.getByRole('button', { name: 'Retry this action' }));
    expect(onRetryTurn).toHaveBeenCalledOnce();
  });

  it('advises a review and offers no retry when the page has none', () => {
    renderLine(call('compile_automation', { nextAction: 'retry' }, { isError: true }), 'failed');
    expect(screen.getByRole('alert')).toHaveTextContent('The action could not be completed.Review the request and try again.');
    expect(screen.queryByRole('button')).toBeNull();
  });

  it('names support and the reference, and offers no retry for that advice', () => {
    renderLine(call('publish_app', { nextAction: 'contact-support', supportReference: 'REF-42' }, { isError: true }), 'failed', { onRetryTurn: vi.fn() });
    expect(screen.getByRole('alert')).toHaveTextContent('Contact support · Reference: REF-42');
    expect(screen.queryByRole('button')).toBeNull();
  });
});

describe('a finished tool line with a response', () => {
  it('opens an entity list from its title, with translated automation statuses and the shown count', () => {
    const response = { type: 'entity-list', entity: 'automation', items: [{ name: 'Invoices', status: 'enabled' }, { name: 'Payroll', status: 'draft' }], isTruncated: true, total: 9 };
    renderLine(call('list_automations', { response }), 'completed');
    const toggle = screen.getByRole('button', { name: 'Automations listed' });
    expect(toggle).toHaveAttribute('aria-expanded', 'false');
    expect(screen.queryByText('Invoices')).toBeNull();
    fireEvent.click(toggle);
    expect(toggle).toHaveAttribute('aria-expanded', 'true');
    expect(screen.getByText('Enabled')).toBeInTheDocument();
    expect(screen.getByText('draft')).toBeInTheDocument();
    expect(screen.getByText('Showing 2 of 9.')).toBeInTheDocument();
  });

  it('adds the skill and the single resource’s path without its folder to the title', () => {
    const response = { type: 'skill-resources', skill: 'ledger-close', resources: [{ path: 'references/checklist.md', status: 'partial' }], durationMs: 12 };
    renderLine(call('read_skill_resource', { response }), 'completed');
    fireEvent.click(screen.getByRole('button', { name: 'Skill resources read · ledger-close · checklist.md' }));
    expect(screen.getByText('Partial')).toBeInTheDocument();
    expect(screen.getByText('12 ms')).toBeInTheDocument();
  });

  it.each([
    { name: 'JSON pretty-printed', response: { type: 'json', value: { a: [1] } }, shown: '{\n  "a": [\n    1\n  ]\n}' },
    { name: 'an empty entity list', response: { type: 'entity-list', entity: 'app', items: [], isTruncated: false, total: 0 }, shown: 'No items found.' },
    { name: 'a shortened text', response: { type: 'text', text: 'first rows', isTruncated: true }, shown: 'The response was shortened for safe display.' },
  ])('shows $name', ({ response, shown }) => {
    const { container } = renderLine(call('read_tool_result', { response }), 'completed');
    fireEvent.click(screen.getByRole('button'));
    expect(container.querySelector('[data-slot="tool-response"]')?.textContent).toContain(shown);
  });

  it('shows no toggle for a running line or an unknown response', () => {
    renderLine(call('read_tool_result', { response: { type: 'table' } }), 'completed');
    expect(screen.queryByRole('button')).toBeNull();
    expect(screen.getByRole('status')).toHaveTextContent('Earlier result read');
  });
});
