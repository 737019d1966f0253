// The errors of agent runs and the failure texts that reach the user.
import { fixedTexts } from '../../platform/i18n';

export const RUN_NOT_ACCEPTED_TEXT = 'The agent run could not be accepted';
export const ATTEMPT_MISMATCH_TEXT =
  'This request no longer matches the original attempt. Review the conversation before sending a new message; no new run was started.';
export const RECOVER_FAILED_TEXT = 'The original request could not be recovered';
export const QUEUED_RESPONSE_INVALID_TEXT = 'The queued message response is invalid';
export const CANCEL_FAILED_TEXT = 'The agent run could not be cancelled';
export const ACTIVE_RUN_FAILED_TEXT = 'The active agent run could not be loaded';
export const ACTIVE_RUN_INVALID_TEXT = 'The active agent run response is invalid';
export const RUN_ACCESS_DENIED_TEXT = 'The agent run could not be loaded';
export const STREAM_LOAD_FAILED_TEXT = 'The agent run stream could not be loaded';
export const STATUS_LOAD_FAILED_TEXT = 'The agent run status could not be loaded';
export const STATUS_INVALID_TEXT = 'The agent run status response is invalid';
export const STREAM_NOT_RESUMED_TEXT = 'The agent run stream could not be resumed';
export const RUN_NOT_COMPLETED_TEXT = 'The agent run could not be completed';
export const RUN_CANCELLED_TEXT = 'The agent run was cancelled';
export const TURN_UNAVAILABLE_TEXT = 'The agent is still starting. Send your message again in a moment.';
export const REQUEST_TIMED_OUT_TEXT = 'Request timed out';
export const REQUEST_CANCELLED_TEXT = 'Request cancelled';

/** The texts of failed runs by their code; the server's own message is never shown. */
export const AGENT_RUN_FAILURE_TEXTS: Readonly<Record<string, string>> = {
  AGENT_UNAVAILABLE:
    'The model service could not complete the response. Try again later or select another available model.',
  AGENT_PROVIDER_UNAVAILABLE:
    'The model provider is temporarily unavailable. Try again later or select another available model.',
  MODEL_NOT_AVAILABLE: 'The selected model is no longer available. Select another model before trying again.',
  AGENT_CONTEXT_BUDGET_BLOCKED:
    'The required context still exceeds the safe budget after compaction. Reduce the current attachments or request before retrying.',
  AGENT_PROVIDER_QUOTA_EXCEEDED:
    "The model provider's quota is exhausted. Wait for it to reset or select another available model.",
  AGENT_TURN_DEADLINE_EXCEEDED:
    'The agent ran out of time before finishing this turn. Ask for a smaller step, or split the work in two, and run it again.',
  AGENT_WORKFLOW_CLOSED_WITHOUT_FINALIZE:
    'The execution was interrupted before it could finish. The task goal is still pending; review any action marked as uncertain before resuming it.',
  AGENT_PROVIDER_CREDENTIALS_REJECTED:
    "The model provider rejected this model's credentials. An administrator has to update the provider's API key; meanwhile, select another available model.",
  AGENT_TOOL_RESULT_BACKEND_INCOMPATIBLE:
    'The execution stopped because the backend could not read its stored tool results during an update. Saved changes are kept; wait for the update to finish before resuming.',
  AGENT_STATE_TOO_LARGE:
    'The turn stopped because its accumulated tool results exceeded the size the agent can transfer. Changes already saved are kept; review the listed actions before retrying.',
  AGENT_MODEL_REQUEST_REJECTED:
    'The model provider rejected this request. Select another available model or try again; if it keeps happening, report it.',
};

/** Codes read as another code. */
const CODE_ALIASES: Readonly<Record<string, string>> = {
  AGENT_OPERATION_PAYLOAD_TOO_LARGE: 'AGENT_STATE_TOO_LARGE',
};

export interface RunFailure {
  code: string;
  message: string;
  retryAfterSeconds?: number;
}

/** The failure of a terminal result with a known code, or undefined. */
export function runFailureFromResult(result: unknown): RunFailure | undefined {
  if (typeof result !== 'object' || result === null) return undefined;
  const { code: rawCode, retryAfterSeconds } = result as Record<string, unknown>;
  if (typeof rawCode !== 'string') return undefined;
  const code = CODE_ALIASES[rawCode] ?? rawCode;
  if (!Object.hasOwn(AGENT_RUN_FAILURE_TEXTS, code)) return undefined;
  const failure: RunFailure = { code, message: AGENT_RUN_FAILURE_TEXTS[code] as string };
  if (typeof retryAfterSeconds === 'number' && Number.isFinite(retryAfterSeconds) && retryAfterSeconds > 0) {
    failure.retryAfterSeconds = Math.ceil(retryAfterSeconds);
  }
  return failure;
}

const CONTENT_TOO_LONG = /^content cannot exceed (\d+) characters$/;

/** The text of a start that the server refused with a 4xx answer. */
export function agentRunAcceptanceMessage(serverMessage: unknown): string {
  if (typeof serverMessage === 'string') {
    const match = CONTENT_TOO_LONG.exec(serverMessage);
    if (match) return fixedTexts('chat')('composer.contentTooLong', { max: Number(match[1]) });
    if (serverMessage !== '') return serverMessage;
  }
  return RUN_NOT_ACCEPTED_TEXT;
}

export interface AgentRunTerminalErrorFields {
  message: string;
  runId: string;
  status: 'failed' | 'cancelled';
  retryAfterSeconds?: number;
  hasExternalEffects?: boolean;
}

/** The run ended failed or cancelled; message is the text to show. */
export class AgentRunTerminalError extends Error {
  override readonly name = 'AgentRunTerminalError';
  readonly runId: string;
  readonly status: 'failed' | 'cancelled';
  readonly retryAfterSeconds: number | undefined;
  readonly hasExternalEffects: boolean;

  constructor(fields: AgentRunTerminalErrorFields) {
    super(fields.message);
    this.runId = fields.runId;
    this.status = fields.status;
    this.retryAfterSeconds = fields.retryAfterSeconds;
    this.hasExternalEffects = fields.hasExternalEffects ?? false;
  }
}

/** A send could not start because the agent is not ready yet. */
export class AgentTurnUnavailableError extends Error {
  override readonly name = 'AgentTurnUnavailableError';

  constructor() {
    super(TURN_UNAVAILABLE_TEXT);
  }
}

/** The server refused to show the run (it or its chat is gone or not the user's). */
export class AgentRunAccessError extends Error {
  override readonly name = 'AgentRunAccessError';

  constructor(message: string = RUN_ACCESS_DENIED_TEXT) {
    super(message);
  }
}

export function timeoutError(): DOMException {
  return new DOMException(REQUEST_TIMED_OUT_TEXT, 'TimeoutError');
}

export function cancelledError(): DOMException {
  return new DOMException(REQUEST_CANCELLED_TEXT, 'AbortError');
}
