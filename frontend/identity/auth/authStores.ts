// The page's three observable stores of the sign-in service: the session, the active organization
// and the user's organizations. Each reads by itself when its first reader subscribes and again
// after the sign-in calls that change what it holds (`readAfterCall`, which the sign-in client
// calls); the session also after the page shows again, the network comes back, or another tab
// signs out or changes its user. The client with the calls themselves loads on demand
// (`authClientOnDemand.ts`), so the start of the page carries these three reads only.
import { useEffect, useSyncExternalStore } from 'react';
import { atom, onMount, type ReadableAtom, type WritableAtom } from 'nanostores';
import { configuredApiBase, readJsonBody, requestApiAnswer } from '../../platform/api';
import { createLatestLoad, followPageReloads } from '../../platform/cache';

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

/** A failed read: the answer's status with the service's code and message, or no status when no answer came. */
export interface AuthStoreError {
  status?: number;
  statusText?: string;
  message?: string;
  code?: string;
}

/** What a store answers: a failure is recorded in `error`; `refetch` always resolves. */
export interface AuthStoreState<T> {
  data: T | null;
  error: AuthStoreError | null;
  /** True until a read has answered while there is no data. */
  isPending: boolean;
  /** True while a read runs. */
  isRefetching: boolean;
  /** Starts a read; resolves once the store has settled (no read of it runs), never rejects. */
  refetch: () => Promise<void>;
}

export type AuthStoreName = 'session' | 'activeOrganization' | 'listOrganizations';

/** The sign-in service's address: the API base followed by "/auth", or "/api/auth" on this origin. */
export function authBaseUrl(apiBase: string = configuredApiBase()): string {
  const base = apiBase.trim().replace(/\/+$/, '');
  if (base) return `${base}/auth`;
  return new URL('/api/auth', window.location.href).href;
}

// ISO 8601 date-times with a zone, as the service writes its dates ("2026-03-01T10:00:00.000Z").
const ISO_DATE_TIME = /^(\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2})(?:\.(\d{1,9}))?(Z|[+-]\d{2}:\d{2})$/;
// The fields of the service's records that hold dates. Only these are revived: a name or any other
// text that happens to look like a date stays a text.
const DATE_FIELDS = new Set(['verificationRequiredAt', 'expiresAt', 'createdAt', 'updatedAt']);

/** A JSON reviver that turns the date fields' date-time texts into dates; everything else stays as it is. */
export function reviveDates(key: string, value: unknown): unknown {
  if (typeof value !== 'string' || !DATE_FIELDS.has(key)) return value;
  const match = ISO_DATE_TIME.exec(value);
  if (!match) return value;
  const [, dateTime, fraction = '', zone] = match;
  // Date parsing takes milliseconds only; finer fractions are cut to them.
  const date = new Date(`${dateTime}.${fraction.padEnd(3, '0').slice(0, 3)}${zone}`);
  return Number.isNaN(date.getTime()) ? value : date;
}

/** Which stores read again after a successful call of the sign-in service at `path`. */
export interface ReadsAfterCall {
  session: boolean;
  activeOrganization: boolean;
  listOrganizations: boolean;
  /** Other tabs are told that this tab's session changed. */
  tellOtherTabs: boolean;
}

const SESSION_CHANGING_PATHS = new Set([
  '/sign-out',
  '/sign-up/email',
  '/sign-in/email',
  '/update-user',
  '/update-session',
  '/delete-user',
  '/verify-email',
  '/revoke-sessions',
  '/revoke-session',
  '/revoke-other-sessions',
  '/change-email',
  '/change-password',
  '/sign-in/email-otp',
  '/email-otp/verify-email',
  '/email-otp/request-email-change',
  '/organization/create',
  '/organization/delete',
  '/organization/remove-member',
  '/organization/leave',
  '/organization/accept-invitation',
]);
const ORGANIZATION_LIST_PATHS = new Set(['/organization/create', '/organization/delete', '/organization/update']);
const OTHER_TABS_PATHS = new Set(['/sign-out', '/update-user', '/update-session']);

