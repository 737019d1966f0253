import { act, fireEvent, render, screen } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { AnnotationOverlay } from './AnnotationOverlay';
import type { AnnotationSessionState } from './annotationSession';
import { testDraft, testSession } from './annotationTestDrafts';

const surfaceBounds = { x: 0, y: 0, width: 800, height: 600 };
const open = (state: Partial<AnnotationSessionState>) => testSession({ active: true, surfaceVisible: true, surfaceBounds, ...state });

describe('AnnotationOverlay', () => {
  it('shows the guidance while choosing and nothing outside ask mode', () => {
    const { rerender } = render(<AnnotationOverlay session={open({ selecting: true })} activeSurfaceToken={null} />);
    expect(screen.getByTestId('annotation-guidance')).toHaveTextContent('Ask mode: Select an element to ask about');
    rerender(<AnnotationOverlay session={testSession({ surfaceVisible: true, surfaceBounds })} activeSurfaceToken={null} />);
    expect(screen.queryByTestId('annotation-guidance')).toBeNull();
  });

  it('keeps the outline over the highlighted element as the highlight moves, and drops it with the highlight', () => {
    const session = open({ selecting: true, highlight: { x: 10, y: 20, width: 30, height: 40, label: 'North' } });
    render(<AnnotationOverlay session={session} activeSurfaceToken={null} />);
    const placeOf = () => {
      const outline = screen.queryByTestId('annotation-highlight');
      return outline && [outline.style.left, outline.style.top, outline.style.width, outline.style.height];
    };
    expect(placeOf()).toEqual(['10px', '20px', '30px', '40px']);
    act(() => session.update({ highlight: { x: 110, y: 20.5, width: 80, height: 40, label: 'South' } }));
    expect(placeOf()).toEqual(['110px', '20.5px', '80px', '40px']);
    act(() => session.update({ highlight: null }));
    expect(placeOf()).toBeNull();
    act(() => session.update({ highlight: { x: 5, y: 6, width: 7, height: 8 } }));
    expect(placeOf()).toEqual(['5px', '6px', '7px', '8px']);
  });

  it('opens the comment of a draft made here with the focus in its input, and shows the guidance for one made elsewhere', () => {
    const session = open({ draft: testDraft('a1', '', { surfaceToken: 'doc:1' }) });
    const { rerender } = render(<AnnotationOverlay session={session} activeSurfaceToken="doc:1" />);
    expect(screen.getByRole('dialog', { name: 'Comment on the element' })).toBeInTheDocument();
    expect(screen.getByTestId('annotation-comment-input')).toHaveFocus();
    rerender(<AnnotationOverlay session={session} activeSurfaceToken="doc:2" />);
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(screen.getByTestId('annotation-guidance')).toBeInTheDocument();
  });

  it.each([
    ['keeps a commented draft', 'why?', 'a1'],
    ['drops a draft without a comment', '', null],
  ])('Escape in the comment leaves ask mode and %s', (_name, comment, expected) => {
    const session = open({ draft: testDraft('a1', comment) });
    render(<AnnotationOverlay session={session} activeSurfaceToken={null} />);
    fireEvent.keyDown(screen.getByTestId('annotation-comment-input'), { key: 'Escape' });
    expect(session.getSnapshot().active).toBe(false);
    expect(session.getSnapshot().draft?.annotation.id ?? null).toBe(expected);
  });

  it('writes the comment, keeps "Send" off without a composer, and queues the draft with "Ask another"', () => {
    const session = open({ draft: testDraft('a1', '') });
    render(<AnnotationOverlay session={session} activeSurfaceToken={null} />);
    const send = screen.getByTestId('annotation-comment-send');
    expect(send).toBeDisabled();
    fireEvent.change(screen.getByTestId('annotation-comment-input'), { target: { value: 'Why this total?' } });
    expect(session.getSnapshot().draft?.annotation.comment).toBe('Why this total?');
    // No composer has registered its send yet.
    expect(send).toBeDisabled();
    fireEvent.click(screen.getByRole('button', { name: 'Ask another' }));
    expect(session.getSnapshot().drafts.map((draft) => draft.annotation.id)).toEqual(['a1']);
  });

  it('turns "Send" and "Ask another" on and off as the comment stops and starts being blank', () => {
    const session = open({ draft: testDraft('a1', ''), sender: () => Promise.resolve() });
    render(<AnnotationOverlay session={session} activeSurfaceToken={null} />);
    const input = screen.getByTestId('annotation-comment-input');
    const buttons = () => [screen.getByTestId('annotation-comment-send'), screen.getByRole('button', { name: 'Ask another' })].map((button) => (button as HTMLButtonElement).disabled);
    for (const [text, disabled] of [
      ['W', false],
      ['Why', false],
      [' ', true],
      ['Why?', false],
    ] as const) {
      fireEvent.change(input, { target: { value: text } });
      expect(input).toHaveValue(text);
      expect(buttons()).toEqual([disabled, disabled]);
    }
  });

  it('reports a rejected send in the popover', async () => {
    const sender = vi.fn(() => Promise.reject(new Error('offline')));
    const session = open({ draft: testDraft('a1', 'Why?'), sender });
    render(<AnnotationOverlay session={session} activeSurfaceToken={null} />);
    fireEvent.click(screen.getByTestId('annotation-comment-send'));
    expect(sender).toHaveBeenCalledTimes(1);
    expect(await screen.findByTestId('annotation-send-error')).toHaveTextContent('Could not send. Please try again.');
  });
});
