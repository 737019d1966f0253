// When the update control looks for an update: at once, every 30 minutes and whenever the window
// regains focus, but never twice within a minute, so that switching windows does not ask the shell
// again and again.
import { followPageReloads } from '../cache/pageReloads';
import type { DesktopUpdater } from './DesktopUpdater';

/** How often a mounted button looks for an update. */
export const UPDATE_CHECK_INTERVAL_MS = 30 * 60 * 1000;
/** A check trigger sooner than this after the previous one is skipped. */
export const UPDATE_CHECK_SPACING_MS = 60 * 1000;

/** Checks now and on the schedule; answers the function that stops the schedule. */
export function followUpdateChecks(updater: Pick<DesktopUpdater, 'check'>): () => void {
  let previousTrigger: number | null = null;
  const trigger = () => {
    const now = Date.now();
    if (previousTrigger !== null && now - previousTrigger < UPDATE_CHECK_SPACING_MS) return;
    previousTrigger = now;
    void updater.check();
  };
  trigger();
  const interval = setInterval(trigger, UPDATE_CHECK_INTERVAL_MS);
  const stopFocus = followPageReloads({ focus: trigger });
  return () => {
    clearInterval(interval);
    stopFocus();
  };
}
