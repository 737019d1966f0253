// The one rule of the platform's request functions: a URL from `apiRoute`, the credentials mode of
// `apiCredentialsMode`, a correlation id on every request, and every failure raised as an
// `ApiRequestError`, or as the area's own error class for the error answers of its endpoints.
import { ApiRequestError, UNKNOWN_API_ERROR, readApiErrorInfo, readJsonBody } from './apiErrors';
import { apiCredentialsMode } from './apiRoute';
import { withCorrelationId } from './correlation';

/**
 * An area's error for an answer outside 2xx, or for no answer at all (null, with the fetch's own
 * failure as `cause`).
 */
export type ReadApiError = (answer: Response | null, cause?: unknown) => Error | Promise<Error>;

/** The plain error of a failed request, naming what was asked and the status (or that no answer came). */
export function requestFailed(label: string): ReadApiError {
  return (answer) => new Error(`${label} request failed: ${answer === null ? 'no answer' : String(answer.status)}`);
}

export interface ApiRequestOptions {
  method?: string;
  /** Sent as JSON with "Content-Type: application/json" when present. */
  json?: unknown;
  /** Sent as it is (a form of files) when there is no `json`. */
  body?: BodyInit;
  headers?: HeadersInit;
  /** Leaves out the correlation id, for the endpoints whose requests carry none. */
  uncorrelated?: boolean;
  signal?: AbortSignal;
  /** The browser cache's part (for example "no-store" for an answer that must be current). */
  cache?: RequestCache;
  /** In place of the API's credentials mode, for a request that goes to the page's own origin only. */
  credentials?: RequestCredentials;
  /** The referrer the request may carry ("no-referrer" for an address that holds a secret). */
  referrerPolicy?: ReferrerPolicy;
  /** The request outlives the page (a last word sent while the page closes). */
  keepalive?: boolean;
  /**
   * The error of an answer outside 2xx, and of a request that got no answer (null: the network
   * failed), for an area whose failures have a class of their own; by default an `ApiRequestError`
   * with the `ApiErrorInfo` of the body (UNKNOWN without an answer). A 2xx answer that cannot be
   * read fails with `ApiRequestError` all the same.
   */
  readError?: ReadApiError;
  /** Sends in place of the page's fetch (a test's stand-in). */
  fetch?: (input: string, init: RequestInit) => Promise<Response>;
}

export interface ApiJsonRequestOptions<T> extends ApiRequestOptions {
  /**
   * The shape check of the answer: returns the typed value or throws. It gets null for an answer
   * without a body (204), so a function that expects nothing can accept that.
   */
  parse: (value: unknown) => T;
}

/**
 * The fetch options of a request under the API base: the method (GET unless given), the headers
 * with a correlation id (unless `uncorrelated`), the credentials mode (the API's unless given), the
 * JSON body with its content type (or the body as it is), and the cache mode, referrer policy and
 * keep-alive when given.
 */
export function apiRequestInit(
  options: Pick<ApiRequestOptions, 'method' | 'json' | 'body' | 'headers' | 'uncorrelated' | 'signal' | 'cache' | 'credentials' | 'referrerPolicy' | 'keepalive'>,
): RequestInit {
  const headers = options.uncorrelated === true ? new Headers(options.headers) : withCorrelationId(options.headers);
  const init: RequestInit = { method: options.method ?? 'GET', headers, credentials: options.credentials ?? apiCredentialsMode() };
  if (options.json !== undefined) {
    headers.set('Content-Type', 'application/json');
    init.body = JSON.stringify(options.json);
  } else if (options.body !== undefined) {
    init.body = options.body;
  }
  if (options.signal) init.signal = options.signal;
  if (options.cache) init.cache = options.cache;
  if (options.referrerPolicy) init.referrerPolicy = options.referrerPolicy;
  if (options.keepalive === true) init.keepalive = true;
  return init;
}

/**
 * Sends a request and answers its 2xx answer unread, for a caller that reads the body itself (a
 * body that is not JSON, a status it tells apart).
 */
export async function requestApiAnswer(url: string, options: ApiRequestOptions = {}): Promise<Response> {
  const init = apiRequestInit(options);
  let answer: Response;
  try {
    // The page's fetch is read at call time, so the desktop session's wrapped fetch is the one used.
    answer = await (options.fetch ?? fetch)(url, init);
  } catch (error) {
    // An abort stays an abort, so that callers can tell a superseded request from a failure.
    if (options.signal?.aborted) throw error;
    throw options.readError ? await options.readError(null, error) : new ApiRequestError(UNKNOWN_API_ERROR);
  }
  if (answer.status < 200 || answer.status > 299) {
    throw options.readError ? await options.readError(answer) : new ApiRequestError(await readApiErrorInfo(answer));
  }
  return answer;
}

/** Sends a request whose answer carries nothing the caller reads. */
export async function requestApi(url: string, options: ApiRequestOptions = {}): Promise<void> {
  await requestApiAnswer(url, options);
}

/** Sends a request and answers its JSON body after the shape check. */
export async function requestApiJson<T>(url: string, options: ApiJsonRequestOptions<T>): Promise<T> {
  const answer = await requestApiAnswer(url, options);
  let value: unknown = null;
  if (answer.status !== 204) {
    try {
      value = await readJsonBody(answer);
    } catch (error) {
      if (options.signal?.aborted) throw error;
      throw new ApiRequestError(UNKNOWN_API_ERROR);
    }
  }
  try {
    return options.parse(value);
  } catch {
    throw new ApiRequestError(UNKNOWN_API_ERROR);
  }
}

/**
 * Sends a request whose answer may carry a JSON body the caller reads when it is there: a body that
 * is empty or not JSON reaches the shape check as null, since the request itself succeeded.
 */
export async function requestApiOptionalJson<T>(url: string, options: ApiJsonRequestOptions<T>): Promise<T> {
  const answer = await requestApiAnswer(url, options);
  let value: unknown = null;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (options.signal?.aborted) throw error;
  }
  try {
    return options.parse(value);
  } catch {
    throw new ApiRequestError(UNKNOWN_API_ERROR);
  }
}
