// The run requests: start (with its idempotency key, recovered through the send journal), recover,
// cancel and the chat's active run. Every request carries a correlation id; the bearer token is
// added by the desktop session's wrapped fetch.
import { apiCredentialsMode, apiRoute, requestApiAnswer, withCorrelationId, type ReadApiError } from '../../platform/api';
import { isRecordFields } from '../../platform/records';
import {
  ACTIVE_RUN_FAILED_TEXT,
  ACTIVE_RUN_INVALID_TEXT,
  ATTEMPT_MISMATCH_TEXT,
  AgentRunTerminalError,
  CANCEL_FAILED_TEXT,
  QUEUED_RESPONSE_INVALID_TEXT,
  RECOVER_FAILED_TEXT,
  RUN_NOT_ACCEPTED_TEXT,
  agentRunAcceptanceMessage,
  cancelledError,
} from './agentRunErrors';
import {
  AGENT_STREAM_PROTOCOL,
  QUEUED_SUBMISSION_STATUSES,
  isRunStatus,
  isWorkingRunStatus,
  serializeAgentRunRequest,
  type AgentRun,
  type AgentRunRequestFields,
  type QueuedSubmission,
} from './agentRunTypes';
import { followAgentRun, type FollowAgentRunOptions } from './followAgentRun';
import {
  addPendingJournalEntry,
  findJournalEntry,
  parkJournalEntry,
  sameSubmissionBody,
  settleJournalEntry,
  unparkJournalEntry,
} from './sendJournal';
import type { StreamPart } from './streamParts';
import { IDEMPOTENCY_KEY_HEADER } from './idempotencyKey';
import { withTimeout } from './withTimeout';

export { IDEMPOTENCY_KEY_HEADER };
export const ACCEPTANCE_TIMEOUT_MS = 30_000;
export const RECOVER_TIMEOUT_MS = 10_000;
export const ACTIVE_RUN_TIMEOUT_MS = 10_000;
const START_ATTEMPTS = 2;

function isCount(value: unknown): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= 1;
}

/**
 * null when the answer is not a queued answer; the answer when it is a valid queued submission;
 * throws "The queued message response is invalid" for a queued answer with bad fields.
 */
export function parseQueuedSubmission(answer: unknown): QueuedSubmission | null {
  if (!isRecordFields(answer) || answer.disposition !== 'queued') return null;
  const valid =
    typeof answer.queueItemId === 'string' &&
    (QUEUED_SUBMISSION_STATUSES as readonly unknown[]).includes(answer.status) &&
    isCount(answer.sequence) &&
    isCount(answer.version) &&
    (answer.visible === undefined || typeof answer.visible === 'boolean');
  if (!valid) throw new Error(QUEUED_RESPONSE_INVALID_TEXT);
  return answer as unknown as QueuedSubmission;
}

async function readJsonOrNull(answer: Response): Promise<unknown> {
  try {
    const text = await answer.text();
    return text.trim() === '' ? null : (JSON.parse(text) as unknown);
  } catch {
    return null;
  }
}

function startHeaders(key: string): Headers {
  return withCorrelationId({ 'Content-Type': 'application/json', [IDEMPOTENCY_KEY_HEADER]: key });
}

/**
 * The run requests' errors: the fetch's own failure when no answer came (so that `isNetworkError`
 * sees a broken connection and the caller reconnects), the refusal's error otherwise.
 */
function runRequestError(refusal: (answer: Response) => Error | Promise<Error>): ReadApiError {
  return (answer, cause) => {
    if (answer !== null) return refusal(answer);
    return cause instanceof Error ? cause : new Error(String(cause));
  };
}

export type RecoverOutcome = QueuedSubmission | AgentRun | null;

/** Asks the server what it holds under the key: nothing, a queued message or a run. */
export function recoverAgentRun(chatId: string, key: string, body: string, signal?: AbortSignal): Promise<RecoverOutcome> {
  return withTimeout(
    async (inner) => {
      const answer = await requestApiAnswer(apiRoute('chats', chatId, 'agent-runs', 'recover'), {
        method: 'POST',
        headers: { 'Content-Type': 'application/json', [IDEMPOTENCY_KEY_HEADER]: key },
        body,
        signal: inner,
        readError: runRequestError(({ status }) => {
          if (status !== 409) return new Error(RECOVER_FAILED_TEXT);
          settleJournalEntry(chatId, key);
          return new Error(ATTEMPT_MISMATCH_TEXT);
        }),
      });
      const text = await answer.text();
      if (text.trim() === '') return null;
      const value: unknown = JSON.parse(text);
      if (value === null) return null;
      const queued = parseQueuedSubmission(value);
      if (queued) return queued;
      if (!isRecordFields(value) || typeof value.runId !== 'string' || !isRunStatus(value.status)) {
        throw new Error(RECOVER_FAILED_TEXT);
      }
      return value as unknown as AgentRun;
    },
    RECOVER_TIMEOUT_MS,
    signal,
  );
}

