import { act, fireEvent, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useBottomPin, type BottomPin } from './useBottomPin';

// Observers the test drives: the page reports when the end marker is shown or not.
class FakeIntersectionObserver {
  static all: FakeIntersectionObserver[] = [];
  readonly targets: Element[] = [];
  constructor(readonly callback: IntersectionObserverCallback) {
    FakeIntersectionObserver.all.push(this);
  }
  observe(target: Element) {
    this.targets.push(target);
  }
  disconnect() {
    this.targets.length = 0;
  }
}

class FakeResizeObserver {
  observe() {}
  disconnect() {}
}

function reportEnd(shown: boolean) {
  const end = document.querySelector('[data-testid="end"]');
  const observer = FakeIntersectionObserver.all.find((candidate) => end && candidate.targets.includes(end));
  if (!observer || !end) throw new Error('The end marker is not observed');
  act(() => observer.callback([{ isIntersecting: shown, target: end } as unknown as IntersectionObserverEntry], observer as unknown as IntersectionObserver));
}

function renderPin(): { pin: () => BottomPin; viewport: () => HTMLElement } {
  let latest: BottomPin | undefined;
  function Thread() {
    const pin = useBottomPin({ smooth: true });
    latest = pin;
    return (
      <div ref={pin.scrollRef} data-testid="viewport" tabIndex={0}>
        <div ref={pin.startRef} />
        <div ref={pin.contentRef}>Messages</div>
        <div ref={pin.endRef} data-testid="end" />
      </div>
    );
  }
  const view = render(<Thread />);
  return {
    pin: () => {
      if (!latest) throw new Error('Not rendered');
      return latest;
    },
    viewport: () => view.getByTestId('viewport'),
  };
}

describe('useBottomPin', () => {
  beforeEach(() => {
    FakeIntersectionObserver.all = [];
    vi.stubGlobal('IntersectionObserver', FakeIntersectionObserver);
    vi.stubGlobal('ResizeObserver', FakeResizeObserver);
    // The page does not lay out: scrolling goes nowhere.
    HTMLElement.prototype.scrollTo = vi.fn();
  });
  afterEach(() => {
    vi.unstubAllGlobals();
    delete (HTMLElement.prototype as { scrollTo?: unknown }).scrollTo;
  });

  it('keeps following when the end is lost without the user scrolling up, and stops when they do', () => {
    const { pin, viewport } = renderPin();
    // Growing content outruns the glide to the end.
    reportEnd(false);
    expect(pin().isAtBottom).toBe(true);

    fireEvent.wheel(viewport(), { deltaY: -400 });
    reportEnd(false);
    expect(pin().isAtBottom).toBe(false);
  });

  it.each([
    { way: 'the wheel', scrollDown: (viewport: HTMLElement) => fireEvent.wheel(viewport, { deltaY: 5_000 }) },
    { way: 'the End key', scrollDown: (viewport: HTMLElement) => fireEvent.keyDown(viewport, { key: 'End' }) },
  ])('follows again after the user scrolls back to the end with $way, even when the stream outruns the glide at once', ({ scrollDown }) => {
    const { pin, viewport } = renderPin();
    fireEvent.wheel(viewport(), { deltaY: -800 });
    reportEnd(false);
    expect(pin().isAtBottom).toBe(false);

    scrollDown(viewport());
    reportEnd(true);
    reportEnd(false);
    expect(pin().isAtBottom).toBe(true);
  });

  it('stays where the user scrolled up to when a glide to the end already under way arrives there, and stops that glide', () => {
    const scrollTo = vi.fn();
    HTMLElement.prototype.scrollTo = scrollTo;
    const { pin, viewport } = renderPin();
    reportEnd(false);
    // One gesture gives several wheel events; the glide reaches the end between them.
    fireEvent.wheel(viewport(), { deltaY: -120 });
    reportEnd(true);
    fireEvent.wheel(viewport(), { deltaY: -120 });
    reportEnd(true);
    reportEnd(false);
    expect(pin().isAtBottom).toBe(false);
    expect(scrollTo).toHaveBeenCalledTimes(1);
    expect(scrollTo).toHaveBeenCalledWith({ top: viewport().scrollTop, behavior: 'instant' });
  });

  it.each([
    { key: 'ArrowUp', shiftKey: false },
    { key: 'PageUp', shiftKey: false },
    { key: ' ', shiftKey: true },
  ])('stops following when the user scrolls up with "$key" (Shift: $shiftKey)', ({ key, shiftKey }) => {
    const { pin, viewport } = renderPin();
    fireEvent.keyDown(viewport(), { key, shiftKey });
    reportEnd(false);
    expect(pin().isAtBottom).toBe(false);
  });
});
