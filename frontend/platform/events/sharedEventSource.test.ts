import { describe, expect, it } from 'vitest';
import { openSharedEventSource, sharedEventChannelName, type SharedEventSource, type SharedEventSourcePlatform } from './sharedEventSource';
import { StandInStream } from '../../testing/testStreams';

const URL_A = 'https://api.example.test/api/workspace-events';
const NAMES = ['resource-invalidated', 'resync', 'heartbeat'];

type Listener = ((event: MessageEvent) => void) | null;

/** Broadcast channels of one profile: a post reaches every other open channel of the same name. */
class ChannelHub {
  private readonly open = new Set<{ name: string; channel: { onmessage: Listener } }>();

  create(name: string) {
    const open = this.open;
    const member = {
      name,
      channel: {
        onmessage: null as Listener,
        postMessage(message: unknown) {
          const copy = structuredClone(message);
          for (const other of open) {
            if (other === member || other.name !== name) continue;
            queueMicrotask(() => other.channel.onmessage?.(new MessageEvent('message', { data: copy })));
          }
        },
        close() {
          open.delete(member);
        },
      },
    };
    this.open.add(member);
    return member.channel;
  }
}

/** Exclusive locks by name, granted in request order, released when the holder's callback settles. */
class LockTable {
  private readonly held = new Set<string>();
  private readonly queues = new Map<string, (() => void)[]>();

  request(name: string, options: { signal: AbortSignal }, callback: () => Promise<void>): Promise<unknown> {
    return new Promise((resolve, reject) => {
      const grant = () => {
        this.held.add(name);
        void callback().finally(() => {
          this.held.delete(name);
          resolve(undefined);
          this.queues.get(name)?.shift()?.();
        });
      };
      if (!this.held.has(name)) {
        queueMicrotask(grant);
        this.held.add(name);
        return;
      }
      const queue = this.queues.get(name) ?? [];
      this.queues.set(name, queue);
      queue.push(grant);
      options.signal.addEventListener('abort', () => {
        const index = queue.indexOf(grant);
        if (index !== -1) queue.splice(index, 1);
        reject(new DOMException('aborted', 'AbortError'));
      });
    });
  }
}

function profile(overrides: Partial<SharedEventSourcePlatform> = {}) {
  const hub = new ChannelHub();
  const streams: StandInStream[] = [];
  const platform: SharedEventSourcePlatform = {
    openStream: (url) => {
      const stream = new StandInStream(url);
      streams.push(stream);
      return stream;
    },
    createChannel: (name) => hub.create(name),
    locks: new LockTable(),
    ...overrides,
  };
  const heard: string[][] = [];
  const tab = (names = NAMES, url = URL_A) => {
    const source = openSharedEventSource(url, names, platform);
    const log: string[] = [];
    heard.push(log);
    for (const name of [...names, 'open', 'error']) {
      source.addEventListener(name, (event) => {
        const data = (event as Partial<MessageEvent<unknown>>).data;
        log.push(data === undefined ? name : `${name} ${typeof data === 'string' ? data : JSON.stringify(data)}`);
      });
    }
    return { source, log };
  };
  return { hub, streams, platform, tab, heard };
}

