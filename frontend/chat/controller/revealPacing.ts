// Reveal pacing: the thread shows streamed text gradually, at the rate `revealRate` gives for the
// characters still waiting. The controller follows the same law, so it knows when the thread will
// have shown the last character it received, and holds a turn's completion until then.
import type { StreamPart } from '../runs/streamParts';

export const REVEAL_CHARACTERS_PER_SECOND = 45;
/** From this many waiting characters on the reveal runs at full speed. */
export const FAST_REVEAL_THRESHOLD = 120;
/** Full speed, as a multiple of the base rate. */
export const FAST_REVEAL_FACTOR = 3;
/** Beyond the law's end: the thread's frames and the last word's render. */
const COMPLETION_MARGIN_MS = 100;

/** The reveal's rate in characters a second with this many waiting: 45, rising evenly to 135 at 120. */
export function revealRate(waiting: number): number {
  return REVEAL_CHARACTERS_PER_SECOND * (1 + Math.min(Math.max(waiting, 0) / FAST_REVEAL_THRESHOLD, 1) * (FAST_REVEAL_FACTOR - 1));
}

// Below the threshold the rate grows with the queue, so the queue shrinks exponentially there:
// q(t) = (T/2)·((1 + 2q₀/T)·e^(−2Bt/T) − 1), with B the base rate and T the threshold.
const SLOPE = (2 * REVEAL_CHARACTERS_PER_SECOND) / FAST_REVEAL_THRESHOLD;
const FULL_SPEED = REVEAL_CHARACTERS_PER_SECOND * FAST_REVEAL_FACTOR;
/** Seconds to show the threshold's characters once the queue is down to them. */
const THRESHOLD_SECONDS = Math.log(FAST_REVEAL_FACTOR) / SLOPE;

/** Seconds the reveal needs to show this many waiting characters, at `revealRate`. */
export function revealDrainSeconds(waiting: number): number {
  if (waiting <= 0) return 0;
  if (waiting <= FAST_REVEAL_THRESHOLD) return Math.log(1 + (2 * waiting) / FAST_REVEAL_THRESHOLD) / SLOPE;
  return (waiting - FAST_REVEAL_THRESHOLD) / FULL_SPEED + THRESHOLD_SECONDS;
}

/** The characters still waiting when the reveal needs this many seconds more (the inverse of the above). */
export function revealWaitingFor(seconds: number): number {
  if (seconds <= 0) return 0;
  if (seconds <= THRESHOLD_SECONDS) return (FAST_REVEAL_THRESHOLD / 2) * (Math.exp(SLOPE * seconds) - 1);
  return FAST_REVEAL_THRESHOLD + (seconds - THRESHOLD_SECONDS) * FULL_SPEED;
}

/** How long after the last delta the completion waits: the law's end of the reveal, plus the margin. */
export function revealDrainDelayMs(waiting: number): number {
  return Math.ceil(revealDrainSeconds(waiting) * 1000 + COMPLETION_MARGIN_MS);
}

interface HeldCompletion {
  timer: ReturnType<typeof setTimeout>;
  apply: () => void;
  release: () => void;
  done: Promise<void>;
}

/** Applies stream parts in order, holding a turn's completion until the reveal has shown its text. */
export class RevealPacer {
  /** When the thread, following the law, shows the last character received (ms). */
  private revealEndsAt = Number.NEGATIVE_INFINITY;
  private held: HeldCompletion | null = null;

  constructor(private readonly now: () => number = () => Date.now()) {}

  handle(part: StreamPart, apply: (part: StreamPart) => void): void {
    switch (part.type) {
      case 'turn-started':
        this.dropHeld();
        this.revealEndsAt = this.now();
        apply(part);
        return;
      case 'text-delta': {
        const now = this.now();
        const waiting = revealWaitingFor((this.revealEndsAt - now) / 1000) + part.delta.length;
        this.revealEndsAt = now + revealDrainSeconds(waiting) * 1000;
        apply(part);
        return;
      }
      case 'turn-completed': {
        this.dropHeld();
        const delay = Math.ceil(this.revealEndsAt + COMPLETION_MARGIN_MS - this.now());
        if (delay <= 0) {
          apply(part);
          return;
        }
        let release: () => void = () => undefined;
        const done = new Promise<void>((resolve) => {
          release = resolve;
        });
        const held: HeldCompletion = {
          apply: () => apply(part),
          release,
          done,
          timer: setTimeout(() => this.applyHeld(held), delay),
        };
        this.held = held;
        return;
      }
      default:
        apply(part);
    }
  }

  /** Settles once the held completion was applied or dropped; at once when none is held. */
  waitForCompletion(): Promise<void> {
    return this.held?.done ?? Promise.resolve();
  }

  /**
   * The thread shows everything received at once (the user stopped the turn): nothing is left to
   * reveal, and a held completion is applied now.
   */
  revealAllNow(): void {
    this.revealEndsAt = this.now();
    if (this.held) this.applyHeld(this.held);
  }

  /** Releases whoever waits for the held completion without applying it (a new turn, unmounting). */
  dropHeld(): void {
    const held = this.held;
    if (!held) return;
    this.held = null;
    clearTimeout(held.timer);
    held.release();
  }

  private applyHeld(held: HeldCompletion): void {
    clearTimeout(held.timer);
    if (this.held === held) this.held = null;
    held.apply();
    held.release();
  }
}
