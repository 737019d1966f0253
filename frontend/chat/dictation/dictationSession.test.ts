import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { getToasts, resetToastsForTesting } from '../../testing/pageWorld';
import type { DictationSessionGrant } from './dictationApi';
import { dictationFailureKind } from './dictationFailure';
import { DictationSession, type DictationEngine, type SpeechEvent } from './dictationSession';
import { decodeMessage, encodeMessage, encodeTextHeaders } from './eventStreamFraming';
import { createPcmResampler } from './pcmResampler';
import { isSafeSpeechAddress, openTranscriptionStream } from './transcriptionStream';

/** A WebSocket the test drives: it opens, answers and closes when told. */
class FakeSocket extends EventTarget {
  binaryType = 'blob';
  readyState: number = WebSocket.CONNECTING;
  readonly sent: Uint8Array[] = [];
  constructor(readonly url: string) {
    super();
  }
  send(bytes: Uint8Array) {
    this.sent.push(bytes);
  }
  close() {
    if (this.readyState === WebSocket.CLOSED) return;
    this.readyState = WebSocket.CLOSED;
    this.dispatchEvent(new Event('close'));
  }
  open() {
    this.readyState = WebSocket.OPEN;
    this.dispatchEvent(new Event('open'));
  }
  fail() {
    this.dispatchEvent(new Event('error'));
    this.close();
  }
  answer(bytes: Uint8Array) {
    this.dispatchEvent(new MessageEvent('message', { data: bytes.slice().buffer }));
  }
  /** Audio events with samples, and whether the end of the audio came. */
  frames(): { samples: number[]; ended: boolean } {
    const samples: number[] = [];
    let ended = false;
    for (const message of this.sent) {
      const { payload } = decodeMessage(message);
      if (payload.length === 0) ended = true;
      else samples.push(payload.length / 2);
    }
    return { samples, ended };
  }
}

function finalMessage(text: string): Uint8Array {
  const body = { Transcript: { Results: [{ IsPartial: true, Alternatives: [{ Transcript: 'x' }] }, { IsPartial: false, Alternatives: [{ Transcript: text }], LanguageCode: 'en-US' }] } };
  return encodeMessage(encodeTextHeaders([[':message-type', 'event']]), new TextEncoder().encode(JSON.stringify(body)));
}

function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (error: unknown) => void;
  const promise = new Promise<T>((yes, no) => {
    resolve = yes;
    reject = no;
  });
  return { promise, resolve, reject };
}

interface WorldOptions {
  grant?: Partial<DictationSessionGrant>;
  completion?: (transcript: string) => string;
  microphone?: () => Promise<void>;
  manualGrant?: boolean;
}

function makeWorld(options: WorldOptions = {}) {
  const sockets: FakeSocket[] = [];
  const grantAnswer = deferred<DictationSessionGrant>();
  const grant: DictationSessionGrant = { sessionId: 'dictation-1', url: 'wss://speech.example/stream', maxDurationMs: 120_000, ...options.grant };
  if (!options.manualGrant) grantAnswer.resolve(grant);
  const recorder = { stop: vi.fn(), deliver: (() => undefined) as (block: Float32Array) => void };
  const completions: { transcript: string; audioMs: number; languageCode?: string }[] = [];
  const cancels: number[] = [];
  let finalizing = 0;
  const engine: DictationEngine = {
    async startDictationRecorder(onBlock) {
      await options.microphone?.();
      recorder.deliver = (block) => onBlock(block, 48_000);
      return { sampleRate: 48_000, stop: recorder.stop };
    },
    openTranscriptionStream: (url) =>
      openTranscriptionStream(url, (address) => {
        const socket = new FakeSocket(address);
        sockets.push(socket);
        return socket as unknown as WebSocket;
      }),
    createPcmResampler,
    isSafeSpeechAddress,
  };
  const session = new DictationSession({
    createServerSession: () => grantAnswer.promise,
    completeServerSession: (_id, completion) => {
      completions.push(completion);
      return Promise.resolve(options.completion ? options.completion(completion.transcript) : completion.transcript);
    },
    cancelServerSession: (_id, audioMs) => void cancels.push(audioMs),
    loadEngine: () => Promise.resolve(engine),
    finalizing: { raise: () => void (finalizing += 1), lower: () => void (finalizing -= 1) },
  });
  const speech: SpeechEvent[] = [];
  const ends: unknown[] = [];
  session.onSpeech((event) => speech.push(event));
  session.onSpeechEnd((event) => ends.push(event));
  return { session, sockets, recorder, completions, cancels, speech, ends, grant: grantAnswer, finalizingCount: () => finalizing };
}

