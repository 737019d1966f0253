// A stand-in event stream for tests: records its closing and fires what the test asks.
import type { EventStream } from '../platform/events/eventStream';

export class StandInStream extends EventTarget implements EventStream {
  readyState = 0;
  closed = false;

  constructor(readonly url = '') {
    super();
  }

  override addEventListener(type: string, listener: (event: Event) => void): void {
    super.addEventListener(type, listener);
  }

  close(): void {
    this.closed = true;
    this.readyState = 2;
  }

  emit(type: string, data?: string, readyState?: number): void {
    if (readyState !== undefined) this.readyState = readyState;
    else if (type === 'open') this.readyState = 1;
    this.dispatchEvent(data === undefined ? new Event(type) : new MessageEvent(type, { data }));
  }
}
