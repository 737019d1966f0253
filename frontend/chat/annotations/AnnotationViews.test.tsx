import { act, fireEvent, render, screen, within } from '@testing-library/react';
import { MemoryRouter, useLocation } from 'react-router';
import { describe, expect, it } from 'vitest';
import type { AnnotationSessionState } from './annotationSession';
import { testDraft, testSession } from './annotationTestDrafts';
import { AnnotateSurfaceButton, PendingAnnotations } from './AnnotationViews';

function Address() {
  const { search } = useLocation();
  return <output data-testid="address">{search}</output>;
}

function renderView(view: React.ReactNode) {
  return render(
    <MemoryRouter initialEntries={['/chats/c1?surface=doc%3A2']}>
      {view}
      <Address />
    </MemoryRouter>,
  );
}

const commented = (count: number) => Array.from({ length: count }, (_, index) => testDraft(`a${String(index + 1)}`, `comment ${String(index + 1)}`));

describe('AnnotateSurfaceButton', () => {
  it('turns ask mode on and off', () => {
    const session = testSession({ draft: testDraft('a1') });
    renderView(<AnnotateSurfaceButton session={session} />);
    const button = screen.getByRole('button', { name: 'Ask about', pressed: false });
    fireEvent.click(button);
    expect(session.getSnapshot()).toMatchObject({ active: true, selecting: true });
    expect(screen.getByRole('button', { name: 'Ask about', pressed: true })).toBe(button);
    fireEvent.click(button);
    // Leaving drops the draft without a comment.
    expect(session.getSnapshot()).toMatchObject({ active: false, selecting: false, draft: null });
  });

  it.each<[string, boolean, Partial<AnnotationSessionState>]>([
    ['three drafts', false, { drafts: commented(3) }],
    ['four drafts', true, { drafts: commented(3), draft: testDraft('a4', 'x') }],
    ['restoring', true, { isRestoring: true }],
    ['submitting', true, { submitting: true, drafts: commented(1) }],
  ])('with %s disabled is %s', (_name, disabled, state) => {
    renderView(<AnnotateSurfaceButton session={testSession(state)} />);
    expect(screen.getByTestId('annotate-surface')).toHaveProperty('disabled', disabled);
  });

  it('keeps the limit reachable: its wrapper takes the focus as a disabled button', () => {
    renderView(<AnnotateSurfaceButton session={testSession({ drafts: commented(4) })} />);
    const wrapper = screen.getByTestId('annotate-surface-tooltip-trigger');
    expect(wrapper).toHaveAttribute('role', 'button');
    expect(wrapper).toHaveAttribute('aria-disabled', 'true');
    expect(wrapper).toHaveAttribute('aria-label', 'Ask about');
    wrapper.focus();
    expect(wrapper).toHaveFocus();
  });

  it('leaves the wrapper out of the way below the limit', () => {
    renderView(<AnnotateSurfaceButton session={testSession({ drafts: commented(3) })} />);
    const wrapper = screen.getByTestId('annotate-surface-tooltip-trigger');
    expect(wrapper).not.toHaveAttribute('role');
    expect(wrapper).not.toHaveAttribute('tabindex');
  });
});

describe('PendingAnnotations', () => {
  it('lists the drafts oldest first with their state, and says they are kept', () => {
    const failed = testDraft('a1', '', { captureState: 'failed', retryContent: 'Fix it', retryFiles: [new File(['a'], 'a.csv')] });
    const session = testSession({ drafts: [testDraft('a3', 'third', { captureState: 'pending' }), failed], draft: testDraft('a2', 'second') });
    renderView(<PendingAnnotations session={session} />);
    const region = screen.getByRole('region', { name: 'Pending annotations' });
    expect(within(region).getByText('3 annotations · Sent together')).toBeInTheDocument();
    expect(within(region).getByText('Draft saved in this browser')).toBeInTheDocument();
    const cards = within(region).getAllByTestId('annotation-composer-card');
    expect(cards.map((card) => card.textContent)).toEqual([
      'Sales · Celda Total · fila 7Capture needs attentionAdd a commentRetry: Fix it · 1 file(s)',
      'Sales · Celda Total · fila 7second',
      'Sales · Celda Total · fila 7Capturing…third',
    ]);
    act(() => session.update({ isSaving: true }));
    expect(within(region).getByText('Saving comments…')).toBeInTheDocument();
  });

  it('shows the current draft’s comment as it is typed', () => {
    const session = testSession({ drafts: [testDraft('a1', 'one')], draft: testDraft('a2', '') });
    renderView(<PendingAnnotations session={session} />);
    for (const text of ['W', 'Why?']) act(() => session.setDraftComment('a2', text));
    expect(screen.getAllByTestId('annotation-composer-card').map((card) => card.textContent)).toEqual(['Sales · Celda Total · fila 7one', 'Sales · Celda Total · fila 7Why?']);
  });

  it('edits a draft and shows its surface again, and removes a draft', () => {
    const session = testSession({ drafts: [testDraft('a1', 'one', { surfaceToken: 'doc:1' }), testDraft('a2', 'two')] });
    renderView(<PendingAnnotations session={session} />);
    const [first, second] = screen.getAllByTestId('annotation-composer-card');
    if (!first || !second) throw new Error('two cards expected');
    fireEvent.click(within(first).getByRole('button', { name: 'Edit comment' }));
    expect(session.getSnapshot()).toMatchObject({ active: true, draft: { annotation: { id: 'a1' } } });
    expect(screen.getByTestId('address')).toHaveTextContent('?surface=doc%3A1');
    fireEvent.click(within(second).getByRole('button', { name: 'Remove annotation' }));
    expect(session.getSnapshot().drafts).toEqual([]);
    expect(screen.getAllByTestId('annotation-composer-card')).toHaveLength(1);
  });

  it('shows the storage warning instead of the saved note, and disables the cards while sending', () => {
    const session = testSession({ drafts: commented(1), submitting: true, storageError: 'No pudimos guardar el borrador en este navegador. No recargues hasta enviarlo.' });
    renderView(<PendingAnnotations session={session} />);
    expect(screen.getByTestId('annotation-storage-error')).toHaveTextContent('No pudimos guardar el borrador');
    expect(screen.queryByText('Draft saved in this browser')).toBeNull();
    expect(screen.getByRole('button', { name: 'Edit comment' })).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Remove annotation' })).toBeDisabled();
  });
});
