import { afterEach, describe, expect, it, vi } from 'vitest';
import { FakeWorkspaceServer } from '../../testing/fakeWorkspaceServer';
import { createDesktopSessionFetch } from '../session/desktopSessionFetch';
import { FetchEventStream, openEventStream } from './eventStream';
import { WorkspaceEventBus } from './workspaceEventBus';

const session = vi.hoisted(() => ({ desktop: false }));
vi.mock('../session/desktopSessionBootstrap', async (importOriginal) => ({
  ...(await importOriginal<typeof import('../session/desktopSessionBootstrap')>()),
  isDesktopSessionMode: () => session.desktop,
}));

const API_BASE = 'https://api.example.test/api';
const STREAM_URL = `${API_BASE}/workspace-events?projectId=p1`;

/** The page's wrapped fetch in desktop session mode, sending to the fake server. */
function desktopWorld(token: string | null) {
  const server = new FakeWorkspaceServer();
  const user = server.addUser();
  const valid = server.startSession(user.id);
  const { fetch } = createDesktopSessionFetch({
    apiBase: API_BASE,
    previousFetch: async (input, init) => {
      const request = new Request(input, init);
      // A browser would add the profile's cookie; the wrapped fetch must not let it through.
      if (request.credentials !== 'omit') request.headers.set('Cookie', `quarlent.session_token=${valid}`);
      return (await server.handle(request)) ?? new Response(null, { status: 404 });
    },
    shell: { readSession: () => Promise.resolve(null), writeSession: () => Promise.resolve() },
    initialToken: token === 'valid' ? valid : token,
    pageAddress: () => 'app://localhost/',
  });
  return { server, fetch, token: valid };
}

function record(stream: FetchEventStream) {
  const log: string[] = [];
  for (const name of ['open', 'error', 'resource-invalidated', 'heartbeat']) {
    stream.addEventListener(name, (event) => {
      const data = (event as Partial<MessageEvent<unknown>>).data;
      log.push(`${name}${data === undefined ? '' : ` ${typeof data === 'string' ? data : JSON.stringify(data)}`} (${stream.readyState})`);
    });
  }
  return log;
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 5));

afterEach(() => {
  session.desktop = false;
  vi.unstubAllGlobals();
  vi.useRealTimers();
});

describe('FetchEventStream through the desktop session fetch', () => {
  it('carries the bearer token and no cookie, and delivers the events', async () => {
    const { server, fetch, token } = desktopWorld('valid');
    const stream = new FetchEventStream(STREAM_URL, fetch);
    const log = record(stream);
    await settle();

    const [connection] = server.workspaceEvents.connectionsTo('p1');
    expect(connection).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    server.workspaceEvents.announce('apps', 'p1');
    server.workspaceEvents.announce('chats', null);
    server.workspaceEvents.send('heartbeat', '', 'p1');
    await settle();
    expect(log).toEqual(['open (1)', 'resource-invalidated {"kind":"apps"} (1)', 'heartbeat  (1)']);

    stream.close();
    await settle();
    expect(server.workspaceEvents.connections.size).toBe(0);
    expect(log).toHaveLength(3);
  });

  it('fails for good when the server refuses the stream or ends it', async () => {
    const refused = new FetchEventStream(STREAM_URL, desktopWorld(null).fetch);
    const refusedLog = record(refused);
    await settle();
    expect(refusedLog).toEqual(['error (2)']);

    const { server, fetch } = desktopWorld('valid');
    const ended = new FetchEventStream(STREAM_URL, fetch);
    const endedLog = record(ended);
    await settle();
    server.workspaceEvents.closeAll();
    await settle();
    expect(endedLog).toEqual(['open (1)', 'error (2)']);
  });

  it('lets the bus reconnect with its back-off, again with the bearer token', async () => {
    vi.useFakeTimers();
    const { server, fetch, token } = desktopWorld('valid');
    const bus = new WorkspaceEventBus(() => new FetchEventStream(STREAM_URL, fetch), { random: () => 0 });
    const refresh = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], refresh);
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(1);

    server.workspaceEvents.closeAll();
    await vi.advanceTimersByTimeAsync(799);
    expect(server.workspaceEvents.history).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(server.workspaceEvents.history).toHaveLength(2);
    expect(server.workspaceEvents.history[1]).toMatchObject({ authorization: `Bearer ${token}`, cookie: null });
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(2);

    server.workspaceEvents.announce('apps', 'p1');
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(3);
  });
});

describe('openEventStream', () => {
  it('reads through fetch in desktop session mode and uses an event source with credentials in a browser', () => {
    const opened: [string, EventSourceInit | undefined][] = [];
    vi.stubGlobal(
      'EventSource',
      class {
        constructor(url: string, init?: EventSourceInit) {
          opened.push([url, init]);
        }
        close() {}
      },
    );
    vi.stubGlobal('fetch', () => new Promise<Response>(() => undefined));

    openEventStream(STREAM_URL);
    expect(opened).toEqual([[STREAM_URL, { withCredentials: true }]]);

    session.desktop = true;
    const stream = openEventStream(STREAM_URL);
    expect(stream).toBeInstanceOf(FetchEventStream);
    expect(opened).toHaveLength(1);
    stream.close();
  });
});
