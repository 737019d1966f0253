// A view's load that is aborted when it is superseded (a new key, a retry) or when the view goes.
import { useCallback, useEffect, useEffectEvent, useState } from 'react';
import { apiErrorInfoOf, type ApiErrorInfo } from './apiErrors';

export type AbortableLoadState<T> =
  | { status: 'loading' }
  | { status: 'ready'; data: T }
  | { status: 'error'; error: ApiErrorInfo };

export interface AbortableLoad<T> {
  state: AbortableLoadState<T>;
  retry: () => void;
}

const LOADING = { status: 'loading' } as const;

interface Settled<T> {
  key: string;
  attempt: number;
  state: AbortableLoadState<T>;
}

/**
 * Runs the latest loader whenever the key changes and on `retry`, with a fresh abort signal each
 * time; a null key loads nothing. Only the run that is still current sets the state.
 */
export function useAbortableLoad<T>(key: string | null, loader: (signal: AbortSignal) => Promise<T>): AbortableLoad<T> {
  const [attempt, setAttempt] = useState(0);
  const [settled, setSettled] = useState<Settled<T> | null>(null);
  const load = useEffectEvent((signal: AbortSignal) => loader(signal));

  useEffect(() => {
    if (key === null) return;
    const controller = new AbortController();
    load(controller.signal).then(
      (data) => {
        if (!controller.signal.aborted) setSettled({ key, attempt, state: { status: 'ready', data } });
      },
      (error: unknown) => {
        if (!controller.signal.aborted) setSettled({ key, attempt, state: { status: 'error', error: apiErrorInfoOf(error) } });
      },
    );
    return () => {
      controller.abort();
    };
  }, [key, attempt]);

  const retry = useCallback(() => {
    setAttempt((current) => current + 1);
  }, []);
  const state = settled !== null && settled.key === key && settled.attempt === attempt ? settled.state : LOADING;
  return { state, retry };
}
