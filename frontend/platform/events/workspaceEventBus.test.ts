import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { apiRoute } from '../api/apiRoute';
import { StandInStream } from '../../testing/testStreams';
import {
  RECONNECT_INITIAL_MS,
  WorkspaceEventBus,
  subscribeGlobalWorkspaceEvents,
  subscribeWorkspaceEvents,
  workspaceEventBusFor,
  workspaceEventsUrl,
} from './workspaceEventBus';

const shared = vi.hoisted(() => ({ opened: [] as { url: string; names: readonly string[]; stream: unknown }[] }));
vi.mock('./sharedEventSource', async () => {
  const { StandInStream: Stream } = await import('../../testing/testStreams');
  return {
    openSharedEventSource: (url: string, names: readonly string[]) => {
      const stream = new Stream(url);
      shared.opened.push({ url, names, stream });
      return stream;
    },
  };
});

function setup(random = () => 0.5) {
  const streams: StandInStream[] = [];
  const bus = new WorkspaceEventBus(
    () => {
      const stream = new StandInStream();
      streams.push(stream);
      return stream;
    },
    { random },
  );
  return { bus, streams, current: () => streams.at(-1)! };
}

/** A refresh whose runs stay in progress until the test finishes them. */
function heldRefresh() {
  const pending: (() => void)[] = [];
  const refresh = vi.fn(() => new Promise<void>((resolve) => pending.push(resolve)));
  return {
    refresh,
    finish: async () => {
      pending.shift()?.();
      await vi.advanceTimersByTimeAsync(0);
    },
  };
}

const invalidated = (kind: string) => JSON.stringify({ kind });

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 });
});
afterEach(() => {
  vi.useRealTimers();
});

describe('WorkspaceEventBus refresh timing', () => {
  it('folds a burst of invalidations into one run per subscriber, 100 ms after the first', async () => {
    const { bus, current } = setup();
    const apps = vi.fn(() => Promise.resolve());
    const alsoApps = vi.fn(() => Promise.resolve());
    const chats = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], apps);
    bus.subscribe(['apps', 'agents'], alsoApps);
    bus.subscribe(['chats'], chats);

    for (let index = 0; index < 5; index += 1) {
      current().emit('resource-invalidated', invalidated('apps'));
      await vi.advanceTimersByTimeAsync(10);
    }
    await vi.advanceTimersByTimeAsync(49);
    expect(apps).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(apps).toHaveBeenCalledTimes(1);
    expect(alsoApps).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1_000);
    expect(apps).toHaveBeenCalledTimes(1);
    expect(chats).not.toHaveBeenCalled();
  });

  it('runs exactly once more after a run during which invalidations arrived', async () => {
    const { bus, current } = setup();
    const { refresh, finish } = heldRefresh();
    bus.subscribe(['chats'], refresh);
    current().emit('resource-invalidated', invalidated('chats'));
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(1);

    for (let index = 0; index < 4; index += 1) {
      current().emit('resource-invalidated', invalidated('chats'));
      await vi.advanceTimersByTimeAsync(150);
    }
    expect(refresh).toHaveBeenCalledTimes(1);
    await finish();
    expect(refresh).toHaveBeenCalledTimes(2);
    await finish();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('waits out the minimum interval since the last start', async () => {
    const { bus, current } = setup();
    const refresh = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], refresh, { minIntervalMs: 2_000 });
    current().emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(1);

    await vi.advanceTimersByTimeAsync(500);
    current().emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(1_499);
    expect(refresh).toHaveBeenCalledTimes(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('runs an immediate subscriber at once and every subscriber 100 ms after "open"', async () => {
    const { bus, current } = setup();
    const immediate = vi.fn(() => Promise.resolve());
    const later = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], immediate, { isImmediate: true });
    bus.subscribe(['chats'], later);
    expect(immediate).toHaveBeenCalledTimes(1);
    expect(later).not.toHaveBeenCalled();

    current().emit('open');
    await vi.advanceTimersByTimeAsync(99);
    expect(later).not.toHaveBeenCalled();
    await vi.advanceTimersByTimeAsync(1);
    expect(immediate).toHaveBeenCalledTimes(2);
    expect(later).toHaveBeenCalledTimes(1);

    current().emit('resync');
    await vi.advanceTimersByTimeAsync(100);
    expect(later).toHaveBeenCalledTimes(2);
  });

  it('ignores a rejected refresh and keeps serving the subscriber', async () => {
    const { bus, current } = setup();
    const refresh = vi.fn().mockRejectedValueOnce(new Error('offline')).mockResolvedValue(undefined);
    bus.subscribe(['apps'], refresh);
    current().emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(100);
    current().emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(100);
    expect(refresh).toHaveBeenCalledTimes(2);
  });

  it('does not rerun a subscriber that unsubscribed during its run, and drops the stream with the last one', async () => {
    const { bus, current } = setup();
    const { refresh, finish } = heldRefresh();
    const unsubscribe = bus.subscribe(['apps'], refresh);
    const stream = current();
    stream.emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(100);
    stream.emit('resource-invalidated', invalidated('apps'));
    unsubscribe();
    expect(stream.closed).toBe(true);
    await finish();
    await vi.advanceTimersByTimeAsync(1_000);
    expect(refresh).toHaveBeenCalledTimes(1);
    expect(bus.isConnected).toBe(false);
  });

  it.each([
    ['text that is not JSON', 'apps'],
    ['an object without kind', '{"name":"apps"}'],
    ['a kind that is not text', '{"kind":5}'],
    ['an array', '["apps"]'],
    ['JSON null', 'null'],
  ])('refreshes nobody for %s but still feeds the watchdog', async (_name, data) => {
    const { bus, current, streams } = setup();
    const refresh = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], refresh);
    await vi.advanceTimersByTimeAsync(19_000);
    current().emit('resource-invalidated', data);
    await vi.advanceTimersByTimeAsync(19_000);
    expect(refresh).not.toHaveBeenCalled();
    expect(streams).toHaveLength(1);
    expect(streams[0]!.closed).toBe(false);
  });
});

