// A repeated task that runs only while the page is visible: hidden, it stops; shown again, it runs
// at once and resumes its interval.

export function isPageVisible(): boolean {
  return document.visibilityState !== 'hidden';
}

/** Runs `tick` every `intervalMs` while the page is visible; answers the function that stops it. */
export function pollWhileVisible(intervalMs: number, tick: () => void): () => void {
  let timer: ReturnType<typeof setInterval> | null = null;
  const pause = () => {
    if (timer !== null) clearInterval(timer);
    timer = null;
  };
  const resume = () => {
    if (timer === null) timer = setInterval(tick, intervalMs);
  };
  const follow = () => {
    if (!isPageVisible()) {
      pause();
      return;
    }
    if (timer !== null) return;
    tick();
    resume();
  };
  if (isPageVisible()) resume();
  document.addEventListener('visibilitychange', follow);
  return () => {
    document.removeEventListener('visibilitychange', follow);
    pause();
  };
}
