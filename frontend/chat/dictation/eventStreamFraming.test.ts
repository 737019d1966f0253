// @vitest-environment node
import { crc32 as zlibCrc32 } from 'node:zlib';
import { describe, expect, it } from 'vitest';
import { crc32, decodeMessage, decodeTranscriptMessage, encodeAudioEvent, encodeMessage, encodeTextHeaders } from './eventStreamFraming';

const encoder = new TextEncoder();

function transcriptEvent(results: unknown[]): Uint8Array {
  const headers = encodeTextHeaders([[':message-type', 'event'], [':event-type', 'TranscriptEvent']]);
  return encodeMessage(headers, encoder.encode(JSON.stringify({ Transcript: { Results: results } })));
}

function result(text: string, isPartial: boolean, languageCode = 'en-US') {
  return { IsPartial: isPartial, Alternatives: [{ Transcript: text }], LanguageCode: languageCode };
}

describe('the framing of audio events', () => {
  it('matches the golden lengths and zlib checksums', () => {
    const frame = encodeAudioEvent(new Int16Array(1_600).map((_, index) => index - 800));
    const end = encodeAudioEvent(new Int16Array(0));
    const view = new DataView(frame.buffer);
    expect(frame.length).toBe(3_304);
    expect(end.length).toBe(104);
    expect(view.getUint32(0)).toBe(3_304);
    expect(view.getUint32(4)).toBe(88);
    expect(view.getUint32(8)).toBe(zlibCrc32(frame.subarray(0, 8)));
    expect(view.getUint32(3_300)).toBe(zlibCrc32(frame.subarray(0, 3_300)));
    // Samples are little-endian inside the big-endian frame.
    expect(new DataView(frame.buffer, 12 + 88).getInt16(0, true)).toBe(-800);
    const decoded = decodeMessage(frame);
    expect(decoded.headers[':message-type']).toEqual({ type: 'string', value: 'event' });
    expect(decoded.headers[':event-type']).toEqual({ type: 'string', value: 'AudioEvent' });
    expect(decoded.headers[':content-type']).toEqual({ type: 'string', value: 'application/octet-stream' });
    expect(decodeMessage(end).payload.length).toBe(0);
  });

  it('computes CRC-32 as zlib does', () => {
    for (const text of ['', 'a', '123456789', 'The quick brown fox jumps over the lazy dog']) {
      expect(crc32(encoder.encode(text))).toBe(zlibCrc32(text));
    }
  });

  it('reads every header value type', () => {
    const headers = Uint8Array.from([
      ...[1, 0x74, 0], // "t": true
      ...[1, 0x66, 1], // "f": false
      ...[1, 0x62, 2, 0xff], // "b": byte -1
      ...[1, 0x73, 3, 0xff, 0xfe], // "s": short -2
      ...[1, 0x69, 4, 0, 0, 1, 0], // "i": 256
      ...[1, 0x6c, 5, 0, 0, 0, 0, 0, 0, 0, 5], // "l": 5n
      ...[1, 0x79, 6, 0, 2, 9, 8], // "y": bytes [9, 8]
      ...[1, 0x78, 7, 0, 2, 0x6f, 0x6b], // "x": "ok"
      ...[1, 0x64, 8, 0, 0, 0, 0, 0, 0, 0x03, 0xe8], // "d": 1000n ms
      ...[1, 0x75, 9, ...Array.from({ length: 16 }, (_, index) => index)], // "u": uuid
    ]);
    const { headers: read } = decodeMessage(encodeMessage(headers, new Uint8Array(0)));
    expect(read).toEqual({
      t: { type: 'boolean', value: true },
      f: { type: 'boolean', value: false },
      b: { type: 'byte', value: -1 },
      s: { type: 'short', value: -2 },
      i: { type: 'integer', value: 256 },
      l: { type: 'long', value: 5n },
      y: { type: 'bytes', value: Uint8Array.from([9, 8]) },
      x: { type: 'string', value: 'ok' },
      d: { type: 'timestamp', value: 1000n },
      u: { type: 'uuid', value: '00010203-0405-0607-0809-0a0b0c0d0e0f' },
    });
    expect(() => decodeMessage(encodeMessage(Uint8Array.from([1, 0x7a, 10]), new Uint8Array(0)))).toThrow(/header type 10/);
  });

  it.each([
    { name: '15 bytes', bytes: () => new Uint8Array(15), error: /too short/ },
    {
      name: 'a wrong message checksum',
      bytes: () => {
        const message = transcriptEvent([result('hello', false)]);
        message[message.length - 1]! ^= 1;
        return message;
      },
      error: /message checksum/,
    },
    {
      name: 'a wrong prelude checksum',
      bytes: () => {
        const message = transcriptEvent([result('hello', false)]);
        message[8]! ^= 1;
        return message;
      },
      error: /prelude checksum/,
    },
    { name: 'a length that is not the received one', bytes: () => transcriptEvent([]).subarray(0, 40), error: /length mismatch/ },
  ])('refuses $name', ({ bytes, error }) => {
    expect(() => decodeTranscriptMessage(bytes())).toThrow(error);
  });

  it('turns an exception message into its error text', () => {
    const headers = encodeTextHeaders([[':message-type', 'exception'], [':exception-type', 'BadRequestException']]);
    expect(() => decodeTranscriptMessage(encodeMessage(headers, encoder.encode('Audio too fast')))).toThrow('Transcribe streaming error: Audio too fast');
  });
});

describe('the transcript of received messages', () => {
  it('skips partials and takes the first non-empty final of a message', () => {
    expect(decodeTranscriptMessage(transcriptEvent([result('hel', true), result('  ', false), result('hello', false, 'en-GB'), result('ignored', false)]))).toEqual({
      text: 'hello',
      languageCode: 'en-GB',
    });
    expect(decodeTranscriptMessage(transcriptEvent([result('hello wor', true)]))).toBeNull();
    expect(decodeTranscriptMessage(encodeMessage(new Uint8Array(0), encoder.encode('{}')))).toBeNull();
  });
});
