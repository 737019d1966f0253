// Runs a task again after a pause until it succeeds or the signal aborts; an abort also ends the
// pause, so no timer outlives the view that started it.
import { waitFor } from '../controller/resultRefreshRecovery';

export async function retryUntilDone(task: (signal: AbortSignal) => Promise<void>, pauseMs: number, signal: AbortSignal): Promise<void> {
  while (!signal.aborted) {
    try {
      await task(signal);
      return;
    } catch {
      try {
        await waitFor(pauseMs, signal);
      } catch {
        return;
      }
    }
  }
}