async function settle() {
  for (let round = 0; round < 10; round += 1) await Promise.resolve();
}

beforeEach(() => {
  vi.useFakeTimers();
  resetToastsForTesting();
  vi.spyOn(console, 'error').mockImplementation(() => undefined);
});
afterEach(() => {
  vi.useRealTimers();
  vi.restoreAllMocks();
});

describe('a dictation session', () => {
  it('streams 100 ms frames, stops with the end of the audio and tells the completed text', async () => {
    const world = makeWorld({ completion: (transcript) => `${transcript}.` });
    await world.session.begin();
    expect(world.session.status).toEqual({ type: 'running' });
    const [socket] = world.sockets;
    socket!.open();
    // 0.5 s at 48 kHz in blocks of 128 samples.
    for (let block = 0; block < 187; block += 1) world.recorder.deliver(new Float32Array(128).fill(0.1));
    await settle();
    vi.advanceTimersByTime(500);
    const stopping = world.session.stop();
    expect(world.session.stop()).toBe(stopping);
    await settle();
    expect(world.finalizingCount()).toBe(1);
    for (const word of ['hello', 'world', 'again']) socket!.answer(finalMessage(word));
    socket!.close();
    await stopping;
    const { samples, ended } = socket!.frames();
    expect(samples.slice(0, -1).every((count) => count === 1_600)).toBe(true);
    expect(samples.reduce((sum, count) => sum + count, 0)).toBeGreaterThanOrEqual(7_978);
    expect(ended).toBe(true);
    expect(world.completions).toEqual([{ transcript: 'hello world again', audioMs: 500, languageCode: 'en-US' }]);
    expect(world.speech).toEqual([{ transcript: 'hello world again.', isFinal: true }]);
    expect(world.ends).toEqual([{ transcript: 'hello world again.', isFinal: true }]);
    expect(world.session.status).toEqual({ type: 'ended', reason: 'stopped' });
    expect(world.recorder.stop).toHaveBeenCalled();
    expect(world.finalizingCount()).toBe(0);
  });

  it('completes 10 s after the end of the audio when the socket never closes', async () => {
    const world = makeWorld();
    await world.session.begin();
    world.sockets[0]!.open();
    const stopping = world.session.stop();
    await settle();
    world.sockets[0]!.answer(finalMessage('still here'));
    vi.advanceTimersByTime(9_999);
    await settle();
    expect(world.session.status.type).toBe('running');
    vi.advanceTimersByTime(1);
    await stopping;
    expect(world.sockets[0]!.readyState).toBe(WebSocket.CLOSED);
    expect(world.speech).toEqual([{ transcript: 'still here', isFinal: true }]);
  });

  it('stops by itself at the grant\'s maximum duration', async () => {
    const world = makeWorld({ grant: { maxDurationMs: 120_000 } });
    await world.session.begin();
    world.sockets[0]!.open();
    vi.advanceTimersByTime(120_000);
    await settle();
    world.sockets[0]!.answer(finalMessage('two minutes'));
    world.sockets[0]!.close();
    await vi.waitFor(() => expect(world.session.status).toEqual({ type: 'ended', reason: 'stopped' }));
    expect(world.completions[0]?.audioMs).toBe(120_000);
    expect(world.speech).toEqual([{ transcript: 'two minutes', isFinal: true }]);
  });

  it('cancels the server session with 0 ms once it exists when cancelled before', async () => {
    const world = makeWorld({ manualGrant: true });
    const beginning = world.session.begin();
    world.session.cancel();
    expect(world.session.status).toEqual({ type: 'ended', reason: 'cancelled' });
    expect(world.ends).toEqual([{ transcript: '' }]);
    expect(world.cancels).toEqual([]);
    world.grant.resolve({ sessionId: 'late', url: 'wss://speech.example/stream', maxDurationMs: 1_000 });
    await beginning;
    expect(world.cancels).toEqual([0]);
    expect(world.sockets).toHaveLength(0);
    expect(getToasts()).toHaveLength(0);
  });

  it('cancels a running session with its duration and inserts nothing', async () => {
    const world = makeWorld();
    await world.session.begin();
    world.sockets[0]!.open();
    vi.advanceTimersByTime(299);
    world.session.cancel();
    world.session.cancel();
    expect(world.cancels).toEqual([299]);
    expect(world.speech).toEqual([]);
    expect(world.sockets[0]!.readyState).toBe(WebSocket.CLOSED);
    await world.session.stop();
    expect(world.completions).toEqual([]);
  });

  it.each([
    { name: 'an exception message', answer: () => encodeMessage(encodeTextHeaders([[':message-type', 'exception']]), new TextEncoder().encode('bad audio')) },
    { name: 'a message of 15 bytes', answer: () => new Uint8Array(15) },
  ])('fails the stop with the generic text after $name', async ({ answer }) => {
    const world = makeWorld();
    await world.session.begin();
    world.sockets[0]!.open();
    world.sockets[0]!.answer(answer());
    world.sockets[0]!.answer(finalMessage('kept going'));
    const stopping = world.session.stop();
    await settle();
    world.sockets[0]!.close();
    await stopping;
    expect(world.session.status).toEqual({ type: 'ended', reason: 'error' });
    expect(getToasts().map((toast) => toast.title)).toEqual(['Could not complete dictation. Please try again.']);
    expect(console.error).toHaveBeenCalledWith('[dictation] session failed', expect.any(Error));
    expect(world.completions).toEqual([]);
    expect(world.speech).toEqual([]);
  });

  it('drops the audio of a socket that cannot open and fails the stop', async () => {
    const world = makeWorld();
    await world.session.begin();
    world.sockets[0]!.fail();
    world.recorder.deliver(new Float32Array(4_800));
    await world.session.stop();
    expect(world.sockets[0]!.sent).toEqual([]);
    expect(world.session.status).toEqual({ type: 'ended', reason: 'error' });
    expect(getToasts()[0]?.title).toBe('Could not complete dictation. Please try again.');
  });

  it.each([
    'ws://speech.example/stream',
    'https://speech.example/stream',
    'not an address',
  ])('refuses the grant address %s before the microphone opens', async (url) => {
    const microphone = vi.fn(() => Promise.resolve());
    const world = makeWorld({ grant: { url }, microphone });
    await world.session.begin();
    expect(microphone).not.toHaveBeenCalled();
    expect(world.sockets).toHaveLength(0);
    expect(world.session.status).toEqual({ type: 'ended', reason: 'error' });
    expect(getToasts()[0]?.title).toBe('Could not complete dictation. Please try again.');
  });

  it('shows the microphone text of the refusal', async () => {
    const world = makeWorld({ microphone: () => Promise.reject(new DOMException('busy', 'NotReadableError')) });
    await world.session.begin();
    expect(world.session.status).toEqual({ type: 'ended', reason: 'error' });
    expect(world.ends).toEqual([{ transcript: '' }]);
    expect(world.sockets[0]!.readyState).toBe(WebSocket.CLOSED);
    expect(getToasts()[0]?.title).toBe('The microphone is being used by another app.');
  });
});

