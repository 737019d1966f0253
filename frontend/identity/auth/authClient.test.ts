// The authentication client against the fake server: sign-in and sign-out with the stores they
// refresh, the cross-tab notice, and desktop session mode (bearer token, no cookie, token written
// through the shell).
import { setupServer } from 'msw/node';
import { afterAll, afterEach, beforeAll, beforeEach, describe, expect, it } from 'vitest';
import { createDesktopSessionFetch } from '../../platform/session';
import { FakeWorkspaceServer, json, mswHandlers } from '../../testing/fakeWorkspaceServer';
import { createQuarlentAuthClient, pathBelow, type QuarlentAuthClient } from './authClient';
import { authBaseUrl, createAuthStores, currentAuthSession, type AuthStores } from './authStores';

const ORIGIN = 'https://auth.quarlent.example';
const API_BASE = `${ORIGIN}/api`;

const network = setupServer();
let server: FakeWorkspaceServer;
let networkFetch: typeof fetch;
let written: (string | null)[];
let client: QuarlentAuthClient;
let stores: AuthStores;

beforeAll(() => {
  network.listen({ onUnhandledRequest: 'error' });
  networkFetch = globalThis.fetch;
});
afterAll(() => network.close());
beforeEach(() => {
  server = new FakeWorkspaceServer();
  network.use(...mswHandlers(server, ORIGIN));
  written = [];
  stores = createAuthStores(() => authBaseUrl(API_BASE));
  client = createQuarlentAuthClient(authBaseUrl(API_BASE), stores);
});
afterEach(() => {
  network.resetHandlers();
  globalThis.fetch = networkFetch;
  localStorage.clear();
});

/** Puts the desktop session's fetch in place of the global one, as the start-up does after the client exists. */
function enterDesktopSessionMode(initialToken: string | null = null) {
  const session = createDesktopSessionFetch({
    apiBase: API_BASE,
    previousFetch: networkFetch,
    shell: {
      readSession: () => Promise.resolve(initialToken),
      writeSession: (token) => {
        written.push(token);
        return Promise.resolve();
      },
    },
    initialToken,
    pageAddress: () => `${ORIGIN}/`,
  });
  globalThis.fetch = session.fetch;
  return session;
}

function addAda() {
  const user = server.addUser({ email: 'ada@example.com', verificationRequiredAt: '2026-03-01T10:00:00.000Z' });
  server.auth.passwords.set(user.id, 'correct horse');
  return user;
}

/** Keeps a session store in use, as a mounted view does. */
function watchSession(watched: AuthStores): () => void {
  return watched.session.atom.subscribe(() => undefined);
}

/** Waits until the store's value passes the check, following its updates. */
function storeValue(check: (value: ReturnType<typeof currentAuthSession>) => boolean) {
  return new Promise<ReturnType<typeof currentAuthSession>>((resolve, reject) => {
    const timer = setTimeout(() => reject(new Error(`store never matched: ${JSON.stringify(currentAuthSession(stores))}`)), 30_000);
    const unsubscribe = stores.session.atom.subscribe(() => {
      const value = currentAuthSession(stores);
      if (!check(value)) return;
      clearTimeout(timer);
      queueMicrotask(() => unsubscribe());
      resolve(value);
    });
  });
}

