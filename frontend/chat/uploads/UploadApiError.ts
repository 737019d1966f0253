// The one error class of the uploads client, and the reading of a failing answer into it.
import { CORRELATION_HEADER } from '../../platform/api';
import { UPLOAD_FAILURE_CODES, isFields, type UploadFailure } from './uploadRecords';
import { UPLOAD_FAILED_TEXT } from './uploadTexts';

export class UploadApiError extends Error {
  override readonly name = 'UploadApiError';
  /** The HTTP status, 0 when no answer arrived. */
  readonly status: number;
  readonly failure: UploadFailure;

  constructor(status: number, failure: UploadFailure) {
    super(failure.message);
    this.status = status;
    this.failure = failure;
  }
}

export function isUploadApiError(value: unknown): value is UploadApiError {
  return value instanceof UploadApiError;
}

/** An `UploadApiError` made by the client itself (status 0 unless given). */
export function uploadError(code: string, message: string, options: { status?: number; retryable?: boolean; correlationId?: string } = {}): UploadApiError {
  return new UploadApiError(options.status ?? 0, {
    code,
    message,
    retryable: options.retryable ?? false,
    correlationId: options.correlationId ?? '',
  });
}

async function readJsonOrNothing(answer: Response): Promise<unknown> {
  try {
    return JSON.parse(await answer.text()) as unknown;
  } catch {
    return undefined;
  }
}

function isKnownCode(value: unknown): value is string {
  return typeof value === 'string' && (UPLOAD_FAILURE_CODES as readonly string[]).includes(value);
}

function messageOf(value: unknown): string {
  if (Array.isArray(value)) return value.map(String).join(' ');
  if (typeof value === 'string' && value.trim() !== '') return value;
  return UPLOAD_FAILED_TEXT;
}

function codeFor(status: number): string {
  if (status === 404) return 'not_found';
  if (status === 413) return 'file_too_large';
  return 'storage_unavailable';
}

/**
 * The error of a failing answer. The failure fields may sit in an `error` object or at the top of
 * the body; what is missing is filled from the status and the request.
 */
export async function readUploadError(answer: Response, requestCorrelationId: string): Promise<UploadApiError> {
  const body = await readJsonOrNothing(answer);
  const fields = isFields(body) ? (isFields(body.error) ? body.error : body) : {};
  const retryable =
    typeof fields.retryable === 'boolean' ? fields.retryable : answer.status >= 500 || answer.status === 408 || answer.status === 429;
  const correlationId =
    typeof fields.correlationId === 'string' && fields.correlationId !== ''
      ? fields.correlationId
      : answer.headers.get(CORRELATION_HEADER) || requestCorrelationId;
  return new UploadApiError(answer.status, {
    code: isKnownCode(fields.code) ? fields.code : codeFor(answer.status),
    message: messageOf(fields.message),
    retryable,
    correlationId,
  });
}
