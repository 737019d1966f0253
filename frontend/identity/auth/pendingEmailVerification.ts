// The verification a tab is waiting for, kept in the tab's session storage so that the
// verification page can show the masked address before the server answers, and after a reload.

export const PENDING_EMAIL_VERIFICATION_KEY = 'quarlent.pending-email-verification.v1';

export interface PendingEmailVerification {
  maskedEmail: string;
}

function storage(): Storage | null {
  try {
    return window.sessionStorage;
  } catch {
    return null;
  }
}

export function savePendingEmailVerification({ maskedEmail }: PendingEmailVerification): void {
  try {
    storage()?.setItem(PENDING_EMAIL_VERIFICATION_KEY, JSON.stringify({ maskedEmail }));
  } catch {
    // Storage full or refused: the page falls back to the server's context.
  }
}

/** The stored record; anything missing, unreadable or of the wrong shape counts as none. */
export function readPendingEmailVerification(): PendingEmailVerification | null {
  let text: string | null;
  try {
    text = storage()?.getItem(PENDING_EMAIL_VERIFICATION_KEY) ?? null;
  } catch {
    return null;
  }
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value)) return null;
  const { maskedEmail } = value as { maskedEmail?: unknown };
  return typeof maskedEmail === 'string' ? { maskedEmail } : null;
}

export function clearPendingEmailVerification(): void {
  try {
    storage()?.removeItem(PENDING_EMAIL_VERIFICATION_KEY);
  } catch {
    // Nothing to do when storage is unavailable.
  }
}
