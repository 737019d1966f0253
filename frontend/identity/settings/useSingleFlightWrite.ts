// One write at a time for a settings control. The control is busy from the call until the write
// settles (for at least the platform's busy-feedback moment), a call made meanwhile is ignored,
// and the failure of the last write is kept for the view until the next write starts. The guard is
// the platform's busy action; this adds the input and the kept failure.
import { useCallback, useLayoutEffect, useRef, useState } from 'react';
import { MIN_BUSY_FEEDBACK_MS, useBusyAction } from '../../platform/ui';

/** What a failed write threw. */
export interface WriteFailure {
  reason: unknown;
}

export interface SingleFlightWrite<Input> {
  busy: boolean;
  /** The last write's failure; null after a success and while a write runs. */
  failure: WriteFailure | null;
  /** Starts the write with the input, unless one is under way. */
  run: (input: Input) => void;
}

export function useSingleFlightWrite<Input>(
  write: (input: Input) => Promise<unknown>,
  minimumMs: number = MIN_BUSY_FEEDBACK_MS,
): SingleFlightWrite<Input> {
  const [failure, setFailure] = useState<WriteFailure | null>(null);
  const latestWrite = useRef(write);
  useLayoutEffect(() => {
    latestWrite.current = write;
  });
  const input = useRef<{ value: Input } | null>(null);
  const action = useCallback(async () => {
    const given = input.current;
    if (given === null) return;
    setFailure(null);
    try {
      await latestWrite.current(given.value);
    } catch (reason) {
      setFailure({ reason });
    }
  }, []);
  const busyAction = useBusyAction(action, minimumMs);
  const start = busyAction.run;
  const run = useCallback(
    (value: Input) => {
      // While a write runs the busy action ignores the start; the running write read its input already.
      input.current = { value };
      start();
    },
    [start],
  );
  return { busy: busyAction.busy, failure, run };
}
