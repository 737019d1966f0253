// The Apps family's request helper: the platform's request rule (credentials mode, correlation id)
// with the Apps endpoints' own error, which keeps the server's error body for callers that read its
// code (a republish required, a confirmation with its row count, a busy automation).
import { ApiRequestError, UNKNOWN_API_ERROR, readJsonBody, requestApiJson, type ApiRequestOptions } from '../../platform/api';
import { fieldsOf, isRecordFields, isText } from '../../platform/records';

/** A non-success answer of an Apps endpoint. */
export class AppsRequestError extends Error {
  override readonly name = 'AppsRequestError';
  readonly status: number;
  /** The error answer's "response" member when present, else the answer itself; absent when not a JSON object. */
  readonly body: Readonly<Record<string, unknown>> | undefined;

  constructor(status: number, body?: Readonly<Record<string, unknown>>) {
    const message = body !== undefined && isText(body.message) && body.message !== '' ? body.message : `apps request failed: ${String(status)}`;
    super(message);
    this.status = status;
    this.body = body;
  }

  /** The body's code, when it has one. */
  get code(): string | undefined {
    const code = this.body?.code;
    return isText(code) && code !== '' ? code : undefined;
  }
}

/** The error body of a failed answer: its "response" member when that is an object, else the object itself. */
export function readAppsErrorBody(value: unknown): Record<string, unknown> | undefined {
  if (!isRecordFields(value)) return undefined;
  const { response } = fieldsOf(value);
  return isRecordFields(response) ? response : value;
}

async function appsRequestError(answer: Response | null): Promise<Error> {
  if (answer === null) return new ApiRequestError(UNKNOWN_API_ERROR);
  let value: unknown = null;
  try {
    value = await readJsonBody(answer);
  } catch {
    value = null;
  }
  return new AppsRequestError(answer.status, readAppsErrorBody(value));
}

/**
 * Sends a request to an Apps endpoint and answers its JSON body (null for an empty one). A
 * non-success answer raises `AppsRequestError`; a request that gets no answer, the platform's
 * `ApiRequestError`.
 */
export function fetchAppsJson(url: string, options: Omit<ApiRequestOptions, 'readError'> = {}): Promise<unknown> {
  return requestApiJson(url, { ...options, readError: appsRequestError, parse: (value) => value });
}
