import { describe, expect, it } from 'vitest';
import { FakeWorkspaceServer } from '../../testing/fakeWorkspaceServer';
import { createDesktopSessionFetch, type DesktopSessionShell } from './desktopSessionFetch';

const API_BASE = 'https://api.example.test/api';
const PAGE = 'app://localhost/chat/new';

interface Sent {
  input: unknown;
  request: Request;
}

/** A previous fetch that records what it was given and answers from the fake server. */
function recordingFetch(server: FakeWorkspaceServer, answer?: (request: Request) => Response | undefined) {
  const sent: Sent[] = [];
  const previousFetch = async (input: RequestInfo | URL, init?: RequestInit) => {
    const request = input instanceof Request ? input : new Request(new URL(String(input), PAGE), init);
    sent.push({ input, request });
    return answer?.(request) ?? (await server.handle(request)) ?? new Response('page', { status: 200 });
  };
  return { sent, previousFetch };
}

/** A shell whose writes can be held, recording what it stored. */
function fakeSessionShell() {
  const writes: (string | null)[] = [];
  let failure: string | null = null;
  let gate: Promise<void> | null = null;
  let release = () => {};
  const shell: DesktopSessionShell = {
    readSession: () => Promise.resolve(null),
    writeSession: async (token) => {
      if (gate) await gate;
      if (failure !== null) throw new Error(failure);
      writes.push(token);
    },
  };
  return {
    shell,
    writes,
    failWith: (text: string | null) => {
      failure = text;
    },
    hold: () => {
      gate = new Promise<void>((resolve) => {
        release = () => {
          gate = null;
          resolve();
        };
      });
      return () => {
        release();
      };
    },
  };
}

function setup(initialToken: string | null, answer?: (request: Request) => Response | undefined) {
  const server = new FakeWorkspaceServer();
  const { sent, previousFetch } = recordingFetch(server, answer);
  const shell = fakeSessionShell();
  const session = createDesktopSessionFetch({
    apiBase: API_BASE,
    previousFetch,
    shell: shell.shell,
    initialToken,
    pageAddress: () => PAGE,
  });
  const lastAuthorization = () => sent.at(-1)?.request.headers.get('Authorization') ?? null;
  return { server, sent, shell, session, fetch: session.fetch, lastAuthorization };
}

const tick = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('which requests the wrapper rebases and sends with the token', () => {
  const cases: { name: string; input: () => RequestInfo | URL; url: string; withToken: boolean }[] = [
    { name: '"/api/chats?x=1" is rebased', input: () => '/api/chats?x=1', url: `${API_BASE}/chats?x=1`, withToken: true },
    { name: 'the base path itself is under the base', input: () => API_BASE, url: API_BASE, withToken: true },
    { name: 'a URL object under the base', input: () => new URL(`${API_BASE}/chats`), url: `${API_BASE}/chats`, withToken: true },
    { name: 'a request object under the base', input: () => new Request(`${API_BASE}/chats`), url: `${API_BASE}/chats`, withToken: true },
    { name: '"/apix" stays on the page origin', input: () => '/apix', url: 'app://localhost/apix', withToken: false },
    { name: '"/apiary" stays on the page origin', input: () => '/apiary', url: 'app://localhost/apiary', withToken: false },
    { name: '"/other" stays on the page origin', input: () => '/other', url: 'app://localhost/other', withToken: false },
    { name: 'a path that only begins with the base letters', input: () => 'https://api.example.test/apiary/x', url: 'https://api.example.test/apiary/x', withToken: false },
    { name: 'another path on the API origin', input: () => 'https://api.example.test/other', url: 'https://api.example.test/other', withToken: false },
    { name: 'a dot segment that leaves the base', input: () => `${API_BASE}/../other`, url: 'https://api.example.test/other', withToken: false },
    { name: 'another origin with the same path', input: () => 'https://evil.example/api/chats', url: 'https://evil.example/api/chats', withToken: false },
    { name: 'the API host over http', input: () => 'http://api.example.test/api/chats', url: 'http://api.example.test/api/chats', withToken: false },
    { name: 'the API host on another port', input: () => 'https://api.example.test:8443/api/chats', url: 'https://api.example.test:8443/api/chats', withToken: false },
  ];

  it.each(cases)('$name', async ({ input, url, withToken }) => {
    const { fetch, sent } = setup('stored-token');
    await fetch(input());
    const { request } = sent[0]!;
    expect(request.url).toBe(url);
    expect(request.headers.get('Authorization')).toBe(withToken ? 'Bearer stored-token' : null);
    if (withToken) {
      expect(request.credentials).toBe('omit');
      expect(request.redirect).toBe('error');
    }
  });

  it('passes a request outside the base on exactly as the caller gave it', async () => {
    const { fetch, sent } = setup('stored-token');
    const init = { credentials: 'include' as const, headers: { 'X-Test': '1' } };
    await fetch('/other', init);
    expect(sent[0]!.input).toBe('/other');
    expect(sent[0]!.request.headers.get('X-Test')).toBe('1');
  });
});

