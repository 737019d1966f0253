import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { AnimatedChatTitle } from './AnimatedChatTitle';
import { dissolveDelays } from './titleAnimation';

function setReducedMotion(reduce: boolean) {
  vi.stubGlobal('matchMedia', (query: string) => ({
    matches: reduce && query.includes('reduce'),
    media: query,
    addEventListener: () => undefined,
    removeEventListener: () => undefined,
  }));
}

const title = () => screen.getByTestId('chat-thread-title');
const phase = () => title().querySelector('[data-title-phase]')?.getAttribute('data-title-phase') ?? 'idle';
const shownLetters = () => title().querySelector('[aria-hidden="true"]')?.textContent ?? title().textContent;

describe('AnimatedChatTitle', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    setReducedMotion(false);
  });
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it.each([
    { name: 'five letters', text: 'March', delays: [0, 44, 88, 132, 176] },
    { name: 'an emoji counts as one letter', text: 'a📊b', delays: [0, 73, 147] },
    { name: 'nothing', text: '', delays: [] },
  ])('spreads the dissolve delays over 220 ms: $name', ({ text, delays }) => {
    expect(dissolveDelays(text)).toEqual(delays);
  });

  it('shows the first title at once, then dissolves for 420 ms and types one letter every 32 ms', () => {
    const { rerender } = render(<AnimatedChatTitle title="Old" />);
    expect(phase()).toBe('idle');
    expect(title()).toHaveTextContent('Old');

    rerender(<AnimatedChatTitle title="New" />);
    expect(phase()).toBe('dissolving');
    expect(shownLetters()).toBe('Old');
    expect(title().querySelector('.sr-only')).toHaveTextContent('New');
    act(() => {
      vi.advanceTimersByTime(419);
    });
    expect(phase()).toBe('dissolving');
    act(() => {
      vi.advanceTimersByTime(1);
    });
    expect(phase()).toBe('typing');
    expect(shownLetters()).toBe('');
    act(() => {
      vi.advanceTimersByTime(64);
    });
    expect(shownLetters()).toBe('Ne');
    act(() => {
      vi.advanceTimersByTime(32);
    });
    expect(phase()).toBe('idle');
    expect(title()).toHaveTextContent('New');
  });

  it('restarts when the title changes while typing, dissolving the title being typed', () => {
    const { rerender } = render(<AnimatedChatTitle title="Old" />);
    rerender(<AnimatedChatTitle title="Second" />);
    act(() => {
      vi.advanceTimersByTime(420 + 32);
    });
    expect(phase()).toBe('typing');
    rerender(<AnimatedChatTitle title="Third" />);
    expect(phase()).toBe('dissolving');
    expect(shownLetters()).toBe('Second');
    act(() => {
      vi.advanceTimersByTime(420 + 5 * 32);
    });
    expect(phase()).toBe('idle');
    expect(title()).toHaveTextContent('Third');
  });

  it('changes at once under reduced motion', () => {
    setReducedMotion(true);
    const { rerender } = render(<AnimatedChatTitle title="Old" />);
    rerender(<AnimatedChatTitle title="New" />);
    expect(phase()).toBe('idle');
    expect(title()).toHaveTextContent('New');
  });

  it.each([
    { variant: 'header' as const, heading: true },
    { variant: 'inline' as const, heading: false },
  ])('as $variant it is a focusable heading only in a header, idle and while animating', ({ variant, heading }) => {
    const { rerender } = render(<AnimatedChatTitle title="Old" variant={variant} />);
    const check = () => {
      expect(screen.queryAllByRole('heading')).toHaveLength(heading ? 1 : 0);
      expect(title().hasAttribute('tabindex')).toBe(heading);
    };
    check();
    rerender(<AnimatedChatTitle title="New" variant={variant} />);
    expect(phase()).toBe('dissolving');
    expect(title().querySelector('.sr-only')).toHaveTextContent('New');
    check();
    act(() => {
      vi.advanceTimersByTime(420 + 3 * 32);
    });
    expect(phase()).toBe('idle');
    expect(title()).toHaveTextContent('New');
    check();
  });
});
