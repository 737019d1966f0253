// A button's action that shows it is working: one run at a time, and the busy state lasts at
// least a moment even when the action answers at once, so a quick failure still reads as a try.
import { useCallback, useEffect, useRef, useState } from 'react';

/** The shortest time a control shows its busy state. */
export const MIN_BUSY_FEEDBACK_MS = 600;

/** Settles as `work` does, but not before `minimumMs` have passed. */
export async function withMinimumDuration<T>(work: Promise<T>, minimumMs: number): Promise<T> {
  const pause = new Promise<void>((resolve) => setTimeout(resolve, minimumMs));
  const [outcome] = await Promise.all([work.then((value) => ({ value }), (error: unknown) => ({ error })), pause]);
  if ('error' in outcome) throw outcome.error;
  return outcome.value;
}

/** The shortest time a list loader shows its loading state. */
export const MIN_LOADING_MS = 500;

/** Resolves once `MIN_LOADING_MS` have passed since `startTime` (a `Date.now()` value); at once when they have. */
export function waitMinimumLoading(startTime: number): Promise<void> {
  const remaining = startTime + MIN_LOADING_MS - Date.now();
  if (remaining <= 0) return Promise.resolve();
  return new Promise((resolve) => setTimeout(resolve, remaining));
}

export interface BusyAction {
  busy: boolean;
  /** Runs the action unless a run is under way; a failure is the action's to report. */
  run: () => void;
}

export function useBusyAction(action: () => Promise<unknown>, minimumMs = MIN_BUSY_FEEDBACK_MS): BusyAction {
  const [busy, setBusy] = useState(false);
  const running = useRef(false);
  // A control that went away while its action ran (a closed page) is not told the run ended.
  const mounted = useRef(true);
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);
  const run = useCallback(() => {
    if (running.current) return;
    running.current = true;
    setBusy(true);
    void withMinimumDuration(action(), minimumMs)
      .catch(() => undefined)
      .finally(() => {
        running.current = false;
        if (mounted.current) setBusy(false);
      });
  }, [action, minimumMs]);
  return { busy, run };
}
