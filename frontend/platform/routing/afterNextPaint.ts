// Work that need not share the current frame runs in a task of its own once the next frame has been
// drawn, so that two large renders do not add up to one long frame.

/**
 * Runs `work` once, in a task after the next frame is drawn; a page that draws no frames (a hidden
 * tab, an environment without them) runs it after `longestWaitMs`.
 */
export function afterNextPaint(work: () => void, longestWaitMs: number): void {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    clearTimeout(timer);
    work();
  };
  const timer = setTimeout(run, longestWaitMs);
  if (typeof requestAnimationFrame !== 'function') return;
  requestAnimationFrame(() => {
    // The message arrives once the frame that follows this callback has been drawn.
    const channel = new MessageChannel();
    channel.port1.onmessage = () => {
      channel.port1.close();
      run();
    };
    channel.port2.postMessage(null);
  });
}
