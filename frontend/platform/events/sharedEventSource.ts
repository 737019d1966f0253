// One real event-stream connection per stream URL and event-name set for all tabs of a browser
// profile. The context holding an exclusive Web Lock (the leader) holds the connection and
// re-broadcasts each event on a broadcast channel of the same name; the others listen there.
import { openEventStream, STREAM_CLOSED, STREAM_OPEN, type EventStream } from './eventStream';

/** What every caller of `openSharedEventSource` gets, whether it leads or follows. */
export interface SharedEventSource {
  readonly readyState: number;
  addEventListener(type: string, listener: (event: Event) => void): void;
  close(): void;
}

interface EventMessage {
  kind: 'event';
  type: string;
  readyState: number;
  data?: string;
}

interface SyncMessage {
  kind: 'sync';
}

type ChannelMessage = EventMessage | SyncMessage;

interface Channel {
  postMessage(message: ChannelMessage): void;
  close(): void;
  onmessage: ((event: MessageEvent) => void) | null;
}

interface LockManagerLike {
  request(name: string, options: { mode: 'exclusive'; signal: AbortSignal }, callback: () => Promise<void>): Promise<unknown>;
}

/** The platform facilities the sharing uses; tests replace them. */
export interface SharedEventSourcePlatform {
  openStream: (url: string) => EventStream;
  createChannel: ((name: string) => Channel) | null;
  locks: LockManagerLike | null;
}

const CHANNEL_PREFIX = 'quarlent-sse:';

function defaultPlatform(): SharedEventSourcePlatform {
  const locks = (globalThis.navigator as Navigator | undefined)?.locks as LockManagerLike | undefined;
  return {
    openStream: openEventStream,
    createChannel: typeof BroadcastChannel === 'function' ? (name) => new BroadcastChannel(name) : null,
    locks: locks && typeof locks.request === 'function' ? locks : null,
  };
}

/** The caller's names with "open" and "error", without duplicates, in code-unit order. */
export function sharedEventNames(eventNames: readonly string[]): string[] {
  return [...new Set([...eventNames, 'open', 'error'])].sort((a, b) => (a < b ? -1 : a > b ? 1 : 0));
}

/** The channel and lock name of a stream URL and its event names. */
export function sharedEventChannelName(url: string, eventNames: readonly string[]): string {
  return `${CHANNEL_PREFIX}${url}:${sharedEventNames(eventNames).join(',')}`;
}

function isReadyState(value: unknown): value is number {
  return value === 0 || value === 1 || value === 2;
}

function eventData(event: Event): string | undefined {
  // Streams only carry text; events without data ("open", "error") have none.
  const data = (event as Partial<MessageEvent<unknown>>).data;
  return typeof data === 'string' ? data : undefined;
}

class SharedParticipant extends EventTarget implements SharedEventSource {
  private mirroredState = 0;
  private closed = false;
  private realStream: EventStream | null = null;
  private readonly lockRequest = new AbortController();
  private releaseLock: (() => void) | null = null;
  private readonly channel: Channel;
  private readonly names: Set<string>;

  constructor(
    private readonly url: string,
    names: string[],
    channelName: string,
    private readonly platform: SharedEventSourcePlatform & { createChannel: (name: string) => Channel; locks: LockManagerLike },
  ) {
    super();
    this.names = new Set(names);
    this.channel = platform.createChannel(channelName);
    this.channel.onmessage = (event) => this.receive(event.data);
    platform.locks
      .request(channelName, { mode: 'exclusive', signal: this.lockRequest.signal }, () => {
        if (this.closed) return Promise.resolve();
        this.lead();
        return new Promise<void>((resolve) => {
          this.releaseLock = resolve;
        });
      })
      .catch(() => {
        // A request cancelled by our own close does nothing; any other failure still needs a stream.
        if (this.closed || this.realStream !== null) return;
        this.lead();
      });
    this.channel.postMessage({ kind: 'sync' });
  }

  get readyState(): number {
    return this.mirroredState;
  }

  override addEventListener(type: string, listener: (event: Event) => void): void {
    super.addEventListener(type, listener);
  }

  close(): void {
    if (this.closed) return;
    this.closed = true;
    this.mirroredState = STREAM_CLOSED;
    this.realStream?.close();
    this.realStream = null;
    this.channel.onmessage = null;
    this.channel.close();
    this.lockRequest.abort();
    this.releaseLock?.();
    this.releaseLock = null;
  }

  private lead(): void {
    const stream = this.platform.openStream(this.url);
    this.realStream = stream;
    for (const name of this.names) {
      stream.addEventListener(name, (event) => {
        if (this.closed || this.realStream !== stream) return;
        const message: EventMessage = { kind: 'event', type: name, readyState: stream.readyState };
        const data = eventData(event);
        if (data !== undefined) message.data = data;
        this.channel.postMessage(message);
        this.deliver(message);
      });
    }
  }

  private receive(message: unknown): void {
    if (this.closed || typeof message !== 'object' || message === null) return;
    const candidate = message as Record<string, unknown>;
    if (candidate.kind === 'sync') {
      if (this.realStream !== null && this.realStream.readyState === STREAM_OPEN) {
        this.channel.postMessage({ kind: 'event', type: 'open', readyState: STREAM_OPEN });
      }
      return;
    }
    if (candidate.kind !== 'event') return;
    const { type, readyState, data } = candidate;
    if (typeof type !== 'string' || !this.names.has(type) || !isReadyState(readyState)) return;
    if (data !== undefined && typeof data !== 'string') return;
    this.deliver(data === undefined ? { kind: 'event', type, readyState } : { kind: 'event', type, readyState, data });
  }

  private deliver(message: EventMessage): void {
    if (this.closed) return;
    this.mirroredState = message.readyState;
    this.dispatchEvent(message.data === undefined ? new Event(message.type) : new MessageEvent(message.type, { data: message.data }));
  }
}

/**
 * An event source for the URL that shares one connection across the profile's tabs. Without
 * broadcast channels or Web Locks each caller gets its own stream.
 */
export function openSharedEventSource(
  url: string,
  eventNames: readonly string[],
  platform: SharedEventSourcePlatform = defaultPlatform(),
): SharedEventSource {
  const { createChannel, locks } = platform;
  if (createChannel === null || locks === null) return platform.openStream(url);
  const names = sharedEventNames(eventNames);
  return new SharedParticipant(url, names, `${CHANNEL_PREFIX}${url}:${names.join(',')}`, { ...platform, createChannel, locks });
}