const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('openSharedEventSource', () => {
  it('names the channel by URL and the sorted event names with "open" and "error"', () => {
    expect(sharedEventChannelName(URL_A, NAMES)).toBe(`quarlent-sse:${URL_A}:error,heartbeat,open,resource-invalidated,resync`);
    expect(sharedEventChannelName(URL_A, ['upload-changed', 'open', 'Zeta'])).toBe(`quarlent-sse:${URL_A}:Zeta,error,open,upload-changed`);
  });

  it('holds one connection for two tabs and delivers each event to both once', async () => {
    const { streams, tab } = profile();
    const first = tab();
    const second = tab();
    await settle();
    expect(streams).toHaveLength(1);
    expect(streams[0]!.url).toBe(URL_A);

    streams[0]!.emit('open');
    streams[0]!.emit('resource-invalidated', '{"kind":"apps"}');
    await settle();
    for (const { source, log } of [first, second]) {
      expect(log).toEqual(['open', 'resource-invalidated {"kind":"apps"}']);
      expect(source.readyState).toBe(1);
    }
  });

  it('answers a late joiner with an extra "open" that every follower hears', async () => {
    const { streams, tab } = profile();
    const leader = tab();
    const follower = tab();
    await settle();
    streams[0]!.emit('open');
    await settle();

    const late = tab();
    expect(late.source.readyState).toBe(0);
    await settle();
    expect(late.source.readyState).toBe(1);
    expect(late.log).toEqual(['open']);
    expect(follower.log).toEqual(['open', 'open']);
    // The leader does not hear its own post.
    expect(leader.log).toEqual(['open']);
    expect(streams).toHaveLength(1);
  });

  it('hands the connection to a waiting tab when the leader closes', async () => {
    const { streams, tab } = profile();
    const leader = tab();
    const second = tab();
    const third = tab();
    await settle();
    streams[0]!.emit('open');
    await settle();

    leader.source.close();
    expect(streams[0]!.closed).toBe(true);
    expect(leader.source.readyState).toBe(2);
    await settle();
    expect(streams).toHaveLength(2);
    streams[1]!.emit('open');
    streams[1]!.emit('heartbeat', '');
    await settle();
    expect(second.log).toEqual(['open', 'open', 'heartbeat ']);
    expect(third.log).toEqual(['open', 'open', 'heartbeat ']);
    expect(leader.log).toEqual(['open']);
  });

  it('never opens a stream for a tab that closed while waiting for the lock', async () => {
    const { streams, tab } = profile();
    const leader = tab();
    const waiting = tab();
    await settle();
    waiting.source.close();
    leader.source.close();
    await settle();
    expect(streams).toHaveLength(1);
  });

  it('keeps separate connections for the same URL with different event names', async () => {
    const { streams, tab } = profile();
    tab(NAMES);
    tab(['upload-changed']);
    tab(['upload-changed']);
    await settle();
    expect(streams).toHaveLength(2);
  });

  it('passes on the stream reconnecting by itself and giving up', async () => {
    const { streams, tab } = profile();
    const leader = tab();
    const follower = tab();
    await settle();
    streams[0]!.emit('error', undefined, 0);
    await settle();
    expect(follower.source.readyState).toBe(0);
    streams[0]!.emit('error', undefined, 2);
    await settle();
    expect(follower.source.readyState).toBe(2);
    expect(follower.log).toEqual(['error', 'error']);
    expect(leader.log).toEqual(['error', 'error']);
  });

  it.each([
    ['a state outside 0..2', { kind: 'event', type: 'resync', readyState: 3 }],
    ['a name outside the set', { kind: 'event', type: 'upload-changed', readyState: 1, data: 'x' }],
    ['data that is not text', { kind: 'event', type: 'resource-invalidated', readyState: 1, data: 5 }],
    ['an unknown kind', { kind: 'other', type: 'resync', readyState: 1 }],
    ['a text message', 'resync'],
    ['null', null],
  ])('ignores a channel message with %s', async (_name, message) => {
    const { hub, tab } = profile();
    const follower = tab();
    const outsider = hub.create(`quarlent-sse:${URL_A}:error,heartbeat,open,resource-invalidated,resync`);
    await settle();
    outsider.postMessage(message);
    outsider.postMessage({ kind: 'event', type: 'resync', readyState: 1 });
    await settle();
    expect(follower.log).toEqual(['resync']);
  });

  it.each([
    ['Web Locks', { locks: null }],
    ['broadcast channels', { createChannel: null }],
  ])('gives every caller its own stream without %s', async (_name, missing) => {
    const { streams, tab } = profile(missing);
    const first = tab();
    tab();
    await settle();
    expect(streams).toHaveLength(2);
    expect(first.source).toBe(streams[0] as SharedEventSource);
  });

  it('opens its own stream when the lock request fails', async () => {
    const { streams, tab } = profile({ locks: { request: () => Promise.reject(new Error('locks are disabled')) } });
    tab();
    await settle();
    expect(streams).toHaveLength(1);
  });
});