describe('WorkspaceEventBus connection', () => {
  it('replaces a silent stream after the watchdog and backs off while no connection opens', async () => {
    const { bus, streams } = setup(() => 0);
    bus.subscribe(['apps'], () => Promise.resolve());
    await vi.advanceTimersByTimeAsync(19_999);
    expect(streams[0]!.closed).toBe(false);
    await vi.advanceTimersByTimeAsync(1);
    expect(streams[0]!.closed).toBe(true);

    // Jitter factor 0.8: the first wait is 800 ms, the second 1,600 ms.
    await vi.advanceTimersByTimeAsync(799);
    expect(streams).toHaveLength(1);
    await vi.advanceTimersByTimeAsync(1);
    expect(streams).toHaveLength(2);
    streams[1]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(1_599);
    expect(streams).toHaveLength(2);
    await vi.advanceTimersByTimeAsync(1);
    expect(streams).toHaveLength(3);
  });

  it('doubles the back-off up to 30 s with jitter, and resets it on "open"', async () => {
    for (const { fraction, waits: expected } of [
      { fraction: 0, waits: [800, 1_600, 3_200, 6_400, 12_800, 24_000, 24_000] },
      { fraction: 0.5, waits: [1_000, 2_000, 4_000, 8_000, 16_000, 30_000, 30_000] },
      { fraction: 0.99, waits: [1_196, 2_392, 4_784, 9_568, 19_136, 35_880, 35_880] },
    ]) {
      const { bus, streams, current } = setup(() => fraction);
      const unsubscribe = bus.subscribe(['apps'], () => Promise.resolve());
      const waits: number[] = [];
      for (let attempt = 0; attempt < 7; attempt += 1) {
        const before = Date.now();
        const count = streams.length;
        current().emit('error', undefined, 2);
        // After a failure the reconnection is the only timer left.
        await vi.advanceTimersToNextTimerAsync();
        expect(streams).toHaveLength(count + 1);
        waits.push(Date.now() - before);
      }
      expect(waits, `random ${fraction}`).toEqual(expected);

      current().emit('open');
      await vi.advanceTimersByTimeAsync(100);
      const before = Date.now();
      current().emit('error', undefined, 2);
      await vi.advanceTimersToNextTimerAsync();
      expect(Date.now() - before).toBe(expected[0]);
      unsubscribe();
    }
  });

  it('leaves a stream that reconnects by itself alone', async () => {
    const { bus, streams } = setup();
    bus.subscribe(['apps'], () => Promise.resolve());
    streams[0]!.emit('error', undefined, 0);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(streams).toHaveLength(1);
    expect(streams[0]!.closed).toBe(false);
  });

  it('ignores events of a stream it has replaced', async () => {
    const { bus, streams } = setup(() => 0);
    const refresh = vi.fn(() => Promise.resolve());
    bus.subscribe(['apps'], refresh);
    streams[0]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(800);
    expect(streams).toHaveLength(2);
    streams[0]!.emit('resource-invalidated', invalidated('apps'));
    streams[0]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(refresh).not.toHaveBeenCalled();
    expect(streams[1]!.closed).toBe(false);
  });

  it('cancels a pending reconnection with the last unsubscription and connects at once on the next', async () => {
    const { bus, streams } = setup(() => 0);
    const unsubscribe = bus.subscribe(['apps'], () => Promise.resolve());
    streams[0]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(800);
    streams[1]!.emit('error', undefined, 2);
    unsubscribe();
    await vi.advanceTimersByTimeAsync(60_000);
    expect(streams).toHaveLength(2);

    bus.subscribe(['apps'], () => Promise.resolve());
    expect(streams).toHaveLength(3);
    streams[2]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(800);
    expect(streams).toHaveLength(4);
  });

  it('retries with back-off when the stream cannot be opened', async () => {
    let failures = 2;
    const opened: StandInStream[] = [];
    const bus = new WorkspaceEventBus(
      () => {
        if (failures-- > 0) throw new Error('blocked');
        const stream = new StandInStream();
        opened.push(stream);
        return stream;
      },
      { random: () => 0.5 },
    );
    bus.subscribe(['apps'], () => Promise.resolve());
    await vi.advanceTimersByTimeAsync(2_999);
    expect(opened).toHaveLength(0);
    await vi.advanceTimersByTimeAsync(1);
    expect(opened).toHaveLength(1);
  });
});

