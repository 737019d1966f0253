/** The loading screen stays at least this long from the first display of the session gate. */
export const MIN_BOOT_LOADING_MS = 800;

let minimumBootLoadingMs = MIN_BOOT_LOADING_MS;

/** The minimum in force. */
export function minimumBootLoading(): number {
  return minimumBootLoadingMs;
}

/** Lets tests of other pages skip the wait; null restores the minimum. */
export function setMinimumBootLoadingForTesting(milliseconds: number | null): void {
  minimumBootLoadingMs = milliseconds ?? MIN_BOOT_LOADING_MS;
}