describe('the headers and modes of a request under the base', () => {
  it('replaces the caller’s Authorization with the token and keeps it when there is no token', async () => {
    const withToken = setup('stored-token');
    await withToken.fetch('/api/chats', { headers: { Authorization: 'Basic abc', 'X-Other': 'kept' } });
    expect(withToken.lastAuthorization()).toBe('Bearer stored-token');
    expect(withToken.sent[0]!.request.headers.get('X-Other')).toBe('kept');

    const withoutToken = setup(null);
    await withoutToken.fetch('/api/chats', { headers: { Authorization: 'Basic abc' } });
    expect(withoutToken.lastAuthorization()).toBe('Basic abc');
  });

  it('sends no cookie and no Authorization without a token, whatever the caller asked', async () => {
    const { fetch, sent, server } = setup(null);
    await fetch('/api/auth/get-session', { credentials: 'include', redirect: 'follow' });
    expect(sent[0]!.request.credentials).toBe('omit');
    expect(sent[0]!.request.redirect).toBe('error');
    expect(server.requests[0]).toMatchObject({ path: '/auth/get-session', authorization: null, cookie: null });
  });

  it('keeps the method and body of a POST', async () => {
    const { fetch, server } = setup('stored-token');
    await fetch('/api/chats', { method: 'POST', body: '{"title":"x"}', headers: { 'Content-Type': 'application/json' } });
    expect(server.requests[0]).toMatchObject({ method: 'POST', path: '/chats', body: '{"title":"x"}' });
  });
});