describe('WorkspaceEventBus catch-up on an opening', () => {
  // A subscriber's read starts when it subscribes. Who subscribed before the stream was open may
  // have missed an announcement and is refreshed at the opening; who came after it is not, until
  // the stream drops and opens again.
  const cases: { name: string; subscribeAt: 'connecting' | 'open'; then: (stream: StandInStream, streams: StandInStream[]) => Promise<void> | void; refreshes: number }[] = [
    { name: 'a read started before the opening', subscribeAt: 'connecting', then: () => undefined, refreshes: 1 },
    { name: 'a read started after the opening', subscribeAt: 'open', then: () => undefined, refreshes: 0 },
    {
      name: 'a read started after the opening, then a stream that reopened by itself',
      subscribeAt: 'open',
      then: (stream) => {
        stream.emit('error', undefined, 0);
        stream.emit('open');
      },
      refreshes: 1,
    },
    {
      name: 'a read started after the opening, then a stream replaced after a drop',
      subscribeAt: 'open',
      then: async (stream, streams) => {
        stream.emit('error', undefined, 2);
        await vi.advanceTimersByTimeAsync(RECONNECT_INITIAL_MS * 1.2);
        expect(streams).toHaveLength(2);
        streams[1]!.emit('open');
      },
      refreshes: 1,
    },
  ];

  it.each(cases)('$name: refreshed $refreshes time(s)', async ({ subscribeAt, then, refreshes }) => {
    const { bus, streams } = setup();
    const release = bus.hold();
    expect(streams).toHaveLength(1);
    const stream = streams[0]!;
    const refresh = vi.fn(() => Promise.resolve());
    if (subscribeAt === 'connecting') bus.subscribe(['chats'], refresh);
    stream.emit('open');
    if (subscribeAt === 'open') bus.subscribe(['chats'], refresh);
    await then(stream, streams);
    await vi.advanceTimersByTimeAsync(5_000);
    expect(refresh).toHaveBeenCalledTimes(refreshes);
    release();
  });

  it('refreshes on an announcement heard before the first read answers, with a new announcement', async () => {
    const { bus, current } = setup();
    bus.hold();
    current().emit('open');
    const heard: object[] = [];
    let answerFirst: () => void = () => undefined;
    bus.subscribe(
      ['chats'],
      (announcement) => {
        heard.push(announcement);
        return heard.length === 1 ? new Promise<void>((resolve) => (answerFirst = resolve)) : Promise.resolve();
      },
      { isImmediate: true },
    );
    current().emit('resource-invalidated', invalidated('chats'));
    await vi.advanceTimersByTimeAsync(100);
    answerFirst();
    await vi.advanceTimersByTimeAsync(0);
    expect(heard).toHaveLength(2);
    // Another object than the first read's: a view cannot take the first read's load for it.
    expect(heard[1]).not.toBe(heard[0]);
  });

  it('keeps the stream open while held, drops it when the hold and every subscriber are gone', async () => {
    const { bus, streams } = setup();
    const release = bus.hold();
    const unsubscribe = bus.subscribe(['apps'], () => Promise.resolve());
    expect(streams).toHaveLength(1);
    release();
    release();
    expect(streams[0]!.closed).toBe(false);
    unsubscribe();
    expect(streams[0]!.closed).toBe(true);

    // A hold alone reconnects after a drop, and its release cancels the pending reconnection.
    const again = bus.hold();
    expect(streams).toHaveLength(2);
    streams[1]!.emit('error', undefined, 2);
    await vi.advanceTimersByTimeAsync(RECONNECT_INITIAL_MS * 1.2);
    expect(streams).toHaveLength(3);
    expect(bus.isOpen).toBe(false);
    streams[2]!.emit('open');
    expect(bus.isOpen).toBe(true);
    again();
    expect(streams[2]!.closed).toBe(true);
    expect(bus.isOpen).toBe(false);
  });
});

