// The sharing dialog's session outside React: one write at a time, the signal its writes check on
// answering, the opener's refresh after a write, and the pause of typing before a search. Ending
// the session (closing, another organization, the dialog going) voids its writes and drops the
// refresh and the pause that wait.
import { createLatestLoad, type LatestLoad } from '../../../platform/cache';

export interface AccessDialogSession {
  /** Takes the dialog for a write unless one runs; answers whether it did. Counts at once. */
  takeWrite: () => boolean;
  releaseWrite: () => void;
  isWriting: () => boolean;
  /** The signal of the session the writes began under; aborted when it ends. */
  signal: () => AbortSignal;
  /**
   * Refreshes the opener without holding the dialog. Only the newest refresh tells its failure; a
   * new one, a write that begins (`dropRefresh`) or the session ending drops the one running.
   */
  refresh: (load: () => unknown, failed: () => void) => void;
  dropRefresh: () => void;
  /** Runs `paused` once typing has paused; typing again or `stopTyping` drops the one waiting. */
  typed: (paused: () => void) => void;
  stopTyping: () => void;
  /** Begins a session: the dialog opened. */
  begin: () => void;
  end: () => void;
}

export function createAccessDialogSession(pauseMs: number): AccessDialogSession {
  let controller = new AbortController();
  let writing = false;
  let refreshes: LatestLoad | null = null;
  let pause: ReturnType<typeof setTimeout> | null = null;

  const stopTyping = () => {
    if (pause !== null) clearTimeout(pause);
    pause = null;
  };
  const dropRefresh = () => refreshes?.drop();

  return {
    takeWrite: () => {
      if (writing) return false;
      writing = true;
      return true;
    },
    releaseWrite: () => {
      writing = false;
    },
    isWriting: () => writing,
    signal: () => controller.signal,
    refresh: (load, failed) => {
      dropRefresh();
      const reads = createLatestLoad<unknown>({ load: () => Promise.resolve(load()), take: () => undefined, fail: failed });
      refreshes = reads;
      void reads.run();
    },
    dropRefresh,
    typed: (paused) => {
      stopTyping();
      pause = setTimeout(() => {
        pause = null;
        paused();
      }, pauseMs);
    },
    stopTyping,
    begin: () => {
      controller = new AbortController();
    },
    end: () => {
      controller.abort();
      dropRefresh();
      stopTyping();
    },
  };
}
