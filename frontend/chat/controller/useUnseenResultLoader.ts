// Loading a settled run's result that the user has not seen, then marking it seen: while the view
// is active and the page visible, the result is loaded until the page reports its transcript for
// that run, and the acknowledgement is repeated until the server takes it, both with back-off.
import { useEffect, useLayoutEffect, useRef, useSyncExternalStore, type RefObject } from 'react';
import type { AcknowledgeResult } from '../runStatus/useChatRunStatuses';
import { resultRetryDelay, waitFor } from './resultRefreshRecovery';

/** The key the page sets when it has loaded the transcript of the chat's run. */
export function resultKey(chatId: string, runId: string): string {
  return `${chatId}:${runId}`;
}

function subscribeVisibility(listener: () => void): () => void {
  document.addEventListener('visibilitychange', listener);
  return () => document.removeEventListener('visibilitychange', listener);
}

function isPageVisible(): boolean {
  return document.visibilityState !== 'hidden';
}

export interface UnseenResultLoaderOptions {
  chatId: string | null;
  runId: string | null;
  isActive: boolean;
  loadedResultKey: RefObject<string | null>;
  loadResult: (signal: AbortSignal) => Promise<unknown>;
  acknowledgeResult: AcknowledgeResult;
}

export function useUnseenResultLoader(options: UnseenResultLoaderOptions): void {
  const visible = useSyncExternalStore(subscribeVisibility, isPageVisible);
  const latest = useRef(options);
  useLayoutEffect(() => {
    latest.current = options;
  });
  const { chatId, runId, isActive } = options;
  useEffect(() => {
    if (!isActive || !visible || !chatId || !runId) return;
    const controller = new AbortController();
    const { signal } = controller;
    const key = resultKey(chatId, runId);
    const isLoaded = () => latest.current.loadedResultKey.current === key;
    void (async () => {
      for (let waits = 0; !isLoaded(); waits += 1) {
        try {
          await latest.current.loadResult(signal);
        } catch {
          // The next try follows after the back-off.
        }
        if (signal.aborted || isLoaded()) break;
        await waitFor(resultRetryDelay(waits), signal);
      }
      for (let waits = 0; !signal.aborted; waits += 1) {
        if (await latest.current.acknowledgeResult(chatId, runId, signal)) return;
        await waitFor(resultRetryDelay(waits), signal);
      }
    })().catch(() => undefined);
    return () => controller.abort();
  }, [chatId, runId, isActive, visible]);
}
