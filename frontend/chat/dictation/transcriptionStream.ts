// The audio's way to the speech service: one WebSocket per dictation, 100 ms frames of 16 kHz PCM
// as audio events, the final texts of the service's answers collected, and at the end the
// end-of-audio event and a bounded wait for the service to close.
import { decodeTranscriptMessage, encodeAudioEvent } from './eventStreamFraming';

export const FRAME_SAMPLES = 1_600;
export const STREAM_CLOSE_WAIT_MS = 10_000;

export class DictationStreamError extends Error {
  override readonly name = 'DictationStreamError';
}

export interface TranscriptionResult {
  transcript: string;
  languageCode?: string;
}

export interface TranscriptionStream {
  sendAudio: (samples: Int16Array) => Promise<void>;
  /** Sends what is left and the end of the audio, waits for the close (at most 10 s) and answers the texts. */
  stop: () => Promise<TranscriptionResult>;
  abort: () => void;
}

export type WebSocketFactory = (url: string) => WebSocket;

const defaultSocket: WebSocketFactory = (url) => new WebSocket(url);

/** Whether a speech address may carry the microphone's audio: "wss:", or "ws:" only to this machine. */
export function isSafeSpeechAddress(address: string): boolean {
  let url: URL;
  try {
    url = new URL(address);
  } catch {
    return false;
  }
  if (url.protocol === 'wss:') return true;
  if (url.protocol !== 'ws:') return false;
  const host = url.hostname.toLowerCase();
  return host === 'localhost' || host === '[::1]' || /^127(\.\d{1,3}){3}$/.test(host);
}

/** The bytes of a binary message (a buffer, as the socket is set to deliver, or a view of one); null for text. */
function binaryOf(data: unknown): Uint8Array | null {
  if (ArrayBuffer.isView(data)) return new Uint8Array(data.buffer, data.byteOffset, data.byteLength);
  if (Object.prototype.toString.call(data) === '[object ArrayBuffer]') return new Uint8Array(data as ArrayBuffer);
  return null;
}

export function openTranscriptionStream(url: string, createSocket: WebSocketFactory = defaultSocket): TranscriptionStream {
  const socket = createSocket(url);
  socket.binaryType = 'arraybuffer';
  const texts: string[] = [];
  let languageCode: string | undefined;
  let streamError: Error | null = null;
  let frame = new Int16Array(FRAME_SAMPLES);
  let filled = 0;

  const opened = new Promise<void>((resolve, reject) => {
    socket.addEventListener('open', () => resolve(), { once: true });
    socket.addEventListener('error', () => reject(new DictationStreamError('Could not open the dictation audio stream')), { once: true });
  });
  // A failed opening shows when the stream stops, not before.
  opened.catch(() => undefined);
  const closed = new Promise<void>((resolve) => socket.addEventListener('close', () => resolve(), { once: true }));

  socket.addEventListener('message', (event: MessageEvent) => {
    const bytes = binaryOf(event.data);
    if (bytes === null) return;
    try {
      const piece = decodeTranscriptMessage(bytes);
      if (piece === null) return;
      texts.push(piece.text);
      if (piece.languageCode !== undefined) languageCode = piece.languageCode;
    } catch (error) {
      streamError = error instanceof Error ? error : new DictationStreamError(String(error));
    }
  });

  const send = (samples: Int16Array) => {
    if (socket.readyState === WebSocket.OPEN) socket.send(encodeAudioEvent(samples));
  };

  return {
    async sendAudio(samples) {
      try {
        await opened;
      } catch {
        return;
      }
      let offset = 0;
      while (offset < samples.length) {
        const count = Math.min(FRAME_SAMPLES - filled, samples.length - offset);
        frame.set(samples.subarray(offset, offset + count), filled);
        filled += count;
        offset += count;
        if (filled === FRAME_SAMPLES) {
          send(frame);
          frame = new Int16Array(FRAME_SAMPLES);
          filled = 0;
        }
      }
    },
    async stop() {
      await opened;
      if (filled > 0) send(frame.subarray(0, filled));
      filled = 0;
      send(new Int16Array(0));
      if (socket.readyState !== WebSocket.CLOSED) {
        let timer: ReturnType<typeof setTimeout> | undefined;
        const waited = new Promise<void>((resolve) => {
          timer = setTimeout(resolve, STREAM_CLOSE_WAIT_MS);
        });
        await Promise.race([closed, waited]);
        clearTimeout(timer);
        if (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING) socket.close();
      }
      if (streamError) throw streamError;
      const result: TranscriptionResult = { transcript: texts.join(' ').trim() };
      if (languageCode !== undefined) result.languageCode = languageCode;
      return result;
    },
    abort() {
      if (socket.readyState === WebSocket.OPEN || socket.readyState === WebSocket.CONNECTING) socket.close();
    },
  };
}
