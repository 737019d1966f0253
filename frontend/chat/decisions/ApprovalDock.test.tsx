import { fireEvent, render, screen, within } from '@testing-library/react';
import { beforeAll, describe, expect, it, vi } from 'vitest';
import { loadEveryUiLanguage } from '../../testing/uiLanguages';
import { chatActivityTextsFor } from '../thread/chatActivityTexts';
import { formatBatchDateRange, formatCompactCount, type TurnFile } from '../sources/turnFileRules';
import type { AgentAuthorization } from './agentAuthorization';
import { ApprovalDock } from './ApprovalDock';
import { ApprovalExpiredNotice } from './ApprovalExpiredNotice';
import { batchSelection, batchSummary, isMovedAway } from './approvalBatch';

beforeAll(loadEveryUiLanguage);

const BATCH: AgentAuthorization = {
  id: 'auth-1',
  status: 'pending',
  actionName: 'load_files',
  summary: 'Load three statements into the reconciliation?',
  risk: 'high',
  reversible: false,
  consequence: 'This action can change project data and may trigger downstream effects.\n\nSecond paragraph.',
  createdAt: '2026-03-01T11:00:00Z',
  expiresAt: '2099-03-01T13:00:00Z',
  batchFiles: [
    { uploadId: 'u1', automationId: 'a1', nodeId: 'n1', event: 'created', filename: 'march.csv' },
    { uploadId: 'u2', automationId: 'a1', nodeId: 'n2', event: 'created', filename: 'april.csv', alreadyProcessed: true },
    { uploadId: 'u3', nodeId: 'n3', filename: 'may.csv' },
  ],
};

function renderDock(authorization: AgentAuthorization = BATCH, busy = false) {
  const onApprove = vi.fn();
  const onReject = vi.fn();
  const view = render(<ApprovalDock authorization={authorization} busy={busy} chatId="c1" onApprove={onApprove} onReject={onReject} />);
  return { onApprove, onReject, view, dock: () => screen.getByRole('group', { name: 'Approval needed' }) };
}

