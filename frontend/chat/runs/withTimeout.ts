// The time limit and the network-error check that every run request shares.
import { timeoutError } from './agentRunErrors';

/**
 * Runs the operation with an inner signal and settles with its result, or rejects when the limit
 * passes (a TimeoutError) or the caller's signal aborts (its reason), whichever comes first. The
 * inner signal is aborted in every case, so a request or stream still open under it is cancelled.
 */
export function withTimeout<T>(
  operation: (signal: AbortSignal) => Promise<T>,
  limitMs: number,
  signal?: AbortSignal,
): Promise<T> {
  if (signal?.aborted) return Promise.reject(signal.reason as Error);
  const inner = new AbortController();
  const onCallerAbort = (): void => inner.abort(signal?.reason);
  signal?.addEventListener('abort', onCallerAbort, { once: true });
  const timer = setTimeout(() => inner.abort(timeoutError()), limitMs);
  const aborted = new Promise<never>((_, reject) => {
    inner.signal.addEventListener('abort', () => reject(inner.signal.reason as Error), { once: true });
  });
  let running: Promise<T>;
  try {
    running = operation(inner.signal);
  } catch (error) {
    running = Promise.reject(error instanceof Error ? error : new Error(String(error)));
  }
  return Promise.race([running, aborted]).finally(() => {
    clearTimeout(timer);
    signal?.removeEventListener('abort', onCallerAbort);
    if (!inner.signal.aborted) inner.abort();
    // The losing side of the race must not surface as an unhandled rejection.
    running.catch(() => undefined);
    aborted.catch(() => undefined);
  });
}

const NETWORK_MESSAGE = /fetch|network|load failed/i;

/** Whether a failure means the connection broke or timed out (the caller reconnects). */
export function isNetworkError(error: unknown): boolean {
  if (error instanceof TypeError) return NETWORK_MESSAGE.test(error.message);
  return error instanceof DOMException && error.name === 'TimeoutError';
}
