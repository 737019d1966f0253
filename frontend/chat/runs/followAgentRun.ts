// Following an accepted run over its event stream to the run's end: the stream is read with a
// streaming request (which in desktop session mode is the shell's wrapped fetch, so the bearer
// token goes along), resumed from the last event id after a break, and between two attempts the
// run's status is asked so that a run that ended while the stream was down is noticed.
import { apiCredentialsMode, apiRoute, withCorrelationId } from '../../platform/api';
import {
  AgentRunAccessError,
  AgentRunTerminalError,
  RUN_CANCELLED_TEXT,
  RUN_NOT_COMPLETED_TEXT,
  STATUS_INVALID_TEXT,
  STATUS_LOAD_FAILED_TEXT,
  STREAM_LOAD_FAILED_TEXT,
  STREAM_NOT_RESUMED_TEXT,
  cancelledError,
  runFailureFromResult,
} from './agentRunErrors';
import { isRunStatus, validEffectBoundaries, type AgentRun, type EffectBoundary } from './agentRunTypes';
import { parseEffectBoundary, parseEventStreamBuffer, parseStreamPart, type StreamPart } from './streamParts';
import { isNetworkError, withTimeout } from './withTimeout';

export const STREAM_ATTEMPT_TIMEOUT_MS = 30_000;
export const RUN_STATUS_TIMEOUT_MS = 10_000;
export const MAX_STATUS_FAILURES = 3;
export const PAUSE_BETWEEN_ATTEMPTS_MS = 250;
export const MAX_STREAM_ATTEMPTS = 1200;

/** What a run ended with, as a stream's terminal event or the status probe tells it. */
export interface TerminalResult {
  status: string;
  code?: unknown;
  message?: unknown;
  retryAfterSeconds?: unknown;
  effects?: unknown;
}

export type RequestFunction = (input: string, init: RequestInit) => Promise<Response>;

export interface FollowAgentRunOptions {
  chatId: string;
  runId: string;
  signal?: AbortSignal;
  onProgress?: (part: StreamPart) => void;
  onReconnecting?: (reconnecting: boolean) => void;
  /** The request function; the page's fetch (read at call time, so the desktop wrapper is used). */
  request?: RequestFunction;
  wait?: (signal: AbortSignal | undefined, milliseconds: number) => Promise<void>;
  maxAttempts?: number;
}

/** Resolves after the pause; rejects with "Request cancelled" when the signal aborts. */
export function pauseBetweenAttempts(signal?: AbortSignal, milliseconds = PAUSE_BETWEEN_ATTEMPTS_MS): Promise<void> {
  return new Promise((resolve, reject) => {
    if (signal?.aborted) {
      reject(cancelledError());
      return;
    }
    const onAbort = (): void => {
      clearTimeout(timer);
      reject(cancelledError());
    };
    const timer = setTimeout(() => {
      signal?.removeEventListener('abort', onAbort);
      resolve();
    }, milliseconds);
    signal?.addEventListener('abort', onAbort, { once: true });
  });
}

/**
 * The run id for a completed result; throws the terminal error for a failed or cancelled one;
 * null while the run goes on.
 */
export function settleRunResult(runId: string, result: TerminalResult | null): string | null {
  switch (result?.status) {
    case 'completed':
      return runId;
    case 'failed': {
      const failure = runFailureFromResult(result);
      throw new AgentRunTerminalError({
        message: failure?.message ?? RUN_NOT_COMPLETED_TEXT,
        runId,
        status: 'failed',
        ...(failure?.retryAfterSeconds !== undefined ? { retryAfterSeconds: failure.retryAfterSeconds } : {}),
      });
    }
    case 'cancelled':
      throw new AgentRunTerminalError({
        message: typeof result.message === 'string' ? result.message : RUN_CANCELLED_TEXT,
        runId,
        status: 'cancelled',
        hasExternalEffects: validEffectBoundaries(result.effects).length > 0,
      });
    default:
      return null;
  }
}

function isAccessRefusal(status: number): boolean {
  return status === 401 || status === 403 || status === 404;
}

function defaultRequest(input: string, init: RequestInit): Promise<Response> {
  // A direct fetch: the stream reader reads the answer's body as it arrives and tells each status apart.
  return globalThis.fetch(input, init);
}

/** The outcome of one stream attempt. */
interface AttemptOutcome {
  result: TerminalResult | null;
  /** The attempt's own failure, when it had one. */
  error?: unknown;
  /** Whether the stream's answer arrived and its body was being read when the attempt ended. */
  opened: boolean;
}