describe('authentication client', () => {
  it('places the service under the API base, or under "/api/auth" of the page without one', () => {
    expect(authBaseUrl('https://x.example/api/ ')).toBe('https://x.example/api/auth');
    expect(authBaseUrl('https://x.example/api//')).toBe('https://x.example/api/auth');
    expect(authBaseUrl('')).toBe(new URL('/api/auth', window.location.href).href);
  });

  it.each([
    ['an absolute service address', 'https://x.example/api/auth', 'https://x.example/api/auth/organization/set-active?x=1', '/organization/set-active'],
    ['the page-relative address', '/api/auth', `${window.location.origin}/api/auth/sign-out`, '/sign-out'],
    ['a request outside the service', 'https://x.example/api/auth', 'https://x.example/api/authority/sign-out', '/api/authority/sign-out'],
  ])('names the called path below %s', (_case, base, url, path) => {
    expect(pathBelow(base, url)).toBe(path);
  });

  it('signs in with the bearer token of desktop session mode, writes the new token through the shell and fills the session store', async () => {
    const user = addAda();
    // The desktop fetch is installed after the client was made: calls must still pass through it.
    const desktop = enterDesktopSessionMode();
    const unsubscribe = watchSession(stores);
    try {
      // The store in use has read once and found nobody signed in.
      await storeValue((value) => !value.isPending && !value.isRefetching);
      expect(server.requestsTo('/auth/get-session')).toHaveLength(1);

      const { data, error } = await client.signIn.email({ email: 'ada@example.com', password: 'correct horse' });
      expect(error).toBeNull();
      expect(data).toMatchObject({ user: { id: user.id } });
      expect(server.requestsTo('/auth/sign-in/email')).toHaveLength(1);
      const token = desktop.currentToken();
      expect(token).toMatch(/^token-/);
      expect(written).toEqual([token]);

      // The store reads the session again after the sign-in, carrying the token and no cookie.
      const signedIn = await storeValue((value) => value.data !== null);
      expect(signedIn.data?.user.email).toBe('ada@example.com');
      expect(signedIn.data?.user.verificationRequiredAt).toEqual(new Date('2026-03-01T10:00:00.000Z'));
      const reads = server.requestsTo('/auth/get-session');
      expect(reads).toHaveLength(2);
      expect(reads[1]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    } finally {
      unsubscribe();
    }
  });

  it('refuses a wrong password as a value, not a rejection, and keeps the user signed out', async () => {
    addAda();
    enterDesktopSessionMode();
    const { data, error } = await client.signIn.email({ email: 'ada@example.com', password: 'wrong' });
    expect(data).toBeNull();
    expect(error).toMatchObject({ status: 401, code: 'INVALID_EMAIL_OR_PASSWORD' });
    expect(written).toEqual([]);
  });

  it('sends browser requests with the server cookies included', async () => {
    const seen: RequestCredentials[] = [];
    globalThis.fetch = (input, init) => {
      seen.push(init?.credentials ?? (input instanceof Request ? input.credentials : 'same-origin'));
      return networkFetch(input, init);
    };
    await client.getSession({ query: { disableCookieCache: true } });
    expect(seen).toEqual(['include']);
    expect(server.requests[0]?.url).toBe(`${API_BASE}/auth/get-session?disableCookieCache=true`);
  });

  it('signs out: the store turns null, the shell forgets the token, and other tabs are told', async () => {
    const user = addAda();
    enterDesktopSessionMode(server.startSession(user.id));
    const unsubscribe = watchSession(stores);
    const otherTab = new BroadcastChannel('quarlent.auth-session');
    const told = new Promise<unknown>((resolve) => {
      otherTab.onmessage = (message) => resolve(message.data);
    });
    try {
      await storeValue((value) => value.data?.user.id === user.id);
      const { error } = await client.signOut();
      expect(error).toBeNull();
      expect(written).toEqual([null]);
      await storeValue((value) => value.data === null && !value.isPending);
      expect(await told).toEqual({ event: 'session-changed' });
    } finally {
      otherTab.close();
      unsubscribe();
    }
  });

  it('reads the session again when another tab signs out', async () => {
    const user = addAda();
    const token = server.startSession(user.id);
    enterDesktopSessionMode(token);
    const otherStores = createAuthStores(() => authBaseUrl(API_BASE));
    const other = createQuarlentAuthClient(authBaseUrl(API_BASE), otherStores);
    const unsubscribe = [watchSession(stores), watchSession(otherStores)];
    try {
      await storeValue((value) => value.data?.user.id === user.id);
      // The other tab signs out: the server forgets the session and the tab tells the others.
      await other.signOut();
      await storeValue((value) => value.data === null);
    } finally {
      for (const stop of unsubscribe) stop();
    }
  });

  it('keeps the session through a failed read other than 401, and drops it on a 401', async () => {
    const user = addAda();
    enterDesktopSessionMode(server.startSession(user.id));
    await currentAuthSession(stores).refetch();
    const signedIn = currentAuthSession(stores).data;
    expect(signedIn?.user.id).toBe(user.id);

    server.route('GET', '/auth/get-session', () => json({ code: 'INTERNAL', message: 'down' }, { status: 500 }));
    await currentAuthSession(stores).refetch();
    expect(currentAuthSession(stores)).toMatchObject({ data: signedIn, error: { status: 500 } });

    server.route('GET', '/auth/get-session', () => json({ code: 'UNAUTHORIZED', message: 'gone' }, { status: 401 }));
    await currentAuthSession(stores).refetch();
    expect(currentAuthSession(stores)).toMatchObject({ data: null, error: { status: 401 } });
  });

  it('treats a session answer with neither session nor user as signed out', async () => {
    server.route('GET', '/auth/get-session', () => json({ session: null, user: null }));
    await currentAuthSession(stores).refetch();
    expect(currentAuthSession(stores)).toMatchObject({ data: null, error: null, isPending: false });
  });
});
