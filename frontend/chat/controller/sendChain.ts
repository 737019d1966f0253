// The view's sends in the order they were made, one at a time: each waits until the send before it
// has ended or has let the next one go (a send whose run the server accepted lets the next send
// queue behind that run at once).

/** A send's work; it may call `release` to let the next send start before it ends. */
export type ChainedSend = (release: () => void) => Promise<void>;

export class SendChain {
  private tail: Promise<void> = Promise.resolve();
  private count = 0;

  /** The sends in the chain, the one running included. */
  get waiting(): number {
    return this.count;
  }

  /** Runs the send after the ones before it; the next one starts at the latest when this one ends. */
  async run(send: ChainedSend): Promise<void> {
    const previous = this.tail;
    let release: () => void = () => undefined;
    const released = new Promise<void>((resolve) => {
      release = resolve;
    });
    this.tail = previous.then(() => released);
    this.count += 1;
    try {
      await previous;
      await send(release);
    } finally {
      release();
      this.count -= 1;
    }
  }
}

/** Settles once the condition holds, checked every `stepMs`, or once `limitMs` have passed. */
export function waitUntil(condition: () => boolean, limitMs: number, stepMs: number): Promise<void> {
  return new Promise((resolve) => {
    if (condition()) {
      resolve();
      return;
    }
    const started = Date.now();
    const timer = setInterval(() => {
      if (condition() || Date.now() - started >= limitMs) {
        clearInterval(timer);
        resolve();
      }
    }, stepMs);
  });
}
