// The header that names a request's idempotency key. Kept apart from the run requests so that code
// of the page's start can send it without carrying them.
export const IDEMPOTENCY_KEY_HEADER = 'Idempotency-Key';
