// The calls of the sign-in service that the sign-in and desktop-login pages make, over the page's
// authentication client. Each answers {data, error}: an HTTP refusal is a value (the server's
// code with the status), a network failure rejects.
import { normalizeApiError, type ApiErrorInfo } from '../../platform/api';
import { fieldsOf, isRecordFields } from '../../platform/records';
import { authClient } from '../auth/authClient';
import type { AuthSession, OrganizationSummary } from '../auth/authStores';

export interface CallResult<T> {
  data: T | null;
  error: (ApiErrorInfo & { status: number }) | null;
}

export interface ClientError {
  status?: number;
  code?: string;
}

/** A refusal of the client as the pages keep it: the server's code (UNKNOWN when unreadable) and the status. */
export function callFailure(error: ClientError): ApiErrorInfo & { status: number } {
  return { ...normalizeApiError(error), status: error.status ?? 0 };
}

/** A session answer, or null when it holds no session (empty, or without session or user). */
function readSession(value: unknown): AuthSession | null {
  const { session, user } = fieldsOf(value);
  if (!isRecordFields(session) || !isRecordFields(user)) return null;
  return value as AuthSession;
}

/** A fresh session read that bypasses the server's session cache. */
export async function getFreshSession(signal?: AbortSignal): Promise<CallResult<AuthSession>> {
  const { data, error } = await authClient.getSession({
    query: { disableCookieCache: true },
    ...(signal ? { fetchOptions: { signal } } : {}),
  });
  return error ? { data: null, error: callFailure(error) } : { data: readSession(data), error: null };
}

export async function signInWithEmail(email: string, password: string, signal?: AbortSignal): Promise<CallResult<true>> {
  const { error } = await authClient.signIn.email({ email, password, ...(signal ? { fetchOptions: { signal } } : {}) });
  return error ? { data: null, error: callFailure(error) } : { data: true, error: null };
}

/**
 * Asks for the identity provider's address without letting the client follow it: the caller
 * checks the address before the page goes there.
 */
export async function requestGoogleSignIn(callbackURL: string, errorCallbackURL: string): Promise<CallResult<{ url: string | null }>> {
  const { data, error } = await authClient.signIn.social({ provider: 'google', callbackURL, errorCallbackURL, disableRedirect: true });
  if (error) return { data: null, error: callFailure(error) };
  const { url } = fieldsOf(data);
  return { data: { url: typeof url === 'string' ? url : null }, error: null };
}

export async function listOrganizations(): Promise<CallResult<OrganizationSummary[]>> {
  const { data, error } = await authClient.organization.list();
  if (error) return { data: null, error: callFailure(error) };
  return { data: Array.isArray(data) ? data : [], error: null };
}
