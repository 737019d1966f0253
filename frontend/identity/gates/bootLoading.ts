/** The loading screen stays at least this long from the first display of the session gate. */
export const MIN_BOOT_LOADING_MS = 800;

let minimumBootLoadingMs = MIN_BOOT_LOADING_MS;

// The page's HTML shows the same loading screen before its script has run. While nothing else has
// replaced it, a session gate's loading screen continues that one, and its minimum counts from then.
let pageLoadingScreenAt: number | null = null;

/** The minimum in force. */
export function minimumBootLoading(): number {
  return minimumBootLoadingMs;
}

const minimumChanges = new Set<() => void>();

/** Lets tests of other pages skip the wait; null restores the minimum. A screen up now follows the new one. */
export function setMinimumBootLoadingForTesting(milliseconds: number | null): void {
  minimumBootLoadingMs = milliseconds ?? MIN_BOOT_LOADING_MS;
  for (const listener of minimumChanges) listener();
}

/** Calls the listener when the minimum changes; returns the unsubscribe function. */
export function onMinimumBootLoadingChange(listener: () => void): () => void {
  minimumChanges.add(listener);
  return () => minimumChanges.delete(listener);
}

/** The page's own loading screen has shown since `shownAt` (milliseconds since the epoch) and still shows. */
export function continuePageLoadingScreen(shownAt: number): void {
  pageLoadingScreenAt = Math.min(shownAt, Date.now());
}

/** A screen replaced the page's loading screen: gates shown from now on count from their own display. */
export function endPageLoadingScreen(): void {
  pageLoadingScreenAt = null;
}

/** When the loading screen of a session gate shown now first appeared. */
export function loadingScreenShownAt(): number {
  return pageLoadingScreenAt ?? Date.now();
}
