// The binary event-stream framing of the speech service: every WebSocket message, both ways, is one
// frame of a total length, a headers length, a prelude checksum, the headers, the payload and a
// checksum of everything before it. Integers are big-endian; the checksums are zlib's CRC-32.

const CRC_TABLE = (() => {
  const table = new Uint32Array(256);
  for (let n = 0; n < 256; n += 1) {
    let c = n;
    for (let k = 0; k < 8; k += 1) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    table[n] = c >>> 0;
  }
  return table;
})();

/** CRC-32 as zlib and PNG compute it (reflected IEEE polynomial, all-ones start and final inversion). */
export function crc32(bytes: Uint8Array, start = 0, end = bytes.length): number {
  let crc = 0xffffffff;
  for (let index = start; index < end; index += 1) crc = (CRC_TABLE[(crc ^ (bytes[index] ?? 0)) & 0xff] ?? 0) ^ (crc >>> 8);
  return (crc ^ 0xffffffff) >>> 0;
}

export type HeaderValue =
  | { type: 'boolean'; value: boolean }
  | { type: 'byte' | 'short' | 'integer'; value: number }
  | { type: 'long' | 'timestamp'; value: bigint }
  | { type: 'bytes'; value: Uint8Array }
  | { type: 'string'; value: string }
  | { type: 'uuid'; value: string };

export type Headers = Record<string, HeaderValue>;

const PRELUDE_LENGTH = 12;
const MINIMUM_LENGTH = 16;
const encoder = new TextEncoder();
const decoder = new TextDecoder();

/** The headers of an audio event, in the order the service expects. */
const AUDIO_EVENT_HEADERS = encodeTextHeaders([
  [':message-type', 'event'],
  [':event-type', 'AudioEvent'],
  [':content-type', 'application/octet-stream'],
]);

/** Headers whose values are all texts, in the given order. */
export function encodeTextHeaders(entries: readonly (readonly [string, string])[]): Uint8Array {
  const parts: number[] = [];
  for (const [name, value] of entries) {
    const nameBytes = encoder.encode(name);
    const valueBytes = encoder.encode(value);
    parts.push(nameBytes.length, ...nameBytes, 7, valueBytes.length >> 8, valueBytes.length & 0xff, ...valueBytes);
  }
  return Uint8Array.from(parts);
}

/** One message of the given headers (already encoded) and payload, with its length fields and checksums. */
export function encodeMessage(headers: Uint8Array, payload: Uint8Array): Uint8Array {
  const total = PRELUDE_LENGTH + headers.length + payload.length + 4;
  const bytes = new Uint8Array(total);
  const view = new DataView(bytes.buffer);
  view.setUint32(0, total);
  view.setUint32(4, headers.length);
  view.setUint32(8, crc32(bytes, 0, 8));
  bytes.set(headers, PRELUDE_LENGTH);
  bytes.set(payload, PRELUDE_LENGTH + headers.length);
  view.setUint32(total - 4, crc32(bytes, 0, total - 4));
  return bytes;
}

/** An audio event carrying the samples as signed 16-bit little-endian PCM; no samples is the end of the audio. */
export function encodeAudioEvent(samples: Int16Array): Uint8Array {
  const payload = new Uint8Array(samples.length * 2);
  const view = new DataView(payload.buffer);
  for (let index = 0; index < samples.length; index += 1) view.setInt16(index * 2, samples[index] ?? 0, true);
  return encodeMessage(AUDIO_EVENT_HEADERS, payload);
}

export class EventStreamError extends Error {
  override readonly name = 'EventStreamError';
}

