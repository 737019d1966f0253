// The steps of a password sign-in and of settling the active organization, as plain functions
// over injected steps so that the page stays thin.
import type { ApiErrorInfo } from '../../platform/api';

export type SignInOutcome =
  | { kind: 'authenticated' }
  | { kind: 'rejected'; error: ApiErrorInfo }
  | { kind: 'verification-required' }
  | { kind: 'sync-failed' };

/** How many times the session is read after an accepted sign-in before giving up. */
export const SESSION_READ_ATTEMPTS = 2;

const VERIFICATION_REQUIRED_CODE = 'EMAIL_VERIFICATION_REQUIRED';

/**
 * Runs the sign-in step (which answers the reduced error, or null when accepted), then reads the
 * session up to twice: a read that answers true found a session; false or an exception is a
 * failed attempt.
 */
export async function signInWithPassword(
  signInStep: () => Promise<ApiErrorInfo | null>,
  sessionReadStep: () => Promise<boolean>,
): Promise<SignInOutcome> {
  const error = await signInStep();
  if (error) return error.code === VERIFICATION_REQUIRED_CODE ? { kind: 'verification-required' } : { kind: 'rejected', error };
  for (let attempt = 0; attempt < SESSION_READ_ATTEMPTS; attempt += 1) {
    try {
      if (await sessionReadStep()) return { kind: 'authenticated' };
    } catch {
      // A failed read counts as a failed attempt.
    }
  }
  return { kind: 'sync-failed' };
}

export type OrganizationOutcome = 'ok' | 'choose' | 'activated' | 'none';

/** Makes the only organization active when none is; more than one is left to the organization gate. */
export async function ensureActiveOrganization(
  activeOrganizationId: string | null,
  organizations: readonly { id: string }[],
  activate: (organizationId: string) => Promise<void>,
): Promise<OrganizationOutcome> {
  if (activeOrganizationId) return 'ok';
  if (organizations.length > 1) return 'choose';
  const only = organizations[0];
  if (!only) return 'none';
  await activate(only.id);
  return 'activated';
}