describe('the speech address', () => {
  it.each([
    ['wss://speech.example/stream', true],
    ['ws://127.0.0.1:8080/speech', true],
    ['ws://localhost/speech', true],
    ['ws://[::1]:9000/speech', true],
    ['ws://speech.example/stream', false],
    ['ws://127.0.0.1.example/speech', false],
    ['http://localhost/speech', false],
  ])('%s is allowed: %s', (address, allowed) => {
    expect(isSafeSpeechAddress(address)).toBe(allowed);
  });
});

describe('the failure kinds', () => {
  const named = (name: string) => Object.assign(new Error(name), { name });
  it.each([
    { name: 'NotAllowedError', desktop: true, userAgent: 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)', kind: 'deniedMacDesktop' },
    { name: 'SecurityError', desktop: true, userAgent: 'Mozilla/5.0 (X11; Linux x86_64)', kind: 'deniedDesktop' },
    { name: 'NotAllowedError', desktop: false, userAgent: 'Mozilla/5.0 (Macintosh)', kind: 'deniedBrowser' },
    { name: 'NotFoundError', desktop: false, userAgent: '', kind: 'notFound' },
    { name: 'OverconstrainedError', desktop: true, userAgent: '', kind: 'notFound' },
    { name: 'NotReadableError', desktop: false, userAgent: '', kind: 'busy' },
    { name: 'DictationRequestError', desktop: false, userAgent: '', kind: 'generic' },
  ])('$name (desktop $desktop) is $kind', ({ name, desktop, userAgent, kind }) => {
    expect(dictationFailureKind(named(name), { desktop, userAgent })).toBe(kind);
  });

});
