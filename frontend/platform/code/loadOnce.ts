// Small helpers of loads that the page runs on demand (the highlighter, the reply renderer's parts).

/** The thrown value as an error object. */
export function asError(thrown: unknown): Error {
  return thrown instanceof Error ? thrown : new Error(String(thrown));
}

/** The load run at most once at a time; its result is kept, a failure is not. */
export function once<Value>(load: () => Promise<Value>): () => Promise<Value> {
  let loading: Promise<Value> | null = null;
  return () => {
    // A failed load may be tried again by the next reply that needs it.
    loading ??= load().catch((error: unknown) => {
      loading = null;
      throw error;
    });
    return loading;
  };
}
