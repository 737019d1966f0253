// Dictation: whether it is offered, the server's dictation sessions with their grants, completions
// and cancels, and the speech service's socket. The socket is transport-free here: msw's WebSocket
// handlers in unit tests and a real upgrade on the HTTP server both hand their connections to
// `acceptSpeech`, which reads the audio events with the client's own framing, counts frames and
// answers as a test scripts it.
import { decodeMessage, encodeMessage, encodeTextHeaders } from '../../chat/dictation/eventStreamFraming';
import { json, type FakeServer, type FakeServerArea } from './fakeServerKit';

export interface FakeDictationSession {
  sessionId: string;
  userId: string;
  uiLocale: string | null;
  state: 'open' | 'completed' | 'cancelled';
  completion: { transcript: string; audioMs: number; languageCode?: string } | null;
  cancelAudioMs: number | null;
  /** Audio events with samples that the speech socket received. */
  framesReceived: number;
  /** Samples in every frame received, in order. */
  frameSamples: number[];
  /** When each frame came (ms since the epoch). */
  frameTimes: number[];
  endOfAudioReceived: boolean;
  /** Messages the socket could not read (bad checksum, wrong headers). */
  invalidMessages: number;
}

/** What the speech socket answers once the audio ends. */
export interface FakeSpeechScript {
  /** Each entry is one message: partial results first, then a final one with this text. */
  finals: string[];
  languageCode: string;
  /** Instead of the results: the service's exception message, or a message of 15 bytes. */
  fault: 'exception' | 'malformed' | null;
  /** Keep the socket open after the results (the client then waits out its close). */
  neverClose: boolean;
}

export interface SpeechConnection {
  send: (bytes: Uint8Array) => void;
  close: () => void;
}

export const SPEECH_PATH_PREFIX = '/dictation-speech/';

const textEncoder = new TextEncoder();

function eventMessage(body: unknown): Uint8Array {
  const headers = encodeTextHeaders([
    [':message-type', 'event'],
    [':event-type', 'TranscriptEvent'],
    [':content-type', 'application/json'],
  ]);
  return encodeMessage(headers, textEncoder.encode(JSON.stringify(body)));
}

function transcriptMessage(text: string, isPartial: boolean, languageCode: string): Uint8Array {
  return eventMessage({ Transcript: { Results: [{ IsPartial: isPartial, Alternatives: [{ Transcript: text }], LanguageCode: languageCode }] } });
}

function exceptionMessage(text: string): Uint8Array {
  const headers = encodeTextHeaders([
    [':message-type', 'exception'],
    [':exception-type', 'BadRequestException'],
  ]);
  return encodeMessage(headers, textEncoder.encode(text));
}

/** A transcript cleaned as the server does: the first letter capitalised and a closing full stop. */
export function cleanTranscript(transcript: string): string {
  const trimmed = transcript.trim();
  if (trimmed === '') return '';
  const capitalised = trimmed.charAt(0).toUpperCase() + trimmed.slice(1);
  return /[.!?]$/.test(capitalised) ? capitalised : `${capitalised}.`;
}

export class FakeDictation implements FakeServerArea {
  enabled = false;
  maxDurationMs = 120_000;
  /** Where grants send the audio; the session id is appended. The HTTP server points it at itself. */
  speechBaseUrl = `ws://127.0.0.1${SPEECH_PATH_PREFIX}`;
  /** How the completion answers: the cleaned text, or an empty body (the client inserts its transcript). */
  completionAnswer: 'cleaned' | 'empty' = 'cleaned';
  /** The status the next session creation fails with, if any. */
  refuseNextSession: number | null = null;
  speechScript: FakeSpeechScript = { finals: ['hello world'], languageCode: 'en-US', fault: null, neverClose: false };
  readonly sessions = new Map<string, FakeDictationSession>();
  private nextNumber = 1;
  private speechServed = false;

  /**
   * Points grants at the speech socket of a real server ("ws://host:port" or "wss://host:port").
   * The first server that takes the sockets keeps them: a test world with two servers on one fake
   * server sends all audio to the first.
   */
  serveSpeechFrom(socketOrigin: string): void {
    if (this.speechServed) return;
    this.speechServed = true;
    this.speechBaseUrl = `${socketOrigin}${SPEECH_PATH_PREFIX}`;
  }

  session(sessionId: string): FakeDictationSession | undefined {
    return this.sessions.get(sessionId);
  }

