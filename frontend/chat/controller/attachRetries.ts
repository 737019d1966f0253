// The attach's own retries: each failed round waits longer before the next (750 ms doubling to
// 5 s), and after a limit the controller stops trying by itself.
const FIRST_ATTACH_RETRY_MS = 750;
const LONGEST_ATTACH_RETRY_MS = 5_000;
/**
 * Failed attach rounds in a row after which the controller stops trying by itself (about 20 s of
 * back-off): the failure stays shown, and the next attach comes from the user or the run statuses.
 */
export const ATTACH_RETRY_LIMIT = 6;

/** The wait before the next attach round after n rounds asked for one: 750 ms doubling to 5 s. */
export function attachRetryDelay(retries: number): number {
  return Math.min(FIRST_ATTACH_RETRY_MS * 2 ** retries, LONGEST_ATTACH_RETRY_MS);
}

export class AttachRetries {
  private count = 0;
  private timer: ReturnType<typeof setTimeout> | null = null;

  /** Another round was asked for. */
  asked(): void {
    this.count += 1;
  }

  /** An attach found its run's end, or found no run: the back-off starts over. */
  reset(): void {
    this.count = 0;
  }

  /** The wait before the round after this one. */
  delay(): number {
    return attachRetryDelay(this.count);
  }

  get exhausted(): boolean {
    return this.count >= ATTACH_RETRY_LIMIT;
  }

  /** Runs the retry after the wait; a later schedule or cancel replaces it. */
  schedule(delay: number, retry: () => void): void {
    this.cancel();
    this.timer = setTimeout(() => {
      this.timer = null;
      retry();
    }, delay);
  }

  cancel(): void {
    if (this.timer !== null) clearTimeout(this.timer);
    this.timer = null;
  }
}
