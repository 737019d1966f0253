// The sign-in stores over a fake fetch: when they read, what their flags say, which answer lands,
// how failures and signed-out answers show, the dates in answers, and the reads after calls,
// after the page shows again and after another tab's notice.
import { cleanStores } from 'nanostores';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { createAuthStores, readsAfterCall, reviveDates, type AuthStores } from './authStores';

const BASE = 'https://auth.quarlent.example/api/auth';

interface SentRequest {
  path: string;
  credentials: RequestCredentials | undefined;
  headers: Headers;
  answer: (response: Response | Error) => void;
}

let sent: SentRequest[];
let realFetch: typeof fetch;
let stores: AuthStores;
const stops: (() => void)[] = [];

beforeEach(() => {
  sent = [];
  realFetch = globalThis.fetch;
  // Each request waits until the test answers it.
  globalThis.fetch = (input, init) =>
    new Promise<Response>((resolve, reject) => {
      const url = new URL(input instanceof Request ? input.url : input);
      init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')));
      sent.push({
        path: url.pathname.slice('/api/auth'.length),
        credentials: init?.credentials,
        headers: new Headers(init?.headers),
        answer: (response) => (response instanceof Error ? reject(response) : resolve(response)),
      });
    });
  stores = createAuthStores(() => BASE);
});

afterEach(() => {
  for (const stop of stops.splice(0)) stop();
  // Unmounted at once: a store left mounted would hear the next test's page events.
  cleanStores(stores.session.atom, stores.activeOrganization.atom, stores.listOrganizations.atom);
  globalThis.fetch = realFetch;
  vi.useRealTimers();
});

const json = (body: unknown, status = 200) => new Response(JSON.stringify(body), { status, headers: { 'Content-Type': 'application/json' } });

const SESSION = {
  session: { id: 'session-1', activeOrganizationId: 'org-1' },
  user: { id: 'user-1', email: 'ada@example.com', name: 'Ada', emailVerified: true, verificationRequiredAt: null, locale: null },
};

function mount(store: keyof Omit<AuthStores, 'readAfterCall'>): void {
  stops.push(stores[store].atom.listen(() => undefined));
}

/** Waits until `count` requests have gone out and answers the newest. */
async function nextRequest(count: number): Promise<SentRequest> {
  await vi.waitFor(() => expect(sent).toHaveLength(count), { timeout: 30_000 });
  return sent[count - 1]!;
}

const paths = () => sent.map((request) => request.path);

