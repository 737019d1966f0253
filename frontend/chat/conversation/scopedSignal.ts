// A signal for one piece of work that follows longer-lived ones (the chat's, the caller's) and may
// end after a time. Its listeners on the other signals and its timer go when the work is done, so a
// chat that loads many times does not gather listeners on its own signal or timers that outlive it.

export interface ScopedSignal {
  signal: AbortSignal;
  /** Removes the listeners and the timer; the signal stays as it is. Safe to call twice. */
  release: () => void;
}

/** Aborts when any of the signals does, or after `timeoutMs` when given. */
export function scopedSignal(signals: readonly (AbortSignal | undefined)[], timeoutMs?: number): ScopedSignal {
  const controller = new AbortController();
  const cleanups: (() => void)[] = [];
  const release = () => {
    for (const cleanup of cleanups.splice(0)) cleanup();
  };
  const abort = () => {
    controller.abort();
    release();
  };
  for (const signal of signals) {
    if (!signal) continue;
    if (signal.aborted) {
      abort();
      return { signal: controller.signal, release };
    }
    signal.addEventListener('abort', abort, { once: true });
    cleanups.push(() => signal.removeEventListener('abort', abort));
  }
  if (timeoutMs !== undefined) {
    const timer = setTimeout(abort, timeoutMs);
    cleanups.push(() => clearTimeout(timer));
  }
  return { signal: controller.signal, release };
}
