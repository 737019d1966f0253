// One dictation from the composer's microphone: the server's session record, the microphone, the
// stream to the speech service and, at the stop, the transcript handed to the server and told to
// the composer. A session is used once; the adapter makes a new one for every dictation.
import { toast } from '../../platform/ui';
import type { DictationSessionGrant } from './dictationApi';
import { dictationFailureText } from './dictationFailure';
import type { AudioBlockListener, DictationRecorder } from './dictationRecorder';
import type { PcmResampler } from './pcmResampler';
import type { TranscriptionStream } from './transcriptionStream';

export type DictationStatus =
  | { readonly type: 'starting' }
  | { readonly type: 'running' }
  | { readonly type: 'ended'; readonly reason: 'stopped' | 'cancelled' | 'error' };

export interface SpeechEvent {
  transcript: string;
  isFinal: boolean;
}

export interface SpeechEndEvent {
  transcript: string;
  isFinal?: boolean;
}

/** What a running dictation needs that the start of the page does not. */
export interface DictationEngine {
  startDictationRecorder: (onBlock: AudioBlockListener) => Promise<DictationRecorder>;
  openTranscriptionStream: (url: string) => TranscriptionStream;
  createPcmResampler: (inputRate: number) => PcmResampler;
  isSafeSpeechAddress: (url: string) => boolean;
}

export interface DictationSessionDependencies {
  createServerSession: () => Promise<DictationSessionGrant>;
  completeServerSession: (sessionId: string, completion: { transcript: string; audioMs: number; languageCode?: string }) => Promise<string>;
  cancelServerSession: (sessionId: string, audioMs: number) => void;
  loadEngine: () => Promise<DictationEngine>;
  /** Raised at the start of a stop and lowered at its end. */
  finalizing: { raise: () => void; lower: () => void };
  now?: () => number;
}

export class DictationAddressError extends Error {
  override readonly name = 'DictationAddressError';
}

function listenerSet<Event>() {
  const listeners = new Set<(event: Event) => void>();
  return {
    add(listener: (event: Event) => void) {
      listeners.add(listener);
      return () => void listeners.delete(listener);
    },
    tell(event: Event) {
      for (const listener of [...listeners]) listener(event);
    },
  };
}

export class DictationSession {
  private currentStatus: DictationStatus = { type: 'starting' };
  private serverSessionId: string | null = null;
  private stream: TranscriptionStream | null = null;
  private recorder: DictationRecorder | null = null;
  private startedAt = 0;
  private maxDurationTimer: ReturnType<typeof setTimeout> | undefined;
  private startPromise: Promise<void> | null = null;
  private stopPromise: Promise<void> | null = null;
  private cancelled = false;
  private readonly speechStart = listenerSet<undefined>();
  private readonly speech = listenerSet<SpeechEvent>();
  private readonly speechEnd = listenerSet<SpeechEndEvent>();
  private readonly now: () => number;

  constructor(private readonly dependencies: DictationSessionDependencies) {
    this.now = dependencies.now ?? (() => Date.now());
  }

  /** Read after an await, where a cancel may have come in between. */
  private isCancelled(): boolean {
    return this.cancelled;
  }

  private hasEnded(): boolean {
    return this.currentStatus.type === 'ended';
  }

  get status(): DictationStatus {
    return this.currentStatus;
  }

  onSpeechStart(listener: () => void): () => void {
    return this.speechStart.add(() => listener());
  }

  onSpeech(listener: (event: SpeechEvent) => void): () => void {
    return this.speech.add(listener);
  }

  onSpeechEnd(listener: (event: SpeechEndEvent) => void): () => void {
    return this.speechEnd.add(listener);
  }

  /** Starts the dictation; failures end the session with an error and never reject. */
  begin(): Promise<void> {
    this.startPromise ??= this.run().catch((error: unknown) => this.fail(error));
    return this.startPromise;
  }

