// Repeating a failing refresh of a settled run's result with back-off: one routine per key at a
// time (a second call marks it to run once more), each try under a 15 s limit, retryable failures
// waited out at 750 ms doubling to 6 s. A new scope (another chat) aborts everything of the old.
import { useCallback, useEffect, useState, useSyncExternalStore } from 'react';
import { cancelledError } from '../runs/agentRunErrors';
import { withTimeout } from '../runs/withTimeout';

export const RESULT_REFRESH_TIMEOUT_MS = 15_000;
const FIRST_RETRY_MS = 750;
const LONGEST_RETRY_MS = 6_000;

/** The wait before try n + 1 after n failed tries (n from 0): 750, 1500, 3000, 6000, 6000 ms ... */
export function resultRetryDelay(failedTries: number): number {
  return Math.min(FIRST_RETRY_MS * 2 ** failedTries, LONGEST_RETRY_MS);
}

export const RESULT_REFRESH_NOTICE = 'No pudimos actualizar el resultado. Estamos intentando recuperarlo.';

/** Resolves after the time; rejects with the abort's reason when the signal aborts first. */
export function waitFor(milliseconds: number, signal: AbortSignal): Promise<void> {
  return new Promise((resolve, reject) => {
    if (signal.aborted) {
      reject(cancelledError());
      return;
    }
    const onAbort = () => {
      clearTimeout(timer);
      reject(cancelledError());
    };
    const timer = setTimeout(() => {
      signal.removeEventListener('abort', onAbort);
      resolve();
    }, milliseconds);
    signal.addEventListener('abort', onAbort, { once: true });
  });
}

function isAborted(signal: AbortSignal): boolean {
  return signal.aborted;
}

/** Whether another call asked for one more run while this one ran. */
function markedAgain(entry: Running): boolean {
  return entry.dirty;
}

export type RecoverOperation = (signal: AbortSignal) => Promise<unknown>;

interface Running {
  promise: Promise<void>;
  dirty: boolean;
}

/** The recovery routines of one scope; plain so that it is tested without React. */
export class ResultRefreshRecovery {
  private scope = new AbortController();
  private readonly running = new Map<string, Running>();
  private readonly recovering = new Set<string>();
  private readonly listeners = new Set<() => void>();

  get isRecovering(): boolean {
    return this.recovering.size > 0;
  }

  subscribe(listener: () => void): () => void {
    this.listeners.add(listener);
    return () => this.listeners.delete(listener);
  }

  recover(key: string, operation: RecoverOperation, signal?: AbortSignal, isRetryable: (error: unknown) => boolean = () => true): Promise<void> {
    const running = this.running.get(key);
    if (running) {
      running.dirty = true;
      return running.promise;
    }
    const entry: Running = { promise: Promise.resolve(), dirty: false };
    entry.promise = this.routine(key, entry, operation, signal, isRetryable).finally(() => {
      this.running.delete(key);
      this.setRecovering(key, false);
    });
    this.running.set(key, entry);
    return entry.promise;
  }

  /** Ends the scope: the running tries and waits are aborted and none of them starts again. */
  end(): void {
    this.scope.abort();
  }

  /** Ends the current scope and opens a new one. */
  restart(): void {
    this.scope.abort();
    this.scope = new AbortController();
  }

  private async routine(
    key: string,
    entry: Running,
    operation: RecoverOperation,
    callerSignal: AbortSignal | undefined,
    isRetryable: (error: unknown) => boolean,
  ): Promise<void> {
    const signal = callerSignal ? AbortSignal.any([this.scope.signal, callerSignal]) : this.scope.signal;
    do {
      entry.dirty = false;
      for (let failed = 0; ; failed += 1) {
        if (isAborted(signal)) throw cancelledError();
        try {
          await withTimeout(operation, RESULT_REFRESH_TIMEOUT_MS, signal);
          break;
        } catch (error) {
          if (isAborted(signal) || !isRetryable(error)) throw error;
          this.setRecovering(key, true);
          await waitFor(resultRetryDelay(failed), signal);
        }
      }
      this.setRecovering(key, false);
    } while (markedAgain(entry));
  }

  private setRecovering(key: string, recovering: boolean): void {
    if (recovering === this.recovering.has(key)) return;
    if (recovering) this.recovering.add(key);
    else this.recovering.delete(key);
    for (const listener of [...this.listeners]) listener();
  }
}

export interface ResultRefreshRecoveryValue {
  recover: ResultRefreshRecovery['recover'];
  isRecovering: boolean;
}

/** The recovery of the scope (the active chat); a new scope ends the old one. */
export function useResultRefreshRecovery(scope: string | null): ResultRefreshRecoveryValue {
  const [recovery] = useState(() => new ResultRefreshRecovery());
  useEffect(() => {
    recovery.restart();
    return () => recovery.end();
  }, [recovery, scope]);
  const isRecovering = useSyncExternalStore(
    useCallback((listener: () => void) => recovery.subscribe(listener), [recovery]),
    () => recovery.isRecovering,
  );
  const recover = useCallback<ResultRefreshRecovery['recover']>(
    (key, operation, signal, isRetryable) => recovery.recover(key, operation, signal, isRetryable),
    [recovery],
  );
  return { recover, isRecovering };
}

export interface RefreshRunResultOptions {
  refreshContext: (signal: AbortSignal) => Promise<unknown>;
  loadTranscript: (signal: AbortSignal) => Promise<unknown>;
  signal?: AbortSignal;
}

/** Refreshes the context, then the transcript, under one 15 s limit. */
export function refreshRunResult({ refreshContext, loadTranscript, signal }: RefreshRunResultOptions): Promise<void> {
  return withTimeout(
    async (inner) => {
      await refreshContext(inner);
      await loadTranscript(inner);
    },
    RESULT_REFRESH_TIMEOUT_MS,
    signal,
  );
}
