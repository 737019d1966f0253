// What a failed attach round leaves behind: the failure shown or not, reconnecting, the page's
// activity, whether the followed run's result is loaded, and what comes next.
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { isNetworkError } from '../runs/withTimeout';
import { CANCELLED_BEFORE_EFFECTS_TEXT, RUN_NOT_RECOVERED_TEXT } from './agentRunTexts';
import { failureText, isCancellation } from './runOutcomes';

export interface AttachFailureStep {
  /** The failure's text to show; null leaves the shown error as it is. */
  error: string | null;
  reconnecting: boolean;
  cancelledWithEffects: boolean;
  activity: 'running' | 'failed' | null;
  /** Whether the followed run's result is loaded with the failure as its outcome. */
  loadsResult: boolean;
  /** The followed run ended; the attach gives up after its last retry; or it tries again. */
  then: 'run-ended' | 'give-up' | 'retry';
}

/** The step after an attach round failed while following `followedRunId` (null: none yet). */
export function attachFailureStep(error: unknown, followedRunId: string | null, retriesExhausted: boolean): AttachFailureStep {
  const runEnded = error instanceof AgentRunTerminalError && error.runId === followedRunId;
  const givesUp = !runEnded && retriesExhausted;
  const network = isNetworkError(error);
  // After the last retry a network failure is shown like any other, since nothing reconnects.
  const reconnects = network && !givesUp;
  const cancelled = isCancellation(error);
  return {
    error: reconnects || cancelled ? null : failureText(error, RUN_NOT_RECOVERED_TEXT),
    reconnecting: reconnects,
    cancelledWithEffects: cancelled && error.message !== CANCELLED_BEFORE_EFFECTS_TEXT,
    activity: reconnects ? 'running' : cancelled ? null : 'failed',
    loadsResult: !network && followedRunId !== null,
    then: runEnded ? 'run-ended' : givesUp ? 'give-up' : 'retry',
  };
}