export function readsAfterCall(path: string): ReadsAfterCall {
  // Every way of setting the active organization (or team) changes the session.
  const session = SESSION_CHANGING_PATHS.has(path) || path.startsWith('/organization/set-active');
  return {
    session,
    activeOrganization: session || path.startsWith('/organization/'),
    listOrganizations: ORGANIZATION_LIST_PATHS.has(path),
    tellOtherTabs: OTHER_TABS_PATHS.has(path),
  };
}

// The reads after a call start a moment later, once the caller's own steps after the answer have
// run (a read the caller starts itself is then the older one and gives way).
const READ_AFTER_CALL_DELAY_MS = 10;
// The session is read when the page shows again or comes online at most this often.
const SESSION_REVISIT_INTERVAL_MS = 5000;
// A session read that answered this recently serves a new first reader (a view mounting right
// after a sign-in's own read), as a store stays mounted this long after its last reader leaves.
const SESSION_FRESH_FOR_MOUNT_MS = 1000;
const OTHER_TABS_CHANNEL = 'quarlent.auth-session';

/** Reads an answer of the sign-in service; failures come as an `AuthStoreError`. */
async function readAuthAnswer(url: string, signal: AbortSignal): Promise<unknown> {
  // The platform's request function sends through the page's fetch as it is at the call, with the
  // credentials included, so the desktop session's bearer token applies. No correlation id: the
  // sign-in service's cross-origin rules do not admit that header.
  const answer = await requestApiAnswer(url, {
    uncorrelated: true,
    credentials: 'include',
    signal,
    readError: async (failed, cause) => (failed === null ? storeErrorOfFailure(cause) : storeErrorOfAnswer(failed)),
  });
  return readJsonBody(answer, reviveDates);
}

class AuthStoreReadError extends Error {
  constructor(readonly info: AuthStoreError) {
    super(info.message ?? `The sign-in service answered ${String(info.status)}`);
  }
}

function storeErrorOfFailure(cause: unknown): AuthStoreReadError {
  return new AuthStoreReadError({ message: cause instanceof Error ? cause.message : 'The sign-in service could not be reached' });
}

async function storeErrorOfAnswer(answer: Response): Promise<AuthStoreReadError> {
  const info: AuthStoreError = { status: answer.status, statusText: answer.statusText };
  try {
    const body = await readJsonBody(answer);
    if (typeof body === 'object' && body !== null) {
      const { code, message } = body as { code?: unknown; message?: unknown };
      if (typeof code === 'string') info.code = code;
      if (typeof message === 'string') info.message = message;
    }
  } catch {
    // A body that is no JSON leaves the status alone.
  }
  return new AuthStoreReadError(info);
}

function storeErrorOf(error: unknown): AuthStoreError {
  if (error instanceof AuthStoreReadError) return error.info;
  return { message: error instanceof Error ? error.message : String(error) };
}

function sameJson(one: unknown, other: unknown): boolean {
  return JSON.stringify(one) === JSON.stringify(other);
}

function sameState(one: AuthStoreState<unknown>, other: AuthStoreState<unknown>): boolean {
  return (
    one.data === other.data &&
    one.error === other.error &&
    one.isPending === other.isPending &&
    one.isRefetching === other.isRefetching
  );
}

interface AuthStoreOptions<T> {
  url: () => string;
  /** The answer as the store holds it (null: nothing, as "signed out"). */
  read: (value: unknown) => T | null;
  /** How recent an answer serves a new first reader without a read. */
  freshForMountMs?: number;
  /** Runs while the store has readers; answers its stop. */
  whileMounted?: (read: () => void) => () => void;
}

/** One store: its atom, a read that supersedes any read running, and whether it has readers. */
export interface AuthStore<T> {
  readonly atom: ReadableAtom<AuthStoreState<T>>;
  refetch: () => Promise<void>;
  mounted: () => boolean;
  reset: () => void;
}

