// The server's e-mail verification endpoints: the context of the verification this browser started,
// and the start, resend and verify calls. A refusal is an `EmailVerificationError` with the
// server's code and, for a resend asked too early, the seconds to wait.
import { ApiRequestError, UNKNOWN_API_ERROR, apiRoute, readJsonBody, requestApi, requestApiJson } from '../../platform/api';
import { fieldsOf, isFilledText, isText } from '../../platform/records';

export type EmailVerificationAction = 'resend' | 'verify' | 'start';

export interface EmailVerificationContext {
  maskedEmail?: string;
  next?: string;
}

/** A refusal of a verification call, read from its body. */
export class EmailVerificationError extends Error {
  override readonly name = 'EmailVerificationError';

  constructor(
    readonly status: number,
    readonly code: string | null,
    /** How long a resend must wait, when the server says so. */
    readonly retryAfterSeconds: number | null,
  ) {
    super(`the verification call answered ${status}${code === null ? '' : ` ${code}`}`);
  }
}

/**
 * The error of a refused call. A refusal whose body cannot be read says nothing about the code,
 * so it counts as a failed request, as one without an answer does.
 */
async function readVerificationError(answer: Response | null): Promise<Error> {
  if (answer === null) return new ApiRequestError(UNKNOWN_API_ERROR);
  let body: unknown;
  try {
    body = await readJsonBody(answer);
  } catch {
    return new ApiRequestError(UNKNOWN_API_ERROR);
  }
  const { code, retryAfterSeconds } = fieldsOf(body);
  const wait = typeof retryAfterSeconds === 'number' && Number.isFinite(retryAfterSeconds) && retryAfterSeconds > 0 ? retryAfterSeconds : null;
  return new EmailVerificationError(answer.status, isText(code) ? code : null, wait);
}

/** The context's fields that are texts; anything else is left out. */
export function readEmailVerificationContext(value: unknown): EmailVerificationContext {
  const { maskedEmail, next } = fieldsOf(value);
  return {
    ...(isFilledText(maskedEmail) ? { maskedEmail } : {}),
    ...(isText(next) ? { next } : {}),
  };
}

export function fetchEmailVerificationContext(signal?: AbortSignal): Promise<EmailVerificationContext> {
  return requestApiJson(apiRoute('auth', 'email-verification', 'context'), {
    signal,
    readError: readVerificationError,
    parse: readEmailVerificationContext,
  });
}

/** Sends the call; any 2xx answer is a success, whatever its body (a used-up code answers empty). */
export function postEmailVerification(action: EmailVerificationAction, body: Record<string, unknown> = {}): Promise<void> {
  return requestApi(apiRoute('auth', 'email-verification', action), { method: 'POST', json: body, readError: readVerificationError });
}