describe('keeping the stored token in step with authentication answers', () => {
  const withToken = (token: string) => () => new Response('{}', { headers: { 'set-auth-token': token } });

  it('stores a new token before sending it; requests during the write still carry the old one', async () => {
    const { fetch, shell, session, lastAuthorization } = setup('old', (request) =>
      request.url.endsWith('/auth/sign-in/email') ? withToken('new')() : undefined,
    );
    const release = shell.hold();
    const signIn = fetch('/api/auth/sign-in/email', { method: 'POST', body: '{}' });
    await tick();
    await fetch('/api/chats');
    expect(lastAuthorization()).toBe('Bearer old');
    release();
    await signIn;
    expect(shell.writes).toEqual(['new']);
    expect(session.currentToken()).toBe('new');
    await fetch('/api/chats');
    expect(lastAuthorization()).toBe('Bearer new');
  });

  it('writes nothing when the announced token is the current one or the header is empty', async () => {
    for (const announced of ['same', '']) {
      const { fetch, shell, session } = setup('same', withToken(announced));
      await fetch('/api/auth/get-session');
      expect(shell.writes).toEqual([]);
      expect(session.currentToken()).toBe('same');
    }
  });

  it('ignores set-auth-token outside the authentication paths and on answers that are not a success', async () => {
    const elsewhere = setup('old', withToken('new'));
    await elsewhere.fetch('/api/chats');
    expect(elsewhere.shell.writes).toEqual([]);

    const refused = setup('old', () => new Response('{}', { status: 401, headers: { 'set-auth-token': 'new' } }));
    await refused.fetch('/api/auth/sign-in/email', { method: 'POST' });
    expect(refused.shell.writes).toEqual([]);
    expect(refused.session.currentToken()).toBe('old');
  });

  it('stops sending the token at once on sign-out and stores null, even when a token is announced', async () => {
    const { fetch, shell, session, lastAuthorization } = setup('old', (request) =>
      request.url.endsWith('/auth/sign-out') ? withToken('ignored')() : undefined,
    );
    const release = shell.hold();
    const signOut = fetch('/api/auth/sign-out', { method: 'POST' });
    await tick();
    expect(session.currentToken()).toBeNull();
    await fetch('/api/chats');
    expect(lastAuthorization()).toBeNull();
    release();
    await signOut;
    expect(shell.writes).toEqual([null]);
  });

  it('forgets the token after a sign-out the server refused: null is stored and no request carries it', async () => {
    const { fetch, shell, session, lastAuthorization } = setup('old', (request) =>
      request.url.endsWith('/auth/sign-out') ? new Response('{}', { status: 500 }) : undefined,
    );
    const refused = await fetch('/api/auth/sign-out', { method: 'POST' });
    expect(refused.status).toBe(500);
    expect(shell.writes).toEqual([]);
    await session.forgetSession();
    expect(shell.writes).toEqual([null]);
    expect(session.currentToken()).toBeNull();
    await fetch('/api/chats');
    expect(lastAuthorization()).toBeNull();
  });

  it('lets an authentication answer of a request sent before a sign-out change nothing', async () => {
    let answerSignIn = () => {};
    const signInAnswered = new Promise<void>((resolve) => {
      answerSignIn = resolve;
    });
    const server = new FakeWorkspaceServer();
    const shell = fakeSessionShell();
    const session = createDesktopSessionFetch({
      apiBase: API_BASE,
      shell: shell.shell,
      initialToken: 'old',
      pageAddress: () => PAGE,
      previousFetch: (async (input: Request) => {
        if (input.url.endsWith('/auth/get-session')) {
          await signInAnswered;
          return new Response('{}', { headers: { 'set-auth-token': 'late' } });
        }
        return (await server.handle(input)) ?? new Response(null, { status: 404 });
      }) as typeof fetch,
    });
    const early = session.fetch('/api/auth/get-session');
    await session.fetch('/api/auth/sign-out', { method: 'POST' });
    answerSignIn();
    await early;
    expect(shell.writes).toEqual([null]);
    expect(session.currentToken()).toBeNull();
  });

  it('skips a queued write that a newer token replaced before it started', async () => {
    const tokens = ['first', 'second', 'third'];
    const { fetch, shell, session } = setup('old', (request) =>
      request.url.includes('/auth/') ? withToken(tokens.shift() ?? 'none')() : undefined,
    );
    const release = shell.hold();
    const first = fetch('/api/auth/get-session');
    await tick();
    // The first write is under way; the next two queue behind it, one after the other.
    const second = fetch('/api/auth/get-session');
    await tick();
    const third = fetch('/api/auth/get-session');
    await tick();
    release();
    await Promise.all([first, second, third]);
    expect(shell.writes).toEqual(['first', 'third']);
    expect(session.currentToken()).toBe('third');
  });

  it('rejects the request whose answer could not be stored, keeps the old token, and runs later writes', async () => {
    const tokens = ['unstorable', 'stored'];
    const { fetch, shell, session } = setup('old', (request) =>
      request.url.includes('/auth/') ? withToken(tokens.shift() ?? 'none')() : undefined,
    );
    shell.failWith('Could not save session to native credential storage');
    await expect(fetch('/api/auth/get-session')).rejects.toThrow('Could not save session to native credential storage');
    expect(session.currentToken()).toBe('old');

    shell.failWith(null);
    await fetch('/api/auth/get-session');
    expect(shell.writes).toEqual(['stored']);
    expect(session.currentToken()).toBe('stored');
  });
});