function createAuthStore<T>({ url, read, freshForMountMs = 0, whileMounted }: AuthStoreOptions<T>): AuthStore<T> {
  let lastAnswerAt = Number.NEGATIVE_INFINITY;
  let isMounted = false;

  const initial: AuthStoreState<T> = { data: null, error: null, isPending: true, isRefetching: false, refetch: () => refetch() };
  const store: WritableAtom<AuthStoreState<T>> = atom(initial);
  // The value without mounting the store (a read of `get()` from no reader mounts it, which reads).
  const held = (): AuthStoreState<T> => store.value ?? initial;
  const put = (next: Omit<AuthStoreState<T>, 'refetch'>) => {
    const current = held();
    const state = { ...next, refetch: current.refetch };
    if (!sameState(current, state)) store.set(state);
  };

  const latest = createLatestLoad<T | null>({
    load: async (signal) => read(await readAuthAnswer(url(), signal)),
    take: (answer) => {
      lastAnswerAt = Date.now();
      const { data } = held();
      // An answer equal to the data held keeps the object, so views that compare it stay put.
      put({ data: data !== null && answer !== null && sameJson(data, answer) ? data : answer, error: null, isPending: false, isRefetching: false });
    },
    fail: (failure) => {
      const error = storeErrorOf(failure);
      put({ data: error.status === 401 ? null : held().data, error, isPending: false, isRefetching: false });
    },
  });

  // Resolves once no read runs: a read that a newer one superseded waits for the newer one.
  const settled = async () => {
    for (let running = latest.running(); running !== null; running = latest.running()) await running;
  };

  function refetch(): Promise<void> {
    latest.drop();
    const { data } = held();
    put({ data, error: null, isPending: data === null, isRefetching: true });
    void latest.run();
    // A listener that throws while the answer is put in must not turn the read into a rejection.
    return settled().catch(() => undefined);
  }

  onMount(store, () => {
    isMounted = true;
    // The first reader's read starts after the mount, so that whoever follows the store's mounts
    // sees it start.
    const timer = setTimeout(() => {
      if (latest.running() !== null || Date.now() - lastAnswerAt < freshForMountMs) return;
      void refetch();
    }, 0);
    const stop = whileMounted?.(() => void refetch()) ?? (() => undefined);
    return () => {
      isMounted = false;
      clearTimeout(timer);
      stop();
    };
  });

  return {
    atom: store,
    refetch,
    mounted: () => isMounted,
    reset: () => {
      latest.drop();
      lastAnswerAt = Number.NEGATIVE_INFINITY;
      put({ data: null, error: null, isPending: true, isRefetching: false });
    },
  };
}

function readSession(value: unknown): AuthSession | null {
  if (typeof value !== 'object' || value === null) return null;
  const { session, user } = value as { session?: unknown; user?: unknown };
  if (!session || !user) return null;
  return value as AuthSession;
}

/** The three stores over one sign-in service, and the rule its client calls after each call. */
export interface AuthStores {
  readonly session: AuthStore<AuthSession>;
  readonly activeOrganization: AuthStore<Organization>;
  readonly listOrganizations: AuthStore<OrganizationSummary[]>;
  /** Re-reads the stores that a successful call at `path` (below the service's address) changed. */
  readAfterCall: (path: string) => void;
}

/** Makes the stores of the service at `baseUrl` (by default the page's, as it is at each read). */
export function createAuthStores(baseUrl: () => string = () => authBaseUrl()): AuthStores {
  // Other tabs' notices of a changed session; null where the browser has no channel between tabs.
  const openChannel = () => (typeof BroadcastChannel === 'function' ? new BroadcastChannel(OTHER_TABS_CHANNEL) : null);
  let channel: BroadcastChannel | null = null;

  const session = createAuthStore<AuthSession>({
    url: () => `${baseUrl()}/get-session`,
    read: readSession,
    freshForMountMs: SESSION_FRESH_FOR_MOUNT_MS,
    whileMounted: (read) => {
      // Only these re-reads count against the interval: a failed first read, or a sign-in's read,
      // must not keep the read that the network's return asks for from happening.
      let lastRevisitAt = Number.NEGATIVE_INFINITY;
      const revisit = () => {
        if (typeof navigator !== 'undefined' && !navigator.onLine) return;
        if (Date.now() - lastRevisitAt < SESSION_REVISIT_INTERVAL_MS) return;
        lastRevisitAt = Date.now();
        read();
      };
      const stopReloads = followPageReloads({ visible: revisit, online: revisit });
      channel = openChannel();
      if (channel) channel.onmessage = () => read();
      return () => {
        stopReloads();
        channel?.close();
        channel = null;
      };
    },
  });
  const activeOrganization = createAuthStore<Organization>({
    url: () => `${baseUrl()}/organization/get-full-organization`,
    read: (value) => (typeof value === 'object' && value !== null ? (value as Organization) : null),
  });
  const listOrganizations = createAuthStore<OrganizationSummary[]>({
    url: () => `${baseUrl()}/organization/list`,
    read: (value) => (Array.isArray(value) ? (value as OrganizationSummary[]) : null),
  });

  const tellOtherTabs = () => {
    if (channel) {
      channel.postMessage({ event: 'session-changed' });
      return;
    }
    const once = openChannel();
    once?.postMessage({ event: 'session-changed' });
    once?.close();
  };

  const readAfterCall = (path: string) => {
    const reads = readsAfterCall(path);
    if (reads.tellOtherTabs) tellOtherTabs();
    setTimeout(() => {
      // A store without readers reads when its next reader comes.
      if (reads.session && session.mounted()) void session.refetch();
      if (reads.activeOrganization && activeOrganization.mounted()) void activeOrganization.refetch();
      if (reads.listOrganizations && listOrganizations.mounted()) void listOrganizations.refetch();
    }, READ_AFTER_CALL_DELAY_MS);
  };

  const stores: AuthStores = { session, activeOrganization, listOrganizations, readAfterCall };
  if (import.meta.env.MODE === 'test') registerStoresForTestCleanup(stores);
  return stores;
}

