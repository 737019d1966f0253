// The member's words for a known failure of a turn: a dropped connection, the model service, a run
// that ended without a cause. The error banner above the composer and the failed turn in the
// thread both say it this way, so one failure reads as one text.

export type TurnErrorTextKey = 'session.connectionLost' | 'session.modelServiceFailed' | 'session.runFailed';

const CONNECTION_LOST = /failed to fetch|networkerror|load failed|err_network|connection dropped/i;
const MODEL_SERVICE_FAILURE = 'The model service could not complete the response. Try again later or select another available model.';
const RUN_FAILURES: readonly string[] = ['The agent run could not be completed', 'The agent turn could not be completed'];

/** The text key for the error, or null when the error itself is shown. */
export function turnErrorTextKey(error: string): TurnErrorTextKey | null {
  if (CONNECTION_LOST.test(error)) return 'session.connectionLost';
  if (error === MODEL_SERVICE_FAILURE) return 'session.modelServiceFailed';
  if (RUN_FAILURES.includes(error)) return 'session.runFailed';
  return null;
}