export async function cancelAgentRun(runId: string, signal?: AbortSignal): Promise<{ runId: string; status: string }> {
  const answer = await requestApiAnswer(apiRoute('agent-runs', runId, 'cancel'), {
    method: 'POST',
    ...(signal ? { signal } : {}),
    readError: runRequestError(async (refusal) => cancelFailure(await readJsonOrNull(refusal))),
  });
  const value = await readJsonOrNull(answer);
  if (isRecordFields(value) && typeof value.runId === 'string' && typeof value.status === 'string') {
    return { runId: value.runId, status: value.status };
  }
  throw cancelFailure(value);
}

/** The server's own message of a failed cancel, or the standard text. */
function cancelFailure(value: unknown): Error {
  return new Error(isRecordFields(value) && typeof value.message === 'string' ? value.message : CANCEL_FAILED_TEXT);
}

/** The chat's working run, or null when it has none. */
export function fetchActiveAgentRun(chatId: string, signal?: AbortSignal): Promise<AgentRun | null> {
  return withTimeout(
    async (inner) => {
      const answer = await requestApiAnswer(apiRoute('chats', chatId, 'agent-runs', 'active'), {
        cache: 'no-store',
        signal: inner,
        readError: runRequestError(() => new Error(ACTIVE_RUN_FAILED_TEXT)),
      });
      const value = await readJsonOrNull(answer);
      if (value === null) return null;
      if (
        !isRecordFields(value) ||
        typeof value.runId !== 'string' ||
        value.protocol !== AGENT_STREAM_PROTOCOL ||
        !isWorkingRunStatus(value.status)
      ) {
        throw new Error(ACTIVE_RUN_INVALID_TEXT);
      }
      return value as unknown as AgentRun;
    },
    ACTIVE_RUN_TIMEOUT_MS,
    signal,
  );
}

export interface StartAgentRunOptions extends AgentRunRequestFields {
  chatId: string;
  /** The idempotency key of the attempt; the same key is reused when the user sends it again. */
  key: string;
  signal?: AbortSignal;
  onProgress?: (part: StreamPart) => void;
  onAccepted?: (runId: string) => void;
  onQueued?: (queued: QueuedSubmission) => void;
  onReconnecting?: (reconnecting: boolean) => void;
  acceptanceTimeoutMs?: number;
  maxStreamAttempts?: number;
  /** Handed to stream following (tests use it to shorten the pauses). */
  wait?: FollowAgentRunOptions['wait'];
}

export type StartAgentRunResult = QueuedSubmission | { runId: string; settled: boolean };

type Outcome = QueuedSubmission | { runId?: unknown } | null;

interface SubmitOptions {
  chatId: string;
  key: string;
  body: string;
  /** Whether the journal already held the key (a resend or a recovery after a reload). */
  known: boolean;
  signal?: AbortSignal | undefined;
  acceptanceTimeoutMs: number;
}

/** Gets the server to hold the attempt: recover first when the key is known, then up to two POSTs. */
async function obtainOutcome({ chatId, key, body, known, signal, acceptanceTimeoutMs }: SubmitOptions): Promise<Outcome> {
  if (known) {
    const recovered = await recoverAgentRun(chatId, key, body, signal);
    if (recovered !== null) return recovered;
  }
  addPendingJournalEntry(chatId, key, body);
  const url = apiRoute('chats', chatId, 'agent-runs');
  for (let attempt = 1; attempt <= START_ATTEMPTS; attempt += 1) {
    let answer: { status: number; value: unknown };
    try {
      // Only the acceptance limit ends this request: the caller leaving must not leave the
      // server's decision unknown. The answer is read inside the limit, because the limit's end
      // aborts the request and with it a body not yet read.
      answer = await withTimeout(async (inner) => {
        // A direct fetch: every status of the idempotent start, 5xx and 409 included, decides what comes next.
        const response = await fetch(url, {
          method: 'POST',
          headers: startHeaders(key),
          credentials: apiCredentialsMode(),
          body,
          signal: inner,
        });
        return { status: response.status, value: await readJsonOrNull(response) };
      }, acceptanceTimeoutMs);
    } catch (error) {
      const recovered = await recoverAgentRun(chatId, key, body, signal);
      if (recovered !== null) return recovered;
      if (attempt === START_ATTEMPTS) throw error;
      continue;
    }
    const { value } = answer;
    if (answer.status === 409 && isRecordFields(value) && value.code === 'IDEMPOTENCY_KEY_REUSED') {
      const recovered = await recoverAgentRun(chatId, key, body, signal);
      if (recovered !== null) return recovered;
      throw new Error(ATTEMPT_MISMATCH_TEXT);
    }
    if (answer.status >= 500) {
      const recovered = await recoverAgentRun(chatId, key, body, signal);
      if (recovered !== null) return recovered;
      if (attempt === START_ATTEMPTS) throw new Error(RUN_NOT_ACCEPTED_TEXT);
      continue;
    }
    if (answer.status >= 200 && answer.status <= 299) {
      const queued = parseQueuedSubmission(value);
      if (queued) return queued;
      if (isRecordFields(value) && typeof value.runId === 'string') return { runId: value.runId };
      const recovered = await recoverAgentRun(chatId, key, body, signal);
      if (recovered !== null) return recovered;
      throw new Error(RUN_NOT_ACCEPTED_TEXT);
    }
    settleJournalEntry(chatId, key);
    throw new Error(agentRunAcceptanceMessage(isRecordFields(value) ? value.message : undefined));
  }
  return null;
}