// A store stops a second after its last reader leaves and then removes its listeners; in tests
// the window may be gone by then. The test set-up stops these stores at the end of each file.
function registerStoresForTestCleanup(stores: AuthStores): void {
  const registry = globalThis as { [TEST_AUTH_STORES]?: unknown[] };
  (registry[TEST_AUTH_STORES] ??= []).push(stores.session.atom, stores.activeOrganization.atom, stores.listOrganizations.atom);
}

const TEST_AUTH_STORES = Symbol.for('quarlent.testing.authStores');

/** The page's stores. */
export const authStores: AuthStores = createAuthStores();

function useAuthStore<T>(store: AuthStore<T>): AuthStoreState<T> {
  return useSyncExternalStore(
    (onChange) => store.atom.listen(onChange),
    () => store.atom.get(),
    () => store.atom.get(),
  );
}

// Set by `resetAuthStoresForTesting`: the stores may still be subscribed from an earlier test,
// so the next component that reads the session starts the read itself.
let readOnNextUse = false;

// The session store lives as long as the page: once a view has read it, it stays subscribed, so
// its visibility, network and cross-tab listeners are not torn down and set up again as views come and go.
let sessionStoreKept = false;

function keepSessionStore(): void {
  if (sessionStoreKept) return;
  sessionStoreKept = true;
  authStores.session.atom.listen(() => undefined);
}

/** The session store. */
export function useAuthSession(): AuthStoreState<AuthSession> {
  useEffect(() => {
    keepSessionStore();
    if (!readOnNextUse) return;
    readOnNextUse = false;
    void refetchSession();
  }, []);
  return useAuthStore(authStores.session);
}

/** The active-organization store. */
export function useActiveOrganization(): AuthStoreState<Organization> {
  return useAuthStore(authStores.activeOrganization);
}

/** The organization-list store. */
export function useListOrganizations(): AuthStoreState<OrganizationSummary[]> {
  return useAuthStore(authStores.listOrganizations);
}

/** A store's current value outside a component. */
export function readAuthStore<T>(name: AuthStoreName, stores: AuthStores = authStores): AuthStoreState<T> {
  return stores[name].atom.get() as AuthStoreState<unknown> as AuthStoreState<T>;
}

/** The session store's current value outside a component. */
export function currentAuthSession(stores: AuthStores = authStores): AuthStoreState<AuthSession> {
  return stores.session.atom.get();
}

/** Reads the session again; resolves when the read has settled (never rejects). */
export function refetchSession(stores: AuthStores = authStores): Promise<void> {
  // After a reset, this read is the one the next reader would have started.
  if (stores === authStores) readOnNextUse = false;
  return stores.session.refetch();
}

/** Returns the three stores to "pending, no data" (each test starts signed out and unread). */
export function resetAuthStoresForTesting(): void {
  authStores.session.reset();
  authStores.activeOrganization.reset();
  authStores.listOrganizations.reset();
  readOnNextUse = true;
}