export async function followAgentRun(options: FollowAgentRunOptions): Promise<string> {
  const { chatId, runId, signal } = options;
  const request = options.request ?? defaultRequest;
  const wait = options.wait ?? pauseBetweenAttempts;
  const maxAttempts = options.maxAttempts ?? MAX_STREAM_ATTEMPTS;
  const onProgress = options.onProgress ?? (() => undefined);
  const onReconnecting = options.onReconnecting ?? (() => undefined);
  let lastEventId: string | undefined;
  let latestBoundary: EffectBoundary | undefined;
  let statusFailures = 0;

  const effectsOr = (effects: unknown): EffectBoundary[] => {
    const valid = validEffectBoundaries(effects);
    if (valid.length > 0) return valid;
    return latestBoundary ? [latestBoundary] : [];
  };

  const streamAttempt = async (attemptSignal: AbortSignal, outcome: AttemptOutcome): Promise<TerminalResult | null> => {
    const headers = withCorrelationId({ Accept: 'text/event-stream' });
    if (lastEventId !== undefined) headers.set('Last-Event-ID', lastEventId);
    const answer = await request(apiRoute('agent-runs', runId, 'stream'), {
      method: 'GET',
      cache: 'no-store',
      credentials: apiCredentialsMode(),
      headers,
      signal: attemptSignal,
    });
    if (isAccessRefusal(answer.status)) throw new AgentRunAccessError();
    if (answer.status < 200 || answer.status > 299 || !answer.body) throw new Error(STREAM_LOAD_FAILED_TEXT);
    const reader = answer.body.getReader();
    const cancelReader = (): void => {
      reader.cancel().catch(() => undefined);
    };
    attemptSignal.addEventListener('abort', cancelReader, { once: true });
    outcome.opened = true;
    const decoder = new TextDecoder();
    let buffer = '';
    try {
      for (;;) {
        const { done, value } = await reader.read();
        if (done) return null;
        buffer += decoder.decode(value, { stream: true });
        const parsed = parseEventStreamBuffer(buffer);
        buffer = parsed.rest;
        for (const event of parsed.events) {
          onReconnecting(false);
          if (event.event === 'run-completed') return { status: 'completed' };
          if (event.event === 'run-failed' || event.event === 'run-cancelled') {
            const data: unknown = JSON.parse(event.data);
            const fields = typeof data === 'object' && data !== null ? (data as Record<string, unknown>) : {};
            return {
              ...fields,
              status: event.event === 'run-failed' ? 'failed' : 'cancelled',
              effects: effectsOr(fields.effects),
            };
          }
          if (event.event === 'effect-boundary-crossed') {
            const boundary = parseEffectBoundary(event.data);
            if (boundary) latestBoundary = boundary;
          }
          const part = parseStreamPart(event.data);
          if (part) onProgress(part);
          if (event.id !== undefined) lastEventId = event.id;
        }
      }
    } finally {
      attemptSignal.removeEventListener('abort', cancelReader);
      cancelReader();
      try {
        reader.releaseLock();
      } catch {
        // A read still pending on an old engine; the cancel above already ended the stream.
      }
    }
  };

  const probeStatus = async (probeSignal: AbortSignal): Promise<AgentRun> => {
    const answer = await request(apiRoute('chats', chatId, 'agent-runs', runId), {
      method: 'GET',
      cache: 'no-store',
      credentials: apiCredentialsMode(),
      headers: withCorrelationId(),
      signal: probeSignal,
    });
    if (isAccessRefusal(answer.status)) throw new AgentRunAccessError();
    if (answer.status < 200 || answer.status > 299) throw new Error(STATUS_LOAD_FAILED_TEXT);
    let value: unknown;
    try {
      value = await answer.json();
    } catch {
      throw new Error(STATUS_INVALID_TEXT);
    }
    const run = value as Partial<AgentRun> | null;
    if (typeof run !== 'object' || run === null || run.runId !== runId || !isRunStatus(run.status)) {
      throw new Error(STATUS_INVALID_TEXT);
    }
    return run as AgentRun;
  };

  for (let attempt = 1; attempt <= maxAttempts; attempt += 1) {
    if (signal?.aborted) throw cancelledError();

    const outcome: AttemptOutcome = { result: null, opened: false };
    try {
      outcome.result = await withTimeout((attemptSignal) => streamAttempt(attemptSignal, outcome), STREAM_ATTEMPT_TIMEOUT_MS, signal);
    } catch (error) {
      outcome.error = error;
    }
    if (outcome.error !== undefined) {
      if (signal?.aborted) throw cancelledError();
      if (outcome.error instanceof AgentRunAccessError) throw outcome.error;
      // A stream that was open and answering when the attempt's own limit closed it is healthy:
      // it is simply reopened from its last id, without telling the user that it reconnects.
      const healthyRotation = outcome.opened && outcome.error instanceof DOMException && outcome.error.name === 'TimeoutError';
      if (isNetworkError(outcome.error) && !healthyRotation) onReconnecting(true);
    }

    const settled = settleRunResult(runId, outcome.result);
    if (settled !== null) return settled;

    let run: AgentRun | null = null;
    try {
      run = await withTimeout(probeStatus, RUN_STATUS_TIMEOUT_MS, signal);
      statusFailures = 0;
      onReconnecting(false);
    } catch (error) {
      if (signal?.aborted) throw cancelledError();
      if (isNetworkError(error)) onReconnecting(true);
      statusFailures += 1;
      if (error instanceof AgentRunAccessError || statusFailures >= MAX_STATUS_FAILURES) throw error;
    }
    if (run) {
      const probed = settleRunResult(runId, { ...run, effects: effectsOr(run.effects) });
      if (probed !== null) return probed;
    }

    await wait(signal, PAUSE_BETWEEN_ATTEMPTS_MS);
  }
  throw new Error(STREAM_NOT_RESUMED_TEXT);
}
