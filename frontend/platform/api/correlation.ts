// Correlation ids: every request carries its own "x-correlation-id", so a failure the user reports
// can be found in the server's logs.

export const CORRELATION_HEADER = 'x-correlation-id';

let lastId: string | undefined;

/** A random UUID, or where the platform has none, "corr-<time in base 36>-<8 random base-36 characters>". */
export function newCorrelationId(): string {
  const source = globalThis.crypto as Crypto | undefined;
  if (source && typeof source.randomUUID === 'function') return source.randomUUID();
  const random = Math.random().toString(36).slice(2, 10).padEnd(8, '0');
  return `corr-${Date.now().toString(36)}-${random}`;
}

/**
 * A new header set: the given headers plus a fresh correlation id unless they carry one. The id
 * sent is remembered as the last correlation id.
 */
export function withCorrelationId(headers?: HeadersInit): Headers {
  const result = new Headers(headers);
  if (!result.has(CORRELATION_HEADER)) result.set(CORRELATION_HEADER, newCorrelationId());
  const id = result.get(CORRELATION_HEADER);
  if (id) lastId = id;
  return result;
}

/** The id of the last request tagged by `withCorrelationId`, or undefined before the first. */
export function lastCorrelationId(): string | undefined {
  return lastId;
}