interface SubmissionOptions extends Omit<StartAgentRunOptions, keyof AgentRunRequestFields> {
  body: string;
  known: boolean;
}

/** The server's decision on the attempt: a queued submission, or the run it accepted. */
async function acceptedOutcome(options: SubmissionOptions): Promise<QueuedSubmission | { runId: string }> {
  const { chatId, key, body, signal } = options;
  try {
    const outcome = await obtainOutcome({
      chatId,
      key,
      body,
      known: options.known,
      signal,
      acceptanceTimeoutMs: options.acceptanceTimeoutMs ?? ACCEPTANCE_TIMEOUT_MS,
    });
    if (outcome !== null && 'disposition' in outcome) return outcome;
    const runId = outcome === null ? undefined : outcome.runId;
    if (typeof runId !== 'string') throw new Error(RUN_NOT_ACCEPTED_TEXT);
    return { runId };
  } catch (error) {
    // The start ended in a failure the caller shows: the attempt waits for the user's Retry and
    // is never sent again by itself. A caller that left sees no failure, so its attempt stays an
    // ordinary pending one.
    if (!signal?.aborted) parkJournalEntry(chatId, key, error instanceof Error && error.message ? error.message : RUN_NOT_ACCEPTED_TEXT);
    throw error;
  }
}

async function runSubmission(options: SubmissionOptions): Promise<StartAgentRunResult> {
  const { chatId, key, signal } = options;
  const outcome = await acceptedOutcome(options);
  if ('disposition' in outcome) {
    settleJournalEntry(chatId, key);
    options.onQueued?.(outcome);
    return outcome;
  }
  const { runId } = outcome;
  options.onAccepted?.(runId);
  if (signal?.aborted) return { runId, settled: false };
  try {
    await followAgentRun({
      chatId,
      runId,
      ...(signal ? { signal } : {}),
      ...(options.onProgress ? { onProgress: options.onProgress } : {}),
      ...(options.onReconnecting ? { onReconnecting: options.onReconnecting } : {}),
      ...(options.wait ? { wait: options.wait } : {}),
      ...(options.maxStreamAttempts !== undefined ? { maxAttempts: options.maxStreamAttempts } : {}),
    });
  } catch (error) {
    if (error instanceof AgentRunTerminalError) settleJournalEntry(chatId, key);
    throw error;
  }
  settleJournalEntry(chatId, key);
  return { runId, settled: true };
}

/**
 * Starts a run for the turn and follows it to its end. Resolves with the queued submission when
 * the server queued the message, or with {runId, settled}; rejects with an `AgentRunTerminalError`
 * when the run failed or was cancelled, and with an Error carrying the failure text otherwise.
 */
export async function startAgentRun(options: StartAgentRunOptions): Promise<StartAgentRunResult> {
  if (options.signal?.aborted) throw cancelledError();
  const fresh = serializeAgentRunRequest(options);
  const entry = findJournalEntry(options.chatId, options.key);
  const body = entry && sameSubmissionBody(entry.body, fresh) ? entry.body : fresh;
  // A parked attempt goes again only through here, that is when the user sends it again.
  if (entry?.parked) unparkJournalEntry(options.chatId, options.key);
  return runSubmission({ ...options, body, known: entry !== undefined });
}

export interface ResumeSubmissionOptions extends Omit<StartAgentRunOptions, keyof AgentRunRequestFields | 'key'> {
  /** A pending entry of the chat's send journal. */
  entry: { key: string; body: string };
}

/**
 * Brings a pending journal entry to its outcome after a reload: recovers it, and when the server
 * holds nothing under its key (the request never arrived) sends its stored body again under the
 * same key, so that a lost send is neither duplicated nor left pending for ever. Only for an
 * entry whose start never ended in failure; a failure here parks it like any start's.
 */
export async function resumePendingSubmission(options: ResumeSubmissionOptions): Promise<StartAgentRunResult> {
  if (options.signal?.aborted) throw cancelledError();
  const { entry, ...rest } = options;
  return runSubmission({ ...rest, key: entry.key, body: entry.body, known: true });
}
