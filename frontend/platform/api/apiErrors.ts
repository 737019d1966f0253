// The platform's error model: the server's error body reduced to an `ApiErrorInfo`, and the one
// error class that the platform's request helpers raise. The server's own `message` is never kept.
import { isRecordFields } from '../records/recordReaders';

export const API_ERROR_PARAM_KEYS = ['max', 'min', 'field', 'grants', 'permission', 'requiredLevel', 'projects'] as const;
export type ApiErrorParamKey = (typeof API_ERROR_PARAM_KEYS)[number];
export type ApiErrorParams = Partial<Record<ApiErrorParamKey, string | number>>;

export interface ApiErrorInfo {
  /** Never empty; "UNKNOWN" when nothing better is known. */
  code: string;
  /** Only the known parameter keys with a text or number value; absent when none survives. */
  params?: ApiErrorParams;
}

export const UNKNOWN_API_ERROR: ApiErrorInfo = Object.freeze({ code: 'UNKNOWN' });

export function isApiErrorParamKey(key: string): key is ApiErrorParamKey {
  return (API_ERROR_PARAM_KEYS as readonly string[]).includes(key);
}


/**
 * Reduces any value (a server error body, an authentication client's error) to an `ApiErrorInfo`:
 * its non-empty `code` and the known parameters whose values are texts or numbers.
 */
export function normalizeApiError(value: unknown): ApiErrorInfo {
  if (!isRecordFields(value)) return UNKNOWN_API_ERROR;
  const code = value.code;
  if (typeof code !== 'string' || code === '') return UNKNOWN_API_ERROR;
  const params = value.params;
  if (!isRecordFields(params)) return { code };
  const kept: ApiErrorParams = {};
  let any = false;
  for (const [key, parameter] of Object.entries(params)) {
    if (isApiErrorParamKey(key) && (typeof parameter === 'string' || typeof parameter === 'number')) {
      kept[key] = parameter;
      any = true;
    }
  }
  return any ? { code, params: kept } : { code };
}

/**
 * The parsed JSON body, or null when the body is empty or white space; rejects when it is not JSON.
 * `reviver` is JSON.parse's (an area whose answers hold dates, say).
 */
export async function readJsonBody(answer: Pick<Response, 'text'>, reviver?: (key: string, value: unknown) => unknown): Promise<unknown> {
  const text = await answer.text();
  if (text.trim() === '') return null;
  return JSON.parse(text, reviver) as unknown;
}

/** The `ApiErrorInfo` of a failed answer; UNKNOWN when its body cannot be read. Never rejects. */
export async function readApiErrorInfo(answer: Pick<Response, 'text'>): Promise<ApiErrorInfo> {
  try {
    return normalizeApiError(await readJsonBody(answer));
  } catch {
    return UNKNOWN_API_ERROR;
  }
}

/** What the platform's request helpers throw; the message is the code. */
export class ApiRequestError extends Error {
  override readonly name = 'ApiRequestError';
  readonly info: ApiErrorInfo;

  constructor(info: ApiErrorInfo) {
    super(info.code);
    this.info = info;
  }
}

/** The caller's own code in place of UNKNOWN; any other info unchanged. */
export function withFallbackErrorCode(info: ApiErrorInfo, code: string): ApiErrorInfo {
  return info.code === UNKNOWN_API_ERROR.code ? { code } : info;
}

/** The `ApiErrorInfo` of any caught failure: an `ApiRequestError`'s info, else the fallback. */
export function apiErrorInfoOf(error: unknown, fallback: ApiErrorInfo = UNKNOWN_API_ERROR): ApiErrorInfo {
  return error instanceof ApiRequestError ? error.info : fallback;
}
