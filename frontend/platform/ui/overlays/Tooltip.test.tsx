import { fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { TimestampWithTooltip, TruncatedText } from './Tooltip';

function setWidths(element: HTMLElement, content: number, box: number) {
  Object.defineProperty(element, 'scrollWidth', { configurable: true, value: content });
  Object.defineProperty(element, 'clientWidth', { configurable: true, value: box });
}

describe('TruncatedText', () => {
  // No text measuring in the test document: the box sizes decide.
  beforeEach(() => {
    vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockReturnValue(null);
    return () => vi.restoreAllMocks();
  });

  it.each([
    { name: 'opens its tooltip when the text is cut', content: 300, isShown: true },
    { name: 'stays closed when the text fits', content: 100, isShown: false },
  ])('$name', ({ content, isShown }) => {
    render(<TruncatedText text="Quarterly revenue forecast" as="p" />);
    const text = screen.getByText('Quarterly revenue forecast');
    expect(text.tagName).toBe('P');
    expect(text).toHaveAttribute('data-truncated-text');
    setWidths(text, content, 100);
    fireEvent.focus(text);
    if (isShown) expect(screen.getByRole('tooltip')).toHaveTextContent('Quarterly revenue forecast');
    else expect(screen.queryByRole('tooltip')).toBeNull();
  });
});

describe('TimestampWithTooltip', () => {
  it('shows the short form in a time element and the full form in its tooltip', () => {
    render(<TimestampWithTooltip value="2024-03-05T14:07:09" />);
    const time = screen.getByText(/Mar 05/);
    expect(time.tagName).toBe('TIME');
    expect(time).toHaveAttribute('datetime', '2024-03-05T14:07:09');
    fireEvent.focus(time);
    expect(screen.getByRole('tooltip')).toHaveTextContent(/Tuesday, March 5, 2024/);
  });
});
