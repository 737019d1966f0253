// The reset of the page's document upload queue, reachable without loading the queue: the queue's
// module registers it when it is first evaluated, and before that there is nothing to reset.
let resetQueue: (() => void) | null = null;

export function registerDocumentUploadsReset(reset: () => void): void {
  resetQueue = reset;
}

/** Aborts every document upload and empties the queue, when the queue was ever loaded. */
export function resetDocumentUploadsIfLoaded(): void {
  resetQueue?.();
}
