// What the turn error banner of a chat view says: the controller's error told in the member's
// words where a known failure has them, and the wait before "Retry" may be pressed again.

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

/**
 * The wait as it is read out, counted in whole seconds rounded up: seconds below a minute, whole
 * minutes rounded up below an hour, then hours with the minutes rounded up when there are any.
 */
export function retryWaitText(seconds: number): string {
  const whole = Math.max(0, Math.ceil(seconds));
  if (whole < 60) return `${String(whole)} s`;
  if (whole < 3600) return `${String(Math.ceil(whole / 60))} min`;
  const hours = Math.floor(whole / 3600);
  const minutes = Math.ceil((whole % 3600) / 60);
  return minutes === 0 ? `${String(hours)} h` : `${String(hours)} h ${String(minutes)} min`;
}
