// Work that need not share the current frame: it runs in a task of its own once the page has drawn
// what the current task changed, so two large renders do not add up to one long frame.

/** How long a page that draws no frames (a hidden tab) waits before the work runs anyway. */
export const NO_FRAME_FALLBACK_MS = 100;

/** Runs `work` once, in a task after the page's next paint, or after the fallback when no frame comes. */
export function afterNextPaint(work: () => void): void {
  let done = false;
  const run = () => {
    if (done) return;
    done = true;
    clearTimeout(fallback);
    work();
  };
  const fallback = setTimeout(run, NO_FRAME_FALLBACK_MS);
  // A frame's callbacks run before its paint; a task they start runs after it.
  requestAnimationFrame(() => setTimeout(run, 0));
}
