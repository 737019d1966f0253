// The work a session dialog runs on confirm: one run at a time, busy while it runs, the failure's
// text kept for the dialog, and a fresh start each time the dialog opens for something else.
import { useCallback, useRef, useState } from 'react';

/** The message a failure carries, else the fallback. */
export function failureMessage(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}

export interface DialogWork {
  busy: boolean;
  error: string | null;
  setError: (error: string | null) => void;
  /** Runs the work unless a run is under way; answers whether it succeeded. */
  run: (work: () => Promise<unknown>, fallback: string) => Promise<boolean>;
}

export function useDialogWork(subject: unknown): DialogWork {
  const [busy, setBusy] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const running = useRef(false);
  const [shown, setShown] = useState(subject);
  if (shown !== subject) {
    setShown(subject);
    setError(null);
  }
  const run = useCallback(async (work: () => Promise<unknown>, fallback: string) => {
    if (running.current) return false;
    running.current = true;
    setBusy(true);
    setError(null);
    try {
      await work();
      return true;
    } catch (failure) {
      setError(failureMessage(failure, fallback));
      return false;
    } finally {
      running.current = false;
      setBusy(false);
    }
  }, []);
  return { busy, error, setError, run };
}
