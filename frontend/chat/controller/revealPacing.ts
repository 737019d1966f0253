// Reveal pacing: the thread shows streamed text gradually, so the controller estimates how many
// characters are not shown yet and holds a turn's completion back until they would be.
import type { StreamPart } from '../runs/streamParts';

export const REVEAL_CHARACTERS_PER_SECOND = 45;
/** From this many waiting characters on the reveal runs at full speed. */
export const FAST_REVEAL_THRESHOLD = 120;
/** Full speed, as a multiple of the base rate. */
export const FAST_REVEAL_FACTOR = 3;
const COMPLETION_MARGIN_MS = 240;

/** The backlog after a delta: what was left, drained at the reveal rate, plus the delta. */
export function revealBacklog(backlog: number, elapsedSeconds: number, deltaLength: number): number {
  return Math.max(0, backlog - elapsedSeconds * REVEAL_CHARACTERS_PER_SECOND) + deltaLength;
}

/** How long the thread needs to reveal the backlog: beyond 120 characters it reveals three times faster. */
export function revealDrainDelayMs(backlog: number): number {
  const slow = Math.min(backlog, FAST_REVEAL_THRESHOLD) / REVEAL_CHARACTERS_PER_SECOND;
  const fast = Math.max(0, backlog - FAST_REVEAL_THRESHOLD) / (REVEAL_CHARACTERS_PER_SECOND * FAST_REVEAL_FACTOR);
  return Math.ceil((slow + fast) * 1000 + COMPLETION_MARGIN_MS);
}

interface HeldCompletion {
  timer: ReturnType<typeof setTimeout>;
  release: () => void;
  done: Promise<void>;
}

/** Applies stream parts in order, holding a turn's completion for the reveal's drain time. */
export class RevealPacer {
  private backlog = 0;
  private lastDeltaAt = 0;
  private held: HeldCompletion | null = null;

  constructor(private readonly now: () => number = () => Date.now()) {}

  handle(part: StreamPart, apply: (part: StreamPart) => void): void {
    switch (part.type) {
      case 'turn-started':
        this.dropHeld();
        this.backlog = 0;
        this.lastDeltaAt = this.now();
        apply(part);
        return;
      case 'text-delta': {
        const now = this.now();
        this.backlog = revealBacklog(this.backlog, (now - this.lastDeltaAt) / 1000, part.delta.length);
        this.lastDeltaAt = now;
        apply(part);
        return;
      }
      case 'turn-completed': {
        this.dropHeld();
        const decayed = revealBacklog(this.backlog, (this.now() - this.lastDeltaAt) / 1000, 0);
        let release: () => void = () => undefined;
        const done = new Promise<void>((resolve) => {
          release = resolve;
        });
        const held: HeldCompletion = {
          release,
          done,
          timer: setTimeout(() => {
            if (this.held === held) this.held = null;
            apply(part);
            release();
          }, revealDrainDelayMs(decayed)),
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

  /** Releases whoever waits for the held completion without applying it (a new turn, unmounting). */
  dropHeld(): void {
    const held = this.held;
    if (!held) return;
    this.held = null;
    clearTimeout(held.timer);
    held.release();
  }
}
