import { act, fireEvent, render, screen } from '@testing-library/react';
import { beforeEach, describe, expect, it, vi } from 'vitest';
import { TimestampWithTooltip, Tooltip, TooltipContent, TooltipProvider, TooltipTrigger, TruncatedText } from './Tooltip';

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

describe('TooltipProvider', () => {
  const labels = ['Search', 'Help', 'Settings'];
  function Row() {
    return (
      <TooltipProvider delayDuration={300} skipDelayDuration={200} disableHoverableContent>
        {labels.map((label) => (
          <Tooltip key={label}>
            <TooltipTrigger>{label}</TooltipTrigger>
            <TooltipContent>{`${label} tip`}</TooltipContent>
          </Tooltip>
        ))}
      </TooltipProvider>
    );
  }
  const rest = (label: string) => fireEvent.pointerMove(screen.getByRole('button', { name: label }), { pointerType: 'mouse' });
  const leave = (label: string) => fireEvent.pointerLeave(screen.getByRole('button', { name: label }), { pointerType: 'mouse' });
  const pass = (ms: number) => {
    act(() => {
      vi.advanceTimersByTime(ms);
    });
  };
  const shown = () => screen.queryByRole('tooltip')?.textContent ?? null;

  it('opens the next tooltip of its row at once while one was open a moment ago, and waits again after', () => {
    vi.useFakeTimers();
    try {
      render(<Row />);
      rest('Search');
      pass(299);
      expect(shown()).toBeNull();
      pass(1);
      expect(shown()).toBe('Search tip');
      leave('Search');
      pass(50);
      rest('Help');
      pass(0);
      expect(shown()).toBe('Help tip');
      leave('Help');
      pass(200);
      rest('Settings');
      pass(299);
      expect(shown()).toBeNull();
      pass(1);
      expect(shown()).toBe('Settings tip');
    } finally {
      vi.useRealTimers();
    }
  });
});
