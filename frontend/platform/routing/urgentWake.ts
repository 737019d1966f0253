// A timer for work the member waits on (taking a screen away, say). A plain timer's task queues
// behind whatever the page asked for meanwhile (module compiles, fetch callbacks), so it may run
// well after its time on a page that is busy starting; where the browser has a task scheduler, the
// wake is posted there at the highest priority, which the browser runs before those.

interface TaskScheduler {
  postTask: (callback: () => void, options: { priority: 'user-blocking'; delay: number; signal: AbortSignal }) => Promise<unknown>;
}

function taskScheduler(): TaskScheduler | null {
  const candidate = (globalThis as { scheduler?: Partial<TaskScheduler> }).scheduler;
  return typeof candidate?.postTask === 'function' ? (candidate as TaskScheduler) : null;
}

/** Calls `callback` once after `delayMs`, ahead of the page's other queued tasks where the browser allows; returns the cancel. */
export function wakeUrgentlyAfter(delayMs: number, callback: () => void): () => void {
  const delay = Math.max(0, delayMs);
  const scheduler = taskScheduler();
  if (scheduler === null) {
    const timer = setTimeout(callback, delay);
    return () => clearTimeout(timer);
  }
  const abort = new AbortController();
  // A cancelled wake rejects its promise: the expected end. A callback's own failure stays unhandled, so it is reported.
  scheduler.postTask(callback, { priority: 'user-blocking', delay, signal: abort.signal }).catch((error: unknown) => {
    if (!abort.signal.aborted) throw error;
  });
  return () => abort.abort();
}