describe('WorkspaceEventBus holding ahead of the page', () => {
  // The hold ahead opens the stream before the page's own hold comes; that hold takes over without
  // a second connection, and from then only the page's hold decides when the stream closes.
  const cases: { name: string; steps: (bus: WorkspaceEventBus) => void; streams: number; closed: boolean }[] = [
    { name: 'released before any page came', steps: (bus) => bus.holdAhead()(), streams: 1, closed: true },
    { name: 'taken over by the page, which then lets go', steps: (bus) => [bus.holdAhead(), bus.hold()].reverse().forEach((release) => release()), streams: 1, closed: true },
    { name: 'taken over by the page, which keeps it', steps: (bus) => [bus.holdAhead(), bus.hold()][0]!(), streams: 1, closed: false },
    { name: 'asked for while the page holds it, which then lets go', steps: (bus) => [bus.hold(), bus.holdAhead()][0]!(), streams: 1, closed: true },
    {
      name: 'the page lets go and holds again for another organization before the hold ahead ends',
      steps: (bus) => {
        const ahead = bus.holdAhead();
        bus.hold()();
        bus.hold();
        ahead();
      },
      streams: 2,
      closed: false,
    },
  ];

  it.each(cases)('$name: $streams connection(s), closed $closed', ({ steps, streams: count, closed }) => {
    const { bus, streams, current } = setup();
    steps(bus);
    expect(streams).toHaveLength(count);
    expect(current().closed).toBe(closed);
  });
});

