// One load at a time for a store outside React, the plain counterpart of a resource's shared load:
// callers join the load in progress, and a drop (a refresh, a reset, an organization change) makes
// the answer of the load it interrupts count for nothing, so a late answer never lands.

export interface LatestLoadOptions<Value> {
  /** Reads the value; the signal aborts when the load is dropped. */
  load: (signal: AbortSignal) => Promise<Value>;
  /** Takes the answer of a load that was not dropped. */
  take: (value: Value) => void;
  /** Hears the failure of a load that was not dropped. */
  fail?: (error: unknown) => void;
}

export interface LatestLoad {
  /** Joins the load in progress or starts one; answers whether its answer was taken. */
  run: () => Promise<boolean>;
  /** The load in progress, if any. */
  running: () => Promise<boolean> | null;
  /** Drops the load in progress: its answer is not taken, and the next run starts anew. */
  drop: () => void;
}

export function createLatestLoad<Value>({ load, take, fail }: LatestLoadOptions<Value>): LatestLoad {
  let current: { controller: AbortController; done: Promise<boolean> } | null = null;

  const run = (): Promise<boolean> => {
    if (current !== null) return current.done;
    const controller = new AbortController();
    const { signal } = controller;
    let started: Promise<Value>;
    try {
      started = load(signal);
    } catch (error) {
      // A load that throws at once never runs.
      fail?.(error);
      return Promise.resolve(false);
    }
    // Settles a microtask after the load at the earliest, so after it is marked running.
    const done: Promise<boolean> = started
      .then(
        (value) => {
          if (signal.aborted) return false;
          take(value);
          return true;
        },
        (error: unknown) => {
          if (!signal.aborted) fail?.(error);
          return false;
        },
      )
      .finally(() => {
        if (current?.done === done) current = null;
      });
    current = { controller, done };
    return done;
  };

  return {
    run,
    running: () => current?.done ?? null,
    drop: () => {
      current?.controller.abort();
      current = null;
    },
  };
}