describe('sign-in stores', () => {
  it('read once when the first reader comes, pending and reading until the answer, with cookies and no extra headers', async () => {
    mount('session');
    mount('session');
    const read = await nextRequest(1);
    expect(read).toMatchObject({ path: '/get-session', credentials: 'include' });
    expect([...read.headers.keys()]).toEqual([]);
    expect(stores.session.atom.get()).toMatchObject({ data: null, isPending: true, isRefetching: true });

    read.answer(json(SESSION));
    await vi.waitFor(() => expect(stores.session.atom.get()).toMatchObject({ data: SESSION, error: null, isPending: false, isRefetching: false }), {
      timeout: 30_000,
    });
    // A second reader of a mounted store, and a reader right after the answer, read nothing more.
    mount('session');
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(paths()).toEqual(['/get-session']);
  });

  it('let the newest read win and settle every refetch only when the newest has answered', async () => {
    const older = stores.activeOrganization.refetch();
    const first = await nextRequest(1);
    const newer = stores.activeOrganization.refetch();
    const second = await nextRequest(2);
    let olderSettled = false;
    void older.then(() => (olderSettled = true));

    first.answer(json({ id: 'org-old' }));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(olderSettled).toBe(false);
    expect(stores.activeOrganization.atom.get()).toMatchObject({ data: null, isRefetching: true });

    second.answer(json({ id: 'org-new' }));
    await Promise.all([older, newer]);
    expect(stores.activeOrganization.atom.get()).toMatchObject({ data: { id: 'org-new' }, isPending: false, isRefetching: false });
  });

  it.each([
    { name: '401 clears the data', answer: () => json({ code: 'UNAUTHORIZED', message: 'gone' }, 401), data: null, error: { status: 401, code: 'UNAUTHORIZED', message: 'gone' } },
    { name: '500 keeps the data', answer: () => json({ code: 'INTERNAL', message: 'down' }, 500), data: SESSION, error: { status: 500, code: 'INTERNAL', message: 'down' } },
    { name: 'an answer without JSON keeps the data', answer: () => new Response('bad gateway', { status: 502 }), data: SESSION, error: { status: 502 } },
    { name: 'a network failure keeps the data', answer: () => new TypeError('Failed to fetch'), data: SESSION, error: { message: 'Failed to fetch' } },
  ])('record a failed read: $name', async ({ answer, data, error }) => {
    const first = stores.session.refetch();
    (await nextRequest(1)).answer(json(SESSION));
    await first;
    const second = stores.session.refetch();
    (await nextRequest(2)).answer(answer());
    await second;
    const state = stores.session.atom.get();
    expect(state).toMatchObject({ data, isPending: false, isRefetching: false });
    expect(state.error).toEqual(expect.objectContaining(error));
  });

  it.each([
    ['neither session nor user', { session: null, user: null }],
    ['null', null],
    ['an empty body', ''],
  ])('read a session answer of %s as signed out', async (_case, body) => {
    const read = stores.session.refetch();
    (await nextRequest(1)).answer(body === '' ? new Response('', { status: 200 }) : json(body));
    await read;
    expect(stores.session.atom.get()).toMatchObject({ data: null, error: null, isPending: false });
  });

  it('keep the data object when an answer brings the same values, and turn date-times into dates', async () => {
    const withDate = { ...SESSION, user: { ...SESSION.user, verificationRequiredAt: '2026-03-01T10:00:00.000Z' } };
    const first = stores.session.refetch();
    (await nextRequest(1)).answer(json(withDate));
    await first;
    const held = stores.session.atom.get().data;
    expect(held?.user.verificationRequiredAt).toEqual(new Date('2026-03-01T10:00:00.000Z'));
    const second = stores.session.refetch();
    (await nextRequest(2)).answer(json(withDate));
    await second;
    expect(stores.session.atom.get().data).toBe(held);
  });

  it('reset to pending without data and drop a read on its way', async () => {
    const read = stores.listOrganizations.refetch();
    const request = await nextRequest(1);
    stores.listOrganizations.reset();
    await read;
    request.answer(json([{ id: 'org-1', name: 'One', slug: 'one' }]));
    await new Promise((resolve) => setTimeout(resolve, 20));
    expect(stores.listOrganizations.atom.get()).toMatchObject({ data: null, error: null, isPending: true, isRefetching: false });
  });
});

describe('date revival', () => {
  it.each([
    ['UTC with milliseconds', '2026-03-01T10:00:00.000Z', new Date(Date.UTC(2026, 2, 1, 10))],
    ['UTC without a fraction', '2026-03-01T10:00:00Z', new Date(Date.UTC(2026, 2, 1, 10))],
    ['an offset', '2026-03-01T12:30:00+02:30', new Date(Date.UTC(2026, 2, 1, 10))],
    ['seven fraction digits', '2026-03-01T10:00:00.1234567Z', new Date(Date.UTC(2026, 2, 1, 10, 0, 0, 123))],
    ['a date without a time', '2026-03-01', '2026-03-01'],
    ['a time without a zone', '2026-03-01T10:00:00', '2026-03-01T10:00:00'],
    ['an impossible hour', '2026-03-01T25:00:00Z', '2026-03-01T25:00:00Z'],
    ['text around a date', 'due 2026-03-01T10:00:00Z', 'due 2026-03-01T10:00:00Z'],
    ['a number', 42, 42],
  ])('%s', (_case, value, revived) => {
    expect(reviveDates('expiresAt', value)).toEqual(revived);
  });

  it('keeps a text that looks like a date in any other field, such as a name', () => {
    const answer = JSON.parse('{"id":"2026-03-01T10:00:00Z","name":"2026-03-01T10:00:00Z","createdAt":"2026-03-01T10:00:00Z"}', reviveDates) as Record<string, unknown>;
    expect(answer).toEqual({ id: '2026-03-01T10:00:00Z', name: '2026-03-01T10:00:00Z', createdAt: new Date(Date.UTC(2026, 2, 1, 10)) });
  });

  it('revives dates nested in an answer', () => {
    const answer = JSON.parse('{"invitations":[{"id":"i-1","expiresAt":"2026-03-08T09:00:00.000Z"}]}', reviveDates) as {
      invitations: { expiresAt: unknown }[];
    };
    expect(answer.invitations[0]?.expiresAt).toEqual(new Date('2026-03-08T09:00:00.000Z'));
  });
});

