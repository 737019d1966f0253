// The claims by which the pages of one browser share the announcing of run notifications: the
// first page to write a claim for a candidate announces it; a claim blocks for 7 days.

export const NOTIFICATION_CLAIMS_PREFIX = 'quarlent-agent-notification-claims';
export const CLAIM_LIFETIME_MS = 604_800_000;

export type NotificationClaims = Record<string, number>;

export function notificationClaimsKey(userId: string): string {
  return `${NOTIFICATION_CLAIMS_PREFIX}:${encodeURIComponent(userId)}`;
}

/** The user's claims; anything unreadable reads as none, and entries that are not numbers are dropped. */
export function readNotificationClaims(userId: string): NotificationClaims {
  try {
    const value: unknown = JSON.parse(localStorage.getItem(notificationClaimsKey(userId)) ?? 'null');
    if (typeof value !== 'object' || value === null || Array.isArray(value)) return {};
    const claims: NotificationClaims = {};
    for (const [id, claimedAt] of Object.entries(value as Record<string, unknown>)) {
      if (typeof claimedAt === 'number') claims[id] = claimedAt;
    }
    return claims;
  } catch {
    return {};
  }
}

/** Stores the whole set; a storage failure is the caller's. */
export function writeNotificationClaims(userId: string, claims: NotificationClaims): void {
  localStorage.setItem(notificationClaimsKey(userId), JSON.stringify(claims));
}

/**
 * Claims the candidate: claims 7 days old or older are dropped first; null when the candidate is
 * still claimed, else the claims with this one recorded at the time, to be written at once.
 */
export function claimCandidate(claims: NotificationClaims, id: string, now: number): NotificationClaims | null {
  const kept = Object.fromEntries(Object.entries(claims).filter(([, claimedAt]) => now - claimedAt < CLAIM_LIFETIME_MS));
  if (id in kept) return null;
  return { ...kept, [id]: now };
}
