// How a run's failure reads for the controller: a cancellation, the outcome handed to the page, the
// result refreshes worth repeating and the text a failure shows.
import { AgentRunTerminalError } from '../runs/agentRunErrors';
import { TURN_NOT_COMPLETED_TEXT } from './agentRunTexts';

/** How a run that did not complete ended; absent for a completed run. */
export interface RunSettledOutcome {
  status: 'failed' | 'cancelled';
  message: string;
  hasExternalEffects?: true;
}

export function isCancellation(error: unknown): error is AgentRunTerminalError {
  return error instanceof AgentRunTerminalError && error.status === 'cancelled';
}

/** The error's own message, else the fallback text. */
export function failureText(error: unknown, fallback: string): string {
  return error instanceof Error && error.message ? error.message : fallback;
}

export function outcomeOf(error: unknown): RunSettledOutcome {
  if (error instanceof AgentRunTerminalError) {
    const outcome: RunSettledOutcome = { status: error.status, message: error.message };
    if (error.hasExternalEffects) outcome.hasExternalEffects = true;
    return outcome;
  }
  return { status: 'failed', message: failureText(error, TURN_NOT_COMPLETED_TEXT) };
}

/** A failing result refresh worth repeating: the server was busy or failing (5xx, 429). */
export function isRetryableResultError(error: unknown): boolean {
  const status = typeof error === 'object' && error !== null ? (error as { status?: unknown }).status : undefined;
  return typeof status === 'number' && (status >= 500 || status === 429);
}