  /** The last session made. */
  lastSession(): FakeDictationSession | undefined {
    return [...this.sessions.values()].at(-1);
  }

  install(server: FakeServer): void {
    server.route('GET', '/dictation/config', () => json({ enabled: this.enabled, maxDurationMs: this.maxDurationMs, languageOptions: [] }));
    server.route('POST', '/dictation/sessions', ({ session, url }) => {
      if (!session) return json({ message: 'Sign in first' }, { status: 401 });
      if (this.refuseNextSession !== null) {
        const status = this.refuseNextSession;
        this.refuseNextSession = null;
        return json({ message: 'Dictation is unavailable' }, { status });
      }
      const sessionId = `dictation-${String(this.nextNumber++)}`;
      this.sessions.set(sessionId, {
        sessionId,
        userId: session.userId,
        uiLocale: url.searchParams.get('uiLocale'),
        state: 'open',
        completion: null,
        cancelAudioMs: null,
        framesReceived: 0,
        frameSamples: [],
        frameTimes: [],
        endOfAudioReceived: false,
        invalidMessages: 0,
      });
      return json({ sessionId, url: `${this.speechBaseUrl}${sessionId}`, maxDurationMs: this.maxDurationMs }, { status: 201 });
    });
    server.route('POST', '/dictation/sessions/:sessionId/complete', ({ session, params, body }) => {
      const record = this.sessions.get(params.sessionId ?? '');
      if (!session || !record || record.userId !== session.userId) return json({ message: 'Not found' }, { status: 404 });
      const { transcript, audioMs, languageCode } = JSON.parse(body || '{}') as { transcript?: unknown; audioMs?: unknown; languageCode?: unknown };
      if (typeof transcript !== 'string' || typeof audioMs !== 'number') return json({ message: 'transcript and audioMs are required' }, { status: 400 });
      record.state = 'completed';
      record.completion = { transcript, audioMs, ...(typeof languageCode === 'string' ? { languageCode } : {}) };
      if (this.completionAnswer === 'empty') return new Response(null, { status: 200 });
      const text = cleanTranscript(transcript);
      return json({ text, rawTranscript: transcript, cleaned: text !== transcript });
    });
    server.route('POST', '/dictation/sessions/:sessionId/cancel', ({ session, params, body }) => {
      const record = this.sessions.get(params.sessionId ?? '');
      if (!session || !record || record.userId !== session.userId) return json({ message: 'Not found' }, { status: 404 });
      const { audioMs } = JSON.parse(body || '{}') as { audioMs?: unknown };
      record.state = 'cancelled';
      record.cancelAudioMs = typeof audioMs === 'number' ? audioMs : null;
      return new Response(null, { status: 204 });
    });
  }

  /**
   * Takes a speech socket opened on `path` (".../dictation-speech/<sessionId>"); answers the handler
   * of its messages, or null for an unknown session (the caller closes the socket).
   */
  acceptSpeech(path: string, connection: SpeechConnection): ((bytes: Uint8Array) => void) | null {
    const sessionId = path.slice(path.lastIndexOf('/') + 1);
    const record = this.sessions.get(sessionId);
    if (!record || record.state !== 'open') return null;
    return (bytes) => {
      let payloadLength: number;
      try {
        const { headers, payload } = decodeMessage(bytes);
        const eventType = headers[':event-type'];
        if (eventType?.type !== 'string' || eventType.value !== 'AudioEvent') throw new Error('not an audio event');
        payloadLength = payload.length;
      } catch {
        record.invalidMessages += 1;
        return;
      }
      if (payloadLength > 0) {
        record.framesReceived += 1;
        record.frameSamples.push(payloadLength / 2);
        record.frameTimes.push(Date.now());
        return;
      }
      record.endOfAudioReceived = true;
      this.answerEnd(connection);
    };
  }

  private answerEnd(connection: SpeechConnection): void {
    const script = this.speechScript;
    if (script.fault === 'exception') connection.send(exceptionMessage('The audio stream could not be read.'));
    else if (script.fault === 'malformed') connection.send(new Uint8Array(15));
    else {
      for (const text of script.finals) {
        const words = text.split(' ');
        connection.send(transcriptMessage(words[0] ?? '', true, script.languageCode));
        connection.send(transcriptMessage(text, false, script.languageCode));
      }
    }
    if (!script.neverClose) connection.close();
  }
}