describe('ApprovalDock', () => {
  it('draws nothing unless the request is pending', () => {
    const { view } = renderDock({ ...BATCH, status: 'approved' });
    expect(view.container).toBeEmptyDOMElement();
  });

  it('approves every file without naming them', () => {
    const { onApprove, dock } = renderDock();
    expect(within(dock()).getByText('Your approval is required')).toBeInTheDocument();
    expect(within(dock()).getByText('high risk')).toBeInTheDocument();
    // With batch files only the first paragraph of the consequence shows.
    expect(dock()).toHaveTextContent('Not automatically reversible. This action can change project data');
    expect(dock()).not.toHaveTextContent('Second paragraph');
    expect(dock()).toHaveTextContent('april.csv n2 · created — already processed, will be skipped');
    fireEvent.click(screen.getByRole('button', { name: /Authorize/ }));
    expect(onApprove).toHaveBeenCalledWith(undefined);
  });

  it('approves the files still checked, and none checked disables approval', () => {
    const { onApprove } = renderDock();
    fireEvent.click(screen.getByRole('checkbox', { name: /april\.csv/ }));
    fireEvent.click(screen.getByRole('button', { name: /Approve 2 of 3 files/ }));
    expect(onApprove).toHaveBeenCalledWith({ files: [BATCH.batchFiles?.[0], BATCH.batchFiles?.[2]] });
    fireEvent.click(screen.getByRole('checkbox', { name: /march\.csv/ }));
    fireEvent.click(screen.getByRole('checkbox', { name: /may\.csv/ }));
    expect(screen.getByRole('button', { name: /Approve 0 of 3 files/ })).toBeDisabled();
    expect(screen.getByRole('alert')).toHaveTextContent('Select at least one file, or reject the action.');
  });

  it('rejects with the trimmed reason by button or Enter, and cancelling returns to the reject button', () => {
    const { onReject } = renderDock();
    fireEvent.click(screen.getByTestId('approval-reject'));
    const field = screen.getByRole('textbox', { name: 'Why are you rejecting this action?' });
    expect(field).toHaveFocus();
    expect(screen.getByRole('button', { name: /Authorize/ })).toBeDisabled();
    const submit = screen.getByRole('button', { name: 'Reject' });
    expect(submit).toBeDisabled();
    fireEvent.change(field, { target: { value: '   ' } });
    expect(submit).toBeDisabled();
    fireEvent.change(field, { target: { value: '  wrong month  ' } });
    fireEvent.keyDown(field, { key: 'Enter', shiftKey: true });
    expect(onReject).not.toHaveBeenCalled();
    fireEvent.keyDown(field, { key: 'Enter' });
    expect(onReject).toHaveBeenCalledWith('wrong month');
    fireEvent.change(field, { target: { value: 'x'.repeat(8001) } });
    expect(screen.getByRole('button', { name: 'Reject' })).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Cancel rejection' }));
    expect(screen.queryByRole('textbox')).toBeNull();
    expect(screen.getByTestId('approval-reject')).toBeInTheDocument();
  });

  it('while busy: no answer can be given and the decision is announced', () => {
    renderDock(BATCH, true);
    expect(screen.getByTestId('approval-approve')).toBeDisabled();
    expect(screen.getByTestId('approval-reject')).toBeDisabled();
    expect(screen.getByRole('status')).toHaveTextContent('Sending decision…');
    expect(screen.getByRole('group', { name: 'Approval needed' })).toHaveAttribute('aria-busy', 'true');
  });

  it('collapses to the summary line; its number badges are labels, not keys', () => {
    const { onApprove, dock } = renderDock({ ...BATCH, batchFiles: [] });
    fireEvent.keyDown(dock(), { key: '1' });
    fireEvent.keyDown(dock(), { key: '2' });
    expect(screen.getByTestId('approval-approve')).not.toHaveFocus();
    expect(screen.getByTestId('approval-reject')).not.toHaveFocus();
    expect(onApprove).not.toHaveBeenCalled();
    fireEvent.click(screen.getByRole('button', { name: 'Collapse approval' }));
    expect(screen.getByRole('button', { name: 'Show approval' })).toHaveAttribute('aria-expanded', 'false');
    expect(screen.getByTitle(BATCH.summary)).toBeInTheDocument();
    expect(screen.queryByRole('button', { name: /Authorize/ })).toBeNull();
  });

  it('starts afresh for a new request', () => {
    const { view } = renderDock();
    fireEvent.click(screen.getByRole('checkbox', { name: /april\.csv/ }));
    view.rerender(<ApprovalDock authorization={{ ...BATCH, id: 'auth-2' }} busy={false} chatId="c1" onApprove={vi.fn()} onReject={vi.fn()} />);
    expect(screen.getByRole('checkbox', { name: /april\.csv/ })).toBeChecked();
  });

  it('reads translated texts and consequence sentences', () => {
    const texts = chatActivityTextsFor('es');
    expect(texts.activity.approveSelectedFiles(2, 3)).toBe('Aprobar 2 de 3 archivos');
    expect(texts.authorizationConsequence(BATCH.consequence)).not.toContain('This action can change');
  });
});

