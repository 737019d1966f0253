// The stored transcript of a chat as a chat view loads it: the answer's shape is checked before any
// message reaches the view (a list of objects whose roles are "user" or "assistant"), a missing
// chat is told apart, and a failing load is tried again after 1, 2, 4, 8, 16 and 32 seconds unless
// the server refused it for good (a 4xx other than 408 and 429).
import { InvalidRouteSegment } from '../../platform/api';
import { isRecordFields } from '../../platform/records';
import type { ChatMessage } from '../messages/chatMessage';
import { readChatMessages } from '../messages/readChatMessage';
import type { RequestFunction } from '../runs/followAgentRun';
import { waitFor } from '../controller/resultRefreshRecovery';
import { ChatRequestError, readAnswer, sendChatRequest } from '../sessions/chatRequest';

export const TRANSCRIPT_RETRY_DELAYS_MS: readonly number[] = [1_000, 2_000, 4_000, 8_000, 16_000, 32_000];

export class TranscriptLoadError extends Error {
  override readonly name = 'TranscriptLoadError';
  /** The answer's status; null when the answer's shape failed or no answer came. */
  readonly status: number | null;

  constructor(message: string, status: number | null = null) {
    super(message);
    this.status = status;
  }

  /** A refusal that another attempt cannot change. */
  get isFinal(): boolean {
    const { status } = this;
    return status !== null && status >= 400 && status <= 499 && status !== 408 && status !== 429;
  }
}

/** The transcript of an answer, or the failure naming what is wrong with its shape. */
export function readTranscript(value: unknown): ChatMessage[] {
  if (!Array.isArray(value)) throw new TranscriptLoadError('invalid messages response');
  for (const item of value as unknown[]) {
    if (!isRecordFields(item)) throw new TranscriptLoadError('invalid message');
    if (item.role !== 'user' && item.role !== 'assistant') throw new TranscriptLoadError('invalid canonical message role');
  }
  return readChatMessages(value);
}

export const TRANSCRIPT_NOT_FOUND = 'not-found';

/** One attempt: the transcript, "not-found" for a 404, or a `TranscriptLoadError`. */
export async function fetchTranscript(
  url: string,
  options: { signal?: AbortSignal; request?: RequestFunction } = {},
): Promise<ChatMessage[] | typeof TRANSCRIPT_NOT_FOUND> {
  let answer: Response;
  try {
    answer = await sendChatRequest(url, { ...options, cache: 'no-store', failure: 'messages request failed', showsServerMessage: false });
  } catch (error) {
    if (error instanceof ChatRequestError) {
      if (error.status === 404) return TRANSCRIPT_NOT_FOUND;
      const status = error.status;
      throw new TranscriptLoadError(status === null ? error.message : `messages request failed: ${String(status)}`, status);
    }
    throw error;
  }
  return readTranscript(await readAnswer(answer, options.signal));
}

export interface TranscriptLoadOptions {
  /** One attempt (`fetchTranscript` of the view's address). */
  attempt: (signal: AbortSignal) => Promise<ChatMessage[] | typeof TRANSCRIPT_NOT_FOUND>;
  signal: AbortSignal;
  /** Whether the load may still change the view: mounted, the newest load, the chat still active. */
  isCurrent: () => boolean;
  /** Whether failures are tried again after the waits. */
  retries: boolean;
  onLoaded: (messages: ChatMessage[]) => void;
  /** The chat is not there (404, or an address segment that cannot name it). */
  onNotFound: () => void;
  onFailed: (error: unknown) => void;
  wait?: (milliseconds: number, signal: AbortSignal) => Promise<void>;
}

/** Runs the attempts of one load; nothing lands once the load is no longer current. */
export async function runTranscriptLoad(options: TranscriptLoadOptions): Promise<void> {
  const { signal, isCurrent, wait = waitFor } = options;
  for (let attempt = 0; ; attempt += 1) {
    try {
      const result = await options.attempt(signal);
      if (signal.aborted || !isCurrent()) return;
      if (result === TRANSCRIPT_NOT_FOUND) options.onNotFound();
      else options.onLoaded(result);
      return;
    } catch (error) {
      if (signal.aborted || !isCurrent()) return;
      if (error instanceof InvalidRouteSegment) {
        options.onNotFound();
        return;
      }
      options.onFailed(error);
      const delay = TRANSCRIPT_RETRY_DELAYS_MS[attempt];
      if (!options.retries || delay === undefined || (error instanceof TranscriptLoadError && error.isFinal)) return;
      try {
        await wait(delay, signal);
      } catch {
        return;
      }
      if (!isCurrent()) return;
    }
  }
}
