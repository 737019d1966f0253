// Loading a settled run's result that the user has not seen, then marking it seen, outside React:
// while the view is active and the page visible, the result is loaded until the page reports its
// transcript for that run, and the acknowledgement is repeated until the server takes it, both
// with back-off. A change of the chat, the run or the visibility ends the loop; the next starts over.
import type { AcknowledgeResult } from '../runStatus/useChatRunStatuses';
import { resultRetryDelay, waitFor } from './resultRefreshRecovery';

/** The key the page sets when it has loaded the transcript of the chat's run. */
export function resultKey(chatId: string, runId: string): string {
  return `${chatId}:${runId}`;
}

export interface UnseenResultView {
  chatId: string | null;
  runId: string | null;
  isActive: boolean;
  visible: boolean;
}

/** How the view loads a run's result and marks it seen. */
export interface UnseenResultSources {
  /** Set to `resultKey` of the run once its transcript landed. */
  loadedResultKey: { readonly current: string | null };
  loadResult: (chatId: string, runId: string, signal: AbortSignal) => Promise<unknown>;
  acknowledgeResult: AcknowledgeResult;
}

export interface UnseenResultLoaderOptions {
  wait?: (milliseconds: number, signal: AbortSignal) => Promise<void>;
}

export interface UnseenResultLoader {
  /** The view's loads and acknowledgement, which a running loop uses from its next try on. */
  setSources: (sources: UnseenResultSources) => void;
  /** Where the view is: the loop of the chat's unseen run starts, or the previous one ends. */
  follow: (view: UnseenResultView) => void;
  /** The view went: the loop ends. */
  detach: () => void;
}

export function createUnseenResultLoader(sources: UnseenResultSources, options: UnseenResultLoaderOptions = {}): UnseenResultLoader {
  const wait = options.wait ?? waitFor;
  let view = sources;
  let current: { key: string; controller: AbortController } | null = null;

  const stop = () => {
    current?.controller.abort();
    current = null;
  };

  const loop = async (chatId: string, runId: string, signal: AbortSignal) => {
    const key = resultKey(chatId, runId);
    const isLoaded = () => view.loadedResultKey.current === key;
    for (let waits = 0; !isLoaded(); waits += 1) {
      try {
        await view.loadResult(chatId, runId, signal);
      } catch {
        // The next try follows after the back-off.
      }
      if (signal.aborted || isLoaded()) break;
      await wait(resultRetryDelay(waits), signal);
    }
    for (let waits = 0; !signal.aborted; waits += 1) {
      if (await view.acknowledgeResult(chatId, runId, signal)) return;
      await wait(resultRetryDelay(waits), signal);
    }
  };

  return {
    setSources(next) {
      view = next;
    },
    follow({ chatId, runId, isActive, visible }) {
      const key = isActive && visible && chatId && runId ? resultKey(chatId, runId) : null;
      if (key === (current?.key ?? null)) return;
      stop();
      if (key === null || !chatId || !runId) return;
      const controller = new AbortController();
      current = { key, controller };
      void loop(chatId, runId, controller.signal).catch(() => undefined);
    },
    detach: stop,
  };
}
