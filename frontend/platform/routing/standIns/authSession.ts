// Interim session reader for the signed-in routes: the session record and the two organization
// calls that the route tree needs. The authentication client replaces this module.
import { useSyncExternalStore } from 'react';
import { apiCredentialsMode, apiRoute } from '../../api/apiRoute';

export interface AuthSession {
  session: { id: string; activeOrganizationId: string | null };
  user: {
    id: string;
    email: string;
    name: string;
    emailVerified: boolean;
    verificationRequiredAt: string | null;
    locale: string | null;
    defaultEffort: string | null;
  };
}

export interface OrganizationSummary {
  id: string;
  name: string;
  slug: string;
}

export interface AuthSessionState {
  data: AuthSession | null;
  isPending: boolean;
  /** The read failed (network or a status other than 401). */
  failed: boolean;
}

const listeners = new Set<() => void>();
let state: AuthSessionState = { data: null, isPending: true, failed: false };
let started = false;
let readRound = 0;

/** The request address of an API path, absolute so that it resolves the same everywhere. */
function apiAddress(...segments: [string, ...string[]]): string {
  return new URL(apiRoute(...segments), window.location.href).href;
}

function publish(next: AuthSessionState): void {
  state = next;
  for (const listener of listeners) listener();
}

function isAuthSession(value: unknown): value is AuthSession {
  if (typeof value !== 'object' || value === null) return false;
  const { session, user } = value as { session?: unknown; user?: unknown };
  return (
    typeof session === 'object' && session !== null && typeof (session as { id?: unknown }).id === 'string' &&
    typeof user === 'object' && user !== null && typeof (user as { id?: unknown }).id === 'string'
  );
}

/** Reads the session again; a late answer of an older read is dropped. */
export async function refetchSession(): Promise<void> {
  const round = ++readRound;
  try {
    const response = await fetch(apiAddress('auth', 'get-session'), { credentials: apiCredentialsMode() });
    const body: unknown = response.ok ? await response.json() : null;
    if (round !== readRound) return;
    const failed = !response.ok && response.status !== 401;
    publish({ data: isAuthSession(body) ? body : null, isPending: false, failed });
  } catch {
    if (round === readRound) publish({ data: null, isPending: false, failed: true });
  }
}

function subscribe(listener: () => void): () => void {
  listeners.add(listener);
  if (!started) {
    started = true;
    void refetchSession();
  }
  return () => listeners.delete(listener);
}

/** The current session; the first subscriber starts the read. */
export function useAuthSession(): AuthSessionState {
  return useSyncExternalStore(subscribe, () => state, () => state);
}

/** Forgets the session read (tests start every case signed out and pending). */
export function resetAuthSession(): void {
  readRound++;
  started = false;
  state = { data: null, isPending: true, failed: false };
}

/** Makes the organization the session's active one; the session is read again afterwards. */
export async function setActiveOrganization(organizationId: string): Promise<void> {
  const response = await fetch(apiAddress('auth', 'organization', 'set-active'), {
    method: 'POST',
    credentials: apiCredentialsMode(),
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ organizationId }),
  });
  if (!response.ok) throw new Error(`organization switch failed: ${response.status}`);
}

/** The organization that owns the project, or null when the answer is not usable. */
export async function fetchOrganizationForProject(projectId: string, signal: AbortSignal): Promise<OrganizationSummary | null> {
  const response = await fetch(apiAddress('me', 'organizations', 'for-project', projectId), {
    credentials: apiCredentialsMode(),
    signal,
  });
  if (!response.ok) return null;
  const body: unknown = await response.json().catch(() => null);
  if (typeof body !== 'object' || body === null) return null;
  const { id, name, slug } = body as { id?: unknown; name?: unknown; slug?: unknown };
  if (typeof id !== 'string' || typeof name !== 'string') return null;
  return { id, name, slug: typeof slug === 'string' ? slug : '' };
}
