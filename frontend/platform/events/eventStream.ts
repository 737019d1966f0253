// A server-sent event stream as the web client opens it. In a browser this is the platform's event
// source with cookies. Inside the desktop shell the session is a bearer token that only the
// wrapped global fetch adds, so there the stream is read through fetch with a streaming reader.
import { isDesktopSessionMode } from '../session/desktopSessionBootstrap';
import { ServerSentEventParser } from './serverSentEvents';

export const STREAM_CONNECTING = 0;
export const STREAM_OPEN = 1;
export const STREAM_CLOSED = 2;

/** What the web client needs of an event source. */
export interface EventStream {
  readonly readyState: number;
  addEventListener(type: string, listener: (event: Event) => void): void;
  close(): void;
}

/**
 * An event stream read with fetch. It opens once: when the request fails, the answer is not an
 * event stream, or the stream ends, it goes to the closed state and fires "error". Reconnecting is
 * left to the caller (with its own back-off), as with an event source that has given up.
 */
export class FetchEventStream extends EventTarget implements EventStream {
  private state = STREAM_CONNECTING;
  private readonly abort = new AbortController();
  private reader: ReadableStreamDefaultReader<Uint8Array> | null = null;

  constructor(
    readonly url: string,
    // A direct fetch: the event stream reads the answer's body as it arrives.
    fetchFunction: typeof fetch = (input, init) => globalThis.fetch(input, init),
  ) {
    super();
    void this.read(fetchFunction);
  }

  get readyState(): number {
    return this.state;
  }

  override addEventListener(type: string, listener: (event: Event) => void): void {
    super.addEventListener(type, listener);
  }

  close(): void {
    this.state = STREAM_CLOSED;
    this.abort.abort();
    void this.reader?.cancel().catch(() => undefined);
  }

  private async read(fetchFunction: typeof fetch): Promise<void> {
    try {
      const response = await fetchFunction(this.url, {
        headers: { Accept: 'text/event-stream' },
        cache: 'no-store',
        signal: this.abort.signal,
      });
      const contentType = response.headers.get('Content-Type') ?? '';
      if (!response.ok || !contentType.toLowerCase().startsWith('text/event-stream') || !response.body) {
        await response.body?.cancel().catch(() => undefined);
        this.fail();
        return;
      }
      if (this.state === STREAM_CLOSED) return;
      this.state = STREAM_OPEN;
      this.dispatchEvent(new Event('open'));

      const parser = new ServerSentEventParser();
      const decoder = new TextDecoder();
      const reader = response.body.getReader();
      this.reader = reader;
      for (;;) {
        const { done, value } = await reader.read();
        if (this.state === STREAM_CLOSED) return;
        if (done) break;
        for (const event of parser.push(decoder.decode(value, { stream: true }))) {
          if (this.state === STREAM_CLOSED) return;
          this.dispatchEvent(new MessageEvent(event.type, { data: event.data }));
        }
      }
      this.fail();
    } catch {
      this.fail();
    }
  }

  private fail(): void {
    if (this.state === STREAM_CLOSED) return;
    this.state = STREAM_CLOSED;
    this.dispatchEvent(new Event('error'));
  }
}

/**
 * Opens the stream at the URL: through the wrapped fetch in desktop session mode, else as the
 * platform's event source with credentials (cookies) included.
 */
export function openEventStream(url: string): EventStream {
  if (isDesktopSessionMode()) return new FetchEventStream(url);
  return new EventSource(url, { withCredentials: true });
}
