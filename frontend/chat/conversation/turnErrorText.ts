// The wait before the turn error banner's "Retry" may be pressed again, as it is read out. (The
// banner's words for a known failure are messages/turnFailureText's, shared with the thread.)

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