describe('reads after a call', () => {
  it.each([
    ['/sign-out', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: true }],
    ['/sign-in/email', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/sign-up/email', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/update-user', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: true }],
    ['/update-session', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: true }],
    ['/change-password', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/sign-in/email-otp', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/email-otp/verify-email', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/organization/set-active', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/organization/set-active-team', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/organization/create', { session: true, activeOrganization: true, listOrganizations: true, tellOtherTabs: false }],
    ['/organization/delete', { session: true, activeOrganization: true, listOrganizations: true, tellOtherTabs: false }],
    ['/organization/accept-invitation', { session: true, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/organization/update', { session: false, activeOrganization: true, listOrganizations: true, tellOtherTabs: false }],
    ['/organization/invite-member', { session: false, activeOrganization: true, listOrganizations: false, tellOtherTabs: false }],
    ['/get-session', { session: false, activeOrganization: false, listOrganizations: false, tellOtherTabs: false }],
    ['/send-verification-email', { session: false, activeOrganization: false, listOrganizations: false, tellOtherTabs: false }],
  ])('%s', (path, reads) => {
    expect(readsAfterCall(path)).toEqual(reads);
  });

  it('re-reads only the stores that have readers, and those the call changed', async () => {
    mount('session');
    mount('activeOrganization');
    await nextRequest(2);
    for (const read of sent) read.answer(json(read.path === '/get-session' ? SESSION : { id: 'org-1' }));
    await vi.waitFor(() => expect(stores.activeOrganization.atom.get().isRefetching).toBe(false), { timeout: 30_000 });

    stores.readAfterCall('/organization/update');
    await nextRequest(3);
    stores.readAfterCall('/organization/set-active');
    await nextRequest(5);
    await new Promise((resolve) => setTimeout(resolve, 30));
    // The organization list has no reader: it reads when one comes.
    expect(paths().slice(2).sort()).toEqual(['/get-session', '/organization/get-full-organization', '/organization/get-full-organization']);
  });
});

describe('session re-reads', () => {
  it('read the session when the page shows again or comes online, at most once in 5 s', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    mount('session');
    (await nextRequest(1)).answer(json(SESSION));
    await vi.waitFor(() => expect(stores.session.atom.get().isPending).toBe(false), { timeout: 30_000 });

    const show = () => document.dispatchEvent(new Event('visibilitychange'));
    // The first read of the mount does not count: the page showing again reads, coming online
    // right after does not.
    show();
    (await nextRequest(2)).answer(json(SESSION));
    window.dispatchEvent(new Event('online'));
    show();
    expect(sent).toHaveLength(2);

    vi.setSystemTime(Date.now() + 5_000);
    window.dispatchEvent(new Event('online'));
    (await nextRequest(3)).answer(json(SESSION));
    show();
    expect(paths()).toEqual(['/get-session', '/get-session', '/get-session']);
  });

  it('read the session when the network comes back soon after a first read failed', async () => {
    vi.useFakeTimers({ toFake: ['Date'] });
    mount('session');
    (await nextRequest(1)).answer(new TypeError('Failed to fetch'));
    await vi.waitFor(() => expect(stores.session.atom.get().error).not.toBeNull(), { timeout: 30_000 });

    vi.setSystemTime(Date.now() + 2_000);
    window.dispatchEvent(new Event('online'));
    (await nextRequest(2)).answer(json(SESSION));
    await vi.waitFor(() => expect(stores.session.atom.get().data).not.toBeNull(), { timeout: 30_000 });
  });

  it("read the session when another tab's notice arrives, and tell other tabs after a sign-out", async () => {
    mount('session');
    (await nextRequest(1)).answer(json(SESSION));
    const otherTab = new BroadcastChannel('quarlent.auth-session');
    stops.push(() => otherTab.close());
    const told = new Promise<unknown>((resolve) => {
      otherTab.onmessage = (message) => resolve(message.data);
    });

    otherTab.postMessage({ event: 'session-changed' });
    (await nextRequest(2)).answer(json({ session: null, user: null }));
    await vi.waitFor(() => expect(stores.session.atom.get()).toMatchObject({ data: null, isPending: false }), { timeout: 30_000 });

    stores.readAfterCall('/sign-out');
    expect(await told).toEqual({ event: 'session-changed' });
    (await nextRequest(3)).answer(json({ session: null, user: null }));
  });
});
