import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterNextPaint, NO_FRAME_FALLBACK_MS } from './afterNextPaint';

/** A page whose frames come when the test says. */
function framesOnDemand() {
  const callbacks: FrameRequestCallback[] = [];
  vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => callbacks.push(callback));
  return {
    frame() {
      for (const callback of callbacks.splice(0)) callback(performance.now());
    },
  };
}

afterEach(() => vi.useRealTimers());

describe('afterNextPaint', () => {
  it('runs the work in a task after the next frame, not in the frame nor before it', () => {
    vi.useFakeTimers();
    const page = framesOnDemand();
    const work = vi.fn();
    afterNextPaint(work);
    vi.advanceTimersByTime(0);
    expect(work).not.toHaveBeenCalled();
    page.frame();
    expect(work).not.toHaveBeenCalled();
    vi.advanceTimersByTime(0);
    expect(work).toHaveBeenCalledTimes(1);
    // The fallback that was armed for a hidden page does not run it again.
    vi.advanceTimersByTime(NO_FRAME_FALLBACK_MS);
    expect(work).toHaveBeenCalledTimes(1);
  });

  it('runs the work once on a page that draws no frames (a hidden tab), and not again when a frame comes', () => {
    vi.useFakeTimers();
    const page = framesOnDemand();
    const work = vi.fn();
    afterNextPaint(work);
    vi.advanceTimersByTime(NO_FRAME_FALLBACK_MS - 1);
    expect(work).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(work).toHaveBeenCalledTimes(1);
    page.frame();
    vi.advanceTimersByTime(0);
    expect(work).toHaveBeenCalledTimes(1);
  });
});