function readHeaders(bytes: Uint8Array, start: number, end: number): Headers {
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const headers: Headers = {};
  let at = start;
  const need = (count: number) => {
    if (at + count > end) throw new EventStreamError('Truncated event-stream header');
  };
  while (at < end) {
    need(1);
    const nameLength = bytes[at] ?? 0;
    at += 1;
    need(nameLength + 1);
    const name = decoder.decode(bytes.subarray(at, at + nameLength));
    at += nameLength;
    const type = bytes[at] ?? 0;
    at += 1;
    let value: HeaderValue;
    switch (type) {
      case 0:
      case 1:
        value = { type: 'boolean', value: type === 0 };
        break;
      case 2:
        need(1);
        value = { type: 'byte', value: view.getInt8(at) };
        at += 1;
        break;
      case 3:
        need(2);
        value = { type: 'short', value: view.getInt16(at) };
        at += 2;
        break;
      case 4:
        need(4);
        value = { type: 'integer', value: view.getInt32(at) };
        at += 4;
        break;
      case 5:
      case 8:
        need(8);
        value = { type: type === 5 ? 'long' : 'timestamp', value: view.getBigInt64(at) };
        at += 8;
        break;
      case 6:
      case 7: {
        need(2);
        const length = view.getUint16(at);
        at += 2;
        need(length);
        const slice = bytes.slice(at, at + length);
        value = type === 6 ? { type: 'bytes', value: slice } : { type: 'string', value: decoder.decode(slice) };
        at += length;
        break;
      }
      case 9: {
        need(16);
        const hex = Array.from(bytes.subarray(at, at + 16), (byte) => byte.toString(16).padStart(2, '0')).join('');
        value = { type: 'uuid', value: `${hex.slice(0, 8)}-${hex.slice(8, 12)}-${hex.slice(12, 16)}-${hex.slice(16, 20)}-${hex.slice(20)}` };
        at += 16;
        break;
      }
      default:
        throw new EventStreamError(`Unknown event-stream header type ${String(type)}`);
    }
    headers[name] = value;
  }
  return headers;
}

/** The headers and payload of one received message, after its lengths and checksums were checked. */
export function decodeMessage(bytes: Uint8Array): { headers: Headers; payload: Uint8Array } {
  if (bytes.length < MINIMUM_LENGTH) throw new EventStreamError('Event-stream message too short');
  const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
  const total = view.getUint32(0);
  const headersLength = view.getUint32(4);
  if (total !== bytes.length) throw new EventStreamError('Event-stream message length mismatch');
  if (view.getUint32(8) !== crc32(bytes, 0, 8)) throw new EventStreamError('Event-stream prelude checksum mismatch');
  if (view.getUint32(total - 4) !== crc32(bytes, 0, total - 4)) throw new EventStreamError('Event-stream message checksum mismatch');
  if (PRELUDE_LENGTH + headersLength > total - 4) throw new EventStreamError('Event-stream headers length out of range');
  const headers = readHeaders(bytes, PRELUDE_LENGTH, PRELUDE_LENGTH + headersLength);
  return { headers, payload: bytes.subarray(PRELUDE_LENGTH + headersLength, total - 4) };
}

/** The fields of a JSON object, none for anything else (kept here so the framing stands alone). */
function fieldsOf(value: unknown): Record<string, unknown> {
  return value !== null && typeof value === 'object' && !Array.isArray(value) ? (value as Record<string, unknown>) : {};
}

export class TranscribeStreamingError extends Error {
  override readonly name = 'TranscribeStreamingError';
}

export interface TranscriptPiece {
  text: string;
  languageCode?: string;
}


/**
 * The final text of one received message, or null when it carries none. Partial results are
 * skipped and only the first final result with a non-empty text counts. Throws on a malformed
 * message and on the service's exception message.
 */
export function decodeTranscriptMessage(bytes: Uint8Array): TranscriptPiece | null {
  const { headers, payload } = decodeMessage(bytes);
  const messageType = headers[':message-type'];
  if (messageType?.type === 'string' && messageType.value === 'exception') {
    throw new TranscribeStreamingError(`Transcribe streaming error: ${decoder.decode(payload)}`);
  }
  let body: unknown;
  try {
    body = JSON.parse(decoder.decode(payload));
  } catch {
    throw new EventStreamError('Event-stream payload is not JSON');
  }
  const transcript = (body as { Transcript?: { Results?: unknown } } | null)?.Transcript;
  const results: unknown[] = Array.isArray(transcript?.Results) ? transcript.Results : [];
  for (const result of results) {
    const { IsPartial, Alternatives, LanguageCode } = fieldsOf(result);
    if (IsPartial === true) continue;
    const first: unknown = Array.isArray(Alternatives) ? Alternatives[0] : undefined;
    const { Transcript: text } = fieldsOf(first);
    if (typeof text !== 'string' || text.trim() === '') continue;
    const piece: TranscriptPiece = { text: text.trim() };
    if (typeof LanguageCode === 'string') piece.languageCode = LanguageCode;
    return piece;
  }
  return null;
}
