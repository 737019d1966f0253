// The page's load of a settled run's result, through the view's result recovery (repeated while the
// server is busy or failing). A completed run's load stays marked as owed until it succeeds or fails
// for a reason other than the network, so that the next attach to its chat loads it again.
import { isNetworkError } from '../runs/withTimeout';
import type { ResultRefreshRecovery } from './resultRefreshRecovery';
import { isRetryableResultError, type RunSettledOutcome } from './runOutcomes';

export interface OwedResult {
  chatId: string;
  runId: string;
}

/** Hands the settled run to the page; the signal ends with the recovery's attempt. */
export type RunSettledHandler = (chatId: string, runId: string, outcome: RunSettledOutcome | undefined, signal: AbortSignal) => unknown;

export class RunResultLoads {
  private owed: OwedResult | null = null;

  constructor(
    private readonly recover: ResultRefreshRecovery['recover'],
    private readonly onRunSettled: () => RunSettledHandler | undefined,
  ) {}

  /** The completed run whose result the page still has to load, if any. */
  pending(): OwedResult | null {
    return this.owed;
  }

  /** Has the page load the run's result; `outcome` is absent for a completed run. Never rejects. */
  async load(chatId: string, runId: string, outcome?: RunSettledOutcome): Promise<void> {
    const completed = outcome === undefined;
    if (completed) this.owed = { chatId, runId };
    // A later load of another run took the mark: that one is owed now, whatever happens to this one.
    const isMarked = () => this.owed?.chatId === chatId && this.owed.runId === runId;
    try {
      await this.recover(
        runId,
        async (signal) => {
          await this.onRunSettled()?.(chatId, runId, outcome, signal);
        },
        undefined,
        isRetryableResultError,
      );
      if (completed && isMarked()) this.owed = null;
    } catch (error) {
      if (completed && isMarked() && !isNetworkError(error)) this.owed = null;
    }
  }
}