describe('the batch rules', () => {
  const texts = chatActivityTextsFor('en').turnFiles;
  const file = (uploadId: string, extra: Partial<TurnFile> = {}): TurnFile => ({ uploadId, destination: 'automation_input', ...extra });
  const uniform = ['u1', 'u2', 'u3'].map((uploadId) => ({ uploadId, automationId: 'a1', nodeId: 'n1', event: 'created' }));

  it.each([
    ['no turn file', undefined, 'document', false],
    ['no first destination', 'document', undefined, false],
    ['moved to the documents', 'document', 'automation_input', true],
    ['back in the automation input', 'automation_input', 'document', false],
    ['still where it first was', 'context', 'context', false],
  ])('moved away with %s: %s', (_name, current, first, moved) => {
    const turnFiles = new Map(current === undefined ? [] : [['u1', file('u1', { destination: current })]]);
    const firstDestinations = new Map(first === undefined ? [] : [['u1', first]]);
    expect(isMovedAway({ uploadId: 'u1' }, turnFiles, firstDestinations)).toBe(moved);
  });

  it('leaves a moved-away file out of the list and the approval', () => {
    const turnFiles = new Map([['u2', file('u2', { destination: 'document' })]]);
    const selection = batchSelection(uniform, turnFiles, new Map([['u2', 'automation_input']]), new Set());
    expect(selection.listed.map((entry) => entry.uploadId)).toEqual(['u1', 'u3']);
    expect(selection.partial).toBe(true);
  });

  it.each([
    [999, '999'],
    [1_000, '1k'],
    [12_499, '12k'],
    [999_499, '999k'],
    [999_500, '1M'],
    [1_250_000, '1,3M'],
    [9_960_000, '10M'],
    [12_600_000, '13M'],
  ])('counts %i rows as %s', (value, text) => {
    expect(formatCompactCount(value, ',')).toBe(text);
  });

  it.each([
    ['the same month', '2026-03-02', '2026-03-30', 'Mar 2026'],
    ['one year', '2026-01-15', '2026-03-30', 'Jan → Mar 2026'],
    ['two years', '2025-11-01', '2026-02-01', 'Nov 2025 → Feb 2026'],
    ['UTC, not local time', '2026-03-31T23:30:00Z', '2026-03-31T23:59:00Z', 'Mar 2026'],
    ['an invalid end', '2026-01-01', 'later', null],
  ])('writes a range over %s', (_name, min, max, text) => {
    expect(formatBatchDateRange(min, max, texts.months)).toBe(text);
  });

  it.each([
    ['unknown files count files', new Map<string, TurnFile>(), '3 files'],
    [
      'one kind with ranges and rows',
      new Map([
        ['u1', file('u1', { kind: 'bank_statement', dateRange: { min: '2026-01-03', max: '2026-01-31' }, estimatedRows: 800 })],
        ['u2', file('u2', { kind: 'bank_statement', dateRange: { min: '2025-12-01', max: '2025-12-31' }, estimatedRows: 700 })],
        ['u3', file('u3', { kind: 'bank_statement', dateRange: { min: '2026-02-01', max: '2026-02-28' }, estimatedRows: 100 })],
      ]),
      '3 statements · Dec 2025 → Feb 2026 · 2k rows',
    ],
    [
      'mixed kinds and a missing range',
      new Map([
        ['u1', file('u1', { kind: 'invoice', estimatedRows: 10 })],
        ['u2', file('u2', { kind: 'report', dateRange: { min: '2026-01-01', max: '2026-01-02' }, estimatedRows: 10 })],
        ['u3', file('u3', { kind: 'invoice', estimatedRows: 10 })],
      ]),
      '3 files · 30 rows',
    ],
  ])('sums up a uniform batch: %s', (_name, turnFiles, text) => {
    expect(batchSummary(uniform, turnFiles, texts)).toBe(text);
  });

  it('shows the list for a single file or a batch over several nodes', () => {
    expect(batchSummary(uniform.slice(0, 1), new Map(), texts)).toBeNull();
    expect(batchSummary([...uniform, { uploadId: 'u4', automationId: 'a1', nodeId: 'n2', event: 'created' }], new Map(), texts)).toBeNull();
  });
});

describe('ApprovalExpiredNotice', () => {
  it('requests once at a time, reads "Requesting…" meanwhile, and dismisses', async () => {
    let finish: () => void = () => undefined;
    const onRequest = vi.fn(() => new Promise<void>((resolve) => (finish = resolve)));
    const onDismiss = vi.fn();
    render(<ApprovalExpiredNotice message="This approval has expired." isBusy={false} onRequest={onRequest} onDismiss={onDismiss} />);
    const request = screen.getByRole('button', { name: 'Request new approval' });
    fireEvent.click(request);
    fireEvent.click(request);
    expect(onRequest).toHaveBeenCalledTimes(1);
    expect(request).toHaveTextContent('Requesting…');
    expect(request).toHaveAttribute('title', 'Wait for the current request to finish');
    finish();
    expect(await screen.findByRole('button', { name: 'Request new approval' })).toBeEnabled();
    fireEvent.click(screen.getByRole('button', { name: 'Dismiss' }));
    expect(onDismiss).toHaveBeenCalled();
  });

  it('offers neither button when none is given, and waits while the view is busy', () => {
    const { rerender } = render(<ApprovalExpiredNotice message="Gone." isBusy={false} />);
    expect(screen.queryByRole('button')).toBeNull();
    rerender(<ApprovalExpiredNotice message="Gone." isBusy onRequest={vi.fn()} />);
    expect(screen.getByRole('button', { name: 'Request new approval' })).toBeDisabled();
  });
});