  private audioMs(): number {
    return this.startedAt === 0 ? 0 : Math.max(0, this.now() - this.startedAt);
  }

  private async run(): Promise<void> {
    const enginePromise = this.dependencies.loadEngine();
    const grant = await this.dependencies.createServerSession();
    this.serverSessionId = grant.sessionId;
    if (this.cancelled) {
      this.dependencies.cancelServerSession(grant.sessionId, 0);
      return;
    }
    const engine = await enginePromise;
    // A cancel from here on found the server's session and cancelled it itself.
    if (this.isCancelled()) return;
    // The microphone's audio goes only over an encrypted socket, or to this machine.
    if (!engine.isSafeSpeechAddress(grant.url)) throw new DictationAddressError('The dictation audio address is not secure');
    const stream = engine.openTranscriptionStream(grant.url);
    this.stream = stream;
    let resampler: PcmResampler | null = null;
    let resamplerRate = 0;
    const recorder = await engine.startDictationRecorder((block, sampleRate) => {
      if (resampler === null || resamplerRate !== sampleRate) {
        resampler = engine.createPcmResampler(sampleRate);
        resamplerRate = sampleRate;
      }
      void stream.sendAudio(resampler.push(block));
    });
    this.recorder = recorder;
    if (this.isCancelled()) {
      this.stopRecorder();
      return;
    }
    this.startedAt = this.now();
    this.currentStatus = { type: 'running' };
    this.maxDurationTimer = setTimeout(() => void this.stop(), grant.maxDurationMs);
    this.speechStart.tell(undefined);
  }

  private stopRecorder(): void {
    this.recorder?.stop();
    this.recorder = null;
  }

  private tearDown(): void {
    clearTimeout(this.maxDurationTimer);
    this.stopRecorder();
    this.stream?.abort();
  }

  /** Ends the dictation and tells the text; every call answers the same promise, which never rejects. */
  stop(): Promise<void> {
    if (this.stopPromise) return this.stopPromise;
    if (this.hasEnded()) return Promise.resolve();
    this.stopPromise = this.finish();
    return this.stopPromise;
  }

  private async finish(): Promise<void> {
    this.dependencies.finalizing.raise();
    try {
      await this.begin();
      if (this.hasEnded()) return;
      clearTimeout(this.maxDurationTimer);
      const audioMs = this.audioMs();
      this.stopRecorder();
      const result = this.stream ? await this.stream.stop() : { transcript: '' };
      if (this.hasEnded()) return;
      const text =
        this.serverSessionId === null
          ? result.transcript
          : await this.dependencies.completeServerSession(this.serverSessionId, {
              transcript: result.transcript,
              audioMs,
              ...(result.languageCode === undefined ? {} : { languageCode: result.languageCode }),
            });
      if (this.hasEnded()) return;
      if (text !== '') this.speech.tell({ transcript: text, isFinal: true });
      this.currentStatus = { type: 'ended', reason: 'stopped' };
      this.speechEnd.tell({ transcript: text, isFinal: true });
    } catch (error) {
      this.fail(error);
    } finally {
      this.dependencies.finalizing.lower();
    }
  }

  /** Drops the dictation: nothing is told but the end, and the server's session is cancelled. */
  cancel(): void {
    if (this.hasEnded()) return;
    this.cancelled = true;
    this.tearDown();
    if (this.serverSessionId !== null) this.dependencies.cancelServerSession(this.serverSessionId, this.audioMs());
    this.currentStatus = { type: 'ended', reason: 'cancelled' };
    this.speechEnd.tell({ transcript: '' });
  }

  private fail(error: unknown): void {
    if (this.hasEnded()) return;
    this.tearDown();
    toast.error(dictationFailureText(error));
    console.error('[dictation] session failed', error);
    this.currentStatus = { type: 'ended', reason: 'error' };
    this.speechEnd.tell({ transcript: '' });
  }
}