describe('WorkspaceEventBus waiting for the opening', () => {
  // A page that waits before its first reads must wait only while a connection may still open:
  // an opening or any failure ends the wait, and a stream already open or not wanted has none.
  const cases: { name: string; act: (bus: WorkspaceEventBus, streams: StandInStream[], release: () => void) => void; settled: boolean }[] = [
    { name: 'still connecting', act: () => undefined, settled: false },
    { name: 'the stream opens', act: (_bus, streams) => streams[0]!.emit('open'), settled: true },
    { name: 'the stream fails for good', act: (_bus, streams) => streams[0]!.emit('error', undefined, 2), settled: true },
    { name: 'the stream fails and retries by itself', act: (_bus, streams) => streams[0]!.emit('error', undefined, 0), settled: true },
    { name: 'the hold is released', act: (_bus, _streams, release) => release(), settled: true },
    { name: 'a heartbeat before the opening', act: (_bus, streams) => streams[0]!.emit('heartbeat'), settled: false },
  ];

  it.each(cases)('$name: settled $settled', async ({ act, settled }) => {
    const { bus, streams } = setup();
    const release = bus.hold();
    let done = false;
    void bus.whenOpen().then(() => (done = true));
    act(bus, streams, release);
    await vi.advanceTimersByTimeAsync(0);
    expect(done).toBe(settled);
    release();
  });

  it('has nothing to wait for when open, when not wanted, or when the stream cannot be made', async () => {
    const { bus, current } = setup();
    const waits: Promise<void>[] = [bus.whenOpen()];
    const release = bus.hold();
    current().emit('open');
    waits.push(bus.whenOpen());
    release();

    const failing = new WorkspaceEventBus(() => {
      throw new Error('no streams here');
    });
    const stop = failing.subscribe(['apps'], () => Promise.resolve());
    waits.push(failing.whenOpen());
    let settled = 0;
    for (const wait of waits) void wait.then(() => (settled += 1));
    await vi.advanceTimersByTimeAsync(0);
    expect(settled).toBe(3);
    stop();
  });
});

describe('workspace event scopes', () => {
  it('keeps one bus per scope, each with its own stream URL', async () => {
    expect(workspaceEventBusFor('p 1')).toBe(workspaceEventBusFor('p 1'));
    expect(workspaceEventBusFor(null)).not.toBe(workspaceEventBusFor('p 1'));
    const base = apiRoute('workspace-events');
    expect(workspaceEventsUrl(null)).toBe(base);
    expect(workspaceEventsUrl('p 1/x')).toBe(`${base}?projectId=p%201%2Fx`);

    const projectRefresh = vi.fn(() => Promise.resolve());
    const globalRefresh = vi.fn(() => Promise.resolve());
    const stopProject = subscribeWorkspaceEvents({ projectId: 'p 1', kinds: ['apps'], refresh: projectRefresh });
    const stopGlobal = subscribeGlobalWorkspaceEvents(['apps'], globalRefresh);
    expect(globalRefresh).toHaveBeenCalledTimes(1);
    expect(projectRefresh).not.toHaveBeenCalled();

    const names = ['resource-invalidated', 'resync', 'heartbeat'];
    expect(shared.opened.map(({ url, names: opened }) => [url, [...opened]])).toEqual([
      [`${base}?projectId=p%201`, names],
      [base, names],
    ]);
    (shared.opened[0]!.stream as StandInStream).emit('resource-invalidated', invalidated('apps'));
    await vi.advanceTimersByTimeAsync(100);
    expect(projectRefresh).toHaveBeenCalledTimes(1);
    expect(globalRefresh).toHaveBeenCalledTimes(1);
    stopProject();
    stopGlobal();
    expect(shared.opened.every(({ stream }) => (stream as StandInStream).closed)).toBe(true);
  });
});
