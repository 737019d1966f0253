// The page's one client of the workspace server's sign-in service. It keeps three observable
// stores (the session, the active organization and the user's organizations) and performs
// sign-in, sign-up, sign-out, user updates and the organization operations. Calls answer
// {data, error} and never throw on an HTTP failure; a network failure rejects.
import { useEffect } from 'react';
import { createAuthClient } from 'better-auth/react';
import { emailOTPClient, inferAdditionalFields, organizationClient } from 'better-auth/client/plugins';
import { configuredApiBase } from '../../platform';

/** The session as the views read it; null when signed out. */
export interface AuthSession {
  session: {
    id: string;
    activeOrganizationId: string | null;
  };
  user: {
    id: string;
    email: string;
    name: string;
    emailVerified: boolean;
    /** Set when the account must verify its e-mail address before it may enter. */
    verificationRequiredAt: Date | null;
    /** The chosen interface language; null when never chosen. */
    locale: string | null;
    defaultEffort?: string | null;
  };
}

/** A member of an organization; `role` is a role text ("owner", "admin,member", …). */
export interface OrganizationMember {
  id: string;
  userId: string;
  role: string;
  user: { name?: string; email?: string };
}

export interface OrganizationInvitation {
  id: string;
  email: string;
  role: string;
  status: string;
  expiresAt: Date | string;
}

/** The active organization in full. */
export interface Organization {
  id: string;
  name: string;
  slug: string;
  defaultLocale: string | null;
  customRolesEnabled: boolean;
  members: OrganizationMember[];
  invitations: OrganizationInvitation[];
}

/** An entry of the organization list. */
export interface OrganizationSummary {
  id: string;
  name: string;
  slug: string;
}

/** One of the user's organizations with the user's role text in it. */
export interface OrganizationMembership {
  id: string;
  name: string;
  slug: string;
  role: string;
}

/** What a store answers: a failure is recorded in `error`; `refetch` always resolves. */
export interface AuthStoreState<T> {
  data: T | null;
  error: { status?: number; message?: string; code?: string } | null;
  isPending: boolean;
  refetch: () => Promise<void>;
}

/** The sign-in service's address: the API base followed by "/auth", or "/api/auth" on this origin. */
export function authBaseUrl(apiBase: string = configuredApiBase()): string {
  const base = apiBase.trim().replace(/\/+$/, '');
  if (base) return `${base}/auth`;
  return new URL('/api/auth', window.location.href).href;
}

// The authentication library sends its own requests, so it is given the page's fetch directly.
// Every request goes through the global fetch as it is at the moment of the call: the desktop
// session bootstrap replaces it after this module has loaded, and its bearer token must apply.
const currentGlobalFetch: typeof fetch = (input, init) => globalThis.fetch(input, init);

/** Builds a client of the sign-in service at `baseUrl` (tests build their own; the page uses `authClient`). */
export function createQuarlentAuthClient(baseUrl: string = authBaseUrl()) {
  const client = createAuthClient({
    // The library insists on an http(s) address; inside the desktop shell without an API base the
    // page's own origin is not one, so the address is also given to the request layer directly.
    ...(/^https?:\/\//i.test(baseUrl) ? { baseURL: baseUrl } : {}),
    fetchOptions: { baseURL: baseUrl, customFetchImpl: currentGlobalFetch },
    plugins: [
      organizationClient({ teams: { enabled: true } }),
      emailOTPClient(),
      inferAdditionalFields({
        user: {
          locale: { type: 'string', required: false },
          defaultEffort: { type: 'string', required: false },
          verificationRequiredAt: { type: 'date', required: false, input: false },
          organizationName: { type: 'string', required: false, returned: false },
          invitationId: { type: 'string', required: false, returned: false },
        },
      }),
    ],
  });
  if (import.meta.env.MODE === 'test') registerStoresForTestCleanup(client);
  return client;
}

// A store stops a second after its last reader leaves and then removes its window listeners; in
// tests the window may be gone by then. The test set-up stops these stores at the end of each file.
// (The client answers any other name with a request function, so only real stores are kept.)
function registerStoresForTestCleanup(client: ReturnType<typeof createAuthClient>): void {
  const registry = globalThis as { [TEST_AUTH_STORES]?: unknown[] };
  const atoms = client.$store.atoms as Record<string, unknown>;
  const stores = ['session', 'activeOrganization', 'listOrganizations', 'activeMember', 'activeMemberRole']
    .map((name) => atoms[name])
    .filter((store) => typeof store === 'object' && store !== null);
  (registry[TEST_AUTH_STORES] ??= []).push(...stores);
}

const TEST_AUTH_STORES = Symbol.for('quarlent.testing.authStores');

export type QuarlentAuthClient = ReturnType<typeof createQuarlentAuthClient>;

export const authClient: QuarlentAuthClient = createQuarlentAuthClient();

// Set by `resetAuthStoresForTesting`: the stores may still be subscribed from an earlier test,
// so the next component that reads the session starts the read itself.
let readOnNextUse = false;

// The session store lives as long as the page: once a view has read it, it stays subscribed, so
// its focus, network and cross-tab listeners are not torn down and set up again as views come and go.
let sessionStoreKept = false;

function keepSessionStore(): void {
  if (sessionStoreKept) return;
  sessionStoreKept = true;
  authClient.$store.atoms.session?.listen(() => undefined);
}

/** The session store, read as `AuthSession` records. */
export function useAuthSession(): AuthStoreState<AuthSession> {
  useEffect(() => {
    keepSessionStore();
    if (!readOnNextUse) return;
    readOnNextUse = false;
    void refetchSession();
  }, []);
  return authClient.useSession() as unknown as AuthStoreState<AuthSession>;
}

/** The active-organization store. */
export function useActiveOrganization(): AuthStoreState<Organization> {
  return authClient.useActiveOrganization() as unknown as AuthStoreState<Organization>;
}

/** The organization-list store. */
export function useListOrganizations(): AuthStoreState<OrganizationSummary[]> {
  return authClient.useListOrganizations();
}

type StoreName = 'session' | 'activeOrganization' | 'listOrganizations';

/** A store's current value outside a component. */
export function readAuthStore<T>(name: StoreName, client: QuarlentAuthClient = authClient): AuthStoreState<T> {
  const store = client.$store.atoms[name];
  if (!store) throw new Error(`The authentication client has no store ${name}`);
  return store.get() as AuthStoreState<T>;
}

/** The session store's current value outside a component. */
export function currentAuthSession(client: QuarlentAuthClient = authClient): AuthStoreState<AuthSession> {
  return readAuthStore<AuthSession>('session', client);
}

/** Reads the session again; resolves when the read has settled (never rejects). */
export function refetchSession(client: QuarlentAuthClient = authClient): Promise<void> {
  return currentAuthSession(client).refetch();
}

/** Returns the three stores to "pending, no data" (each test starts signed out and unread). */
export function resetAuthStoresForTesting(): void {
  for (const name of ['session', 'activeOrganization', 'listOrganizations'] as const) {
    const store = authClient.$store.atoms[name];
    if (!store) continue;
    const { refetch } = store.get() as AuthStoreState<unknown>;
    store.set({ data: null, error: null, isPending: true, isRefetching: false, refetch });
  }
  readOnNextUse = true;
}
