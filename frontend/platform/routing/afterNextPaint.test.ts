import { afterEach, describe, expect, it, vi } from 'vitest';
import { afterNextPaint } from './afterNextPaint';

const LONGEST_WAIT_MS = 100;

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

afterEach(() => {
  vi.useRealTimers();
  vi.unstubAllGlobals();
});

describe('afterNextPaint', () => {
  it('runs the work in a task after the next frame, not in the frame nor before it', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const page = framesOnDemand();
    const work = vi.fn();
    afterNextPaint(work, LONGEST_WAIT_MS);
    vi.advanceTimersByTime(0);
    expect(work).not.toHaveBeenCalled();
    page.frame();
    expect(work).not.toHaveBeenCalled();
    await vi.waitFor(() => expect(work).toHaveBeenCalledTimes(1), { timeout: 30_000 });
    // The fallback that was armed for a page without frames does not run it again.
    vi.advanceTimersByTime(LONGEST_WAIT_MS);
    expect(work).toHaveBeenCalledTimes(1);
  });

  it('runs the work once on a page that draws no frames (a hidden tab), and not again when a frame comes', async () => {
    vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout'] });
    const page = framesOnDemand();
    const work = vi.fn();
    afterNextPaint(work, LONGEST_WAIT_MS);
    vi.advanceTimersByTime(LONGEST_WAIT_MS - 1);
    expect(work).not.toHaveBeenCalled();
    vi.advanceTimersByTime(1);
    expect(work).toHaveBeenCalledTimes(1);
    page.frame();
    // The frame's message would have come by the time a later one does.
    await new Promise<void>((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = () => {
        channel.port1.close();
        resolve();
      };
      channel.port2.postMessage(null);
    });
    expect(work).toHaveBeenCalledTimes(1);
  });
});
