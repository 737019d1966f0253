import { describe, expect, it, vi } from 'vitest';
import { createUploadManager } from './uploadManager';
import type { Upload, UploadScope } from './uploadRecords';
import { DRAFT, makeFile, setUpUploadTestWorld, standInLiveUpdates } from '../../testing/uploadTestWorld';

const world = setUpUploadTestWorld();

const PROJECT_DRAFT: UploadScope = { draftKey: 'draft-1', projectId: 'project-7' };
const EVENTS_URL = 'https://app.quarlent.example/api/upload-sessions/events?draftKey=draft-1';

function upload(uploadId: string, fields: Partial<Upload> = {}): Upload {
  return { uploadId, clientKey: null, name: `${uploadId}.txt`, size: 3, status: 'uploaded', sentAt: null, ...fields };
}

const changed = (value: Upload) => JSON.stringify({ upload: value });
const settle = () => new Promise((resolve) => setTimeout(resolve, 0));

describe('live updates of a scope', () => {
  it('opens one stream for the first watcher, reloads the status when it opens, and closes it with the last', async () => {
    const { live, streams, statusCalls, reports, listener } = standInLiveUpdates();
    const unwatchFirst = live.watch(DRAFT, listener);
    const unwatchSecond = live.watch(DRAFT, () => undefined);
    expect(streams.map((stream) => stream.url)).toEqual([EVENTS_URL]);
    streams[0]!.emit('open');
    expect(live.isLive(DRAFT)).toBe(true);
    statusCalls[0]!.resolve({ files: [upload('u1')] });
    await settle();
    expect(reports).toEqual([{ files: [upload('u1')], deleted: [] }]);
    unwatchFirst();
    expect(streams[0]!.closed).toBe(false);
    unwatchSecond();
    expect(streams[0]!.closed).toBe(true);
    expect(live.isLive(DRAFT)).toBe(false);
    expect(live.files(DRAFT)).toEqual([upload('u1')]);
  });

  it('lets an event that arrives during a status reload win over the reload for that upload', async () => {
    const { live, streams, statusCalls, reports, listener } = standInLiveUpdates();
    live.watch(DRAFT, listener);
    streams[0]!.emit('open');
    streams[0]!.emit('upload-changed', changed(upload('u1', { status: 'ready' })));
    streams[0]!.emit('upload-changed', JSON.stringify({ deleted: true, uploadId: 'u2' }));
    statusCalls[0]!.resolve({ files: [upload('u1', { status: 'transferring' }), upload('u2'), upload('u3')] });
    await settle();
    expect(live.files(DRAFT)).toEqual([upload('u1', { status: 'ready' }), upload('u3')]);
    expect(reports.at(-1)).toEqual({ files: [upload('u1', { status: 'ready' }), upload('u3')], deleted: [] });
  });

  it('reports records the server no longer lists as deleted, and ignores events that do not read', async () => {
    const { live, streams, statusCalls, reports, listener } = standInLiveUpdates();
    live.watch(DRAFT, listener);
    streams[0]!.emit('open');
    statusCalls[0]!.resolve({ files: [upload('u1'), upload('u2')] });
    await settle();
    for (const data of ['not json', '[]', '{"upload":{"uploadId":7}}', '{"deleted":"yes","uploadId":"u1"}']) {
      streams[0]!.emit('upload-changed', data);
    }
    expect(reports).toHaveLength(1);
    const reload = live.reconcile(DRAFT);
    statusCalls[1]!.resolve({ files: [upload('u2')] });
    await reload;
    expect(reports.at(-1)).toEqual({ files: [upload('u2')], deleted: ['u1'] });
  });

  it('tells the project its documents changed, before the listeners, when a document upload changes or goes', async () => {
    const { live, streams, statusCalls, documentsChanged, reports, listener } = standInLiveUpdates();
    live.watch(PROJECT_DRAFT, listener);
    streams[0]!.emit('open');
    statusCalls[0]!.resolve({ files: [upload('u1')] });
    await settle();
    expect(documentsChanged).toEqual([]);
    streams[0]!.emit('upload-changed', changed(upload('u1', { status: 'ready' })));
    expect(documentsChanged).toEqual([]);
    streams[0]!.emit('upload-changed', changed(upload('u1', { destination: 'document', documentId: 'd1' })));
    streams[0]!.emit('upload-changed', JSON.stringify({ deleted: true, uploadId: 'u1' }));
    expect(documentsChanged).toEqual(['project-7 after 2 reports', 'project-7 after 3 reports']);
    expect(reports).toHaveLength(4);
  });

  it('reloads once instead of a stream that fails before opening, and opens no other until the next first watcher', async () => {
    const { live, streams, statusCalls, listener } = standInLiveUpdates();
    const unwatch = live.watch(DRAFT, listener);
    streams[0]!.emit('error', undefined, 2);
    expect(streams[0]!.closed).toBe(true);
    expect(statusCalls).toHaveLength(1);
    live.watch(DRAFT, () => undefined);
    expect(streams).toHaveLength(1);
    unwatch();
    await settle();
  });

  it('leaves a stream that retries by itself open after an error, and reloads when it opens again', () => {
    const { live, streams, statusCalls, listener } = standInLiveUpdates();
    live.watch(DRAFT, listener);
    streams[0]!.emit('open');
    streams[0]!.emit('error', undefined, 0);
    expect(live.isLive(DRAFT)).toBe(false);
    expect(streams[0]!.closed).toBe(false);
    streams[0]!.emit('open');
    expect(statusCalls).toHaveLength(2);
  });

  it.each([
    { name: 'without event streams', openStream: null },
    {
      name: 'when opening throws',
      openStream: () => {
        throw new Error('refused');
      },
    },
  ])('reloads the status once $name', async ({ openStream }) => {
    const { live, statusCalls, reports, listener } = standInLiveUpdates({ openStream });
    live.watch(DRAFT, listener);
    expect(statusCalls).toHaveLength(1);
    statusCalls[0]!.resolve({ files: [upload('u1')] });
    await settle();
    expect(reports).toEqual([{ files: [upload('u1')], deleted: [] }]);
  });

  it('gives a later watcher of a loaded scope the known records at the end of the task', async () => {
    const { live, streams, statusCalls } = standInLiveUpdates();
    live.watch(DRAFT, () => undefined);
    streams[0]!.emit('open');
    statusCalls[0]!.resolve({ files: [upload('u1')] });
    await settle();
    const later = vi.fn();
    live.watch(DRAFT, later);
    expect(later).not.toHaveBeenCalled();
    await settle();
    expect(later).toHaveBeenCalledWith({ files: [upload('u1')], deleted: [] });
    const gone = vi.fn();
    live.watch(DRAFT, gone)();
    await settle();
    expect(gone).not.toHaveBeenCalled();
  });
});

type Live = ReturnType<typeof standInLiveUpdates>;

describe("a read of a scope's status", () => {
  // Each case: the scope is watched and its stream has not opened when the read asks; what follows
  // must start exactly one status call, whose files the read answers.
  it.each<{ name: string; then: (world: Live, unwatch: () => void) => Promise<void> | void }>([
    {
      name: 'shares the read that the opening stream starts',
      then: ({ streams }) => streams[0]!.emit('open'),
    },
    {
      name: 'shares the read that replaces a stream failing before it opened',
      then: ({ streams }) => streams[0]!.emit('error', undefined, 2),
    },
    {
      name: 'reads on its own once the last watcher leaves before the stream opened',
      then: async (_world, unwatch) => {
        unwatch();
        await settle();
      },
    },
    {
      name: "shares the next stream's read when a watcher comes back at once, as a view mounted again does",
      then: async ({ live, listener, streams, statusCalls }, unwatch) => {
        unwatch();
        live.watch(DRAFT, listener);
        await settle();
        expect(statusCalls).toHaveLength(0);
        streams[1]!.emit('open');
      },
    },
  ])('$name', async ({ then }) => {
    const world = standInLiveUpdates();
    const unwatch = world.live.watch(DRAFT, world.listener);
    const read = world.live.reconcile(DRAFT);
    await settle();
    expect(world.statusCalls).toHaveLength(0);
    await then(world, unwatch);
    expect(world.statusCalls).toHaveLength(1);
    world.statusCalls[0]!.resolve({ files: [upload('u1')] });
    await expect(read).resolves.toEqual([upload('u1')]);
    await settle();
    expect(world.statusCalls).toHaveLength(1);
  });

  it('reads on its own when the stream neither opens nor fails within the wait, and the late open reads again', async () => {
    const { live, streams, statusCalls, listener } = standInLiveUpdates({ openingReadWaitMs: 20 });
    live.watch(DRAFT, listener);
    const read = live.reconcile(DRAFT);
    await vi.waitFor(() => expect(statusCalls).toHaveLength(1), { timeout: 30_000 });
    statusCalls[0]!.resolve({ files: [upload('u1')] });
    await expect(read).resolves.toEqual([upload('u1')]);
    streams[0]!.emit('open');
    expect(statusCalls).toHaveLength(2);
  });

  it('reads at once where no stream is opening, and answers null for a read that failed', async () => {
    const { live, streams, statusCalls, listener } = standInLiveUpdates();
    const unwatched = live.reconcile(PROJECT_DRAFT);
    expect(statusCalls).toHaveLength(1);
    statusCalls[0]!.reject(new Error('offline'));
    await expect(unwatched).resolves.toBeNull();
    live.watch(DRAFT, listener);
    streams[0]!.emit('open');
    statusCalls[1]!.resolve({ files: [] });
    const open = live.reconcile(DRAFT);
    expect(statusCalls).toHaveLength(3);
    statusCalls[2]!.resolve({ files: [upload('u2')] });
    await expect(open).resolves.toEqual([upload('u2')]);
    expect(live.files(DRAFT)).toEqual([upload('u2')]);
  });
});

describe('the manager following live updates', () => {
  it('takes newer records for uploaded entries, drops entries whose upload the server deleted, and ignores deletions while transferring', async () => {
    const { live, streams, statusCalls } = standInLiveUpdates();
    const manager = createUploadManager({ api: world().api, putPart: world().putPart, storage: sessionStorage, events: live, sleep: () => Promise.resolve() });
    manager.watch(DRAFT);
    streams[0]!.emit('open');
    statusCalls[0]!.resolve({ files: [] });
    const hold = world().server.uploads.holdPart(1);
    const [busy] = manager.add(DRAFT, [makeFile('busy.txt', 5)]).accepted;
    await hold.arrived;
    const [done] = manager.add(DRAFT, [makeFile('done.txt', 5)]).accepted;
    const doneId = await manager.whenTransferred(done!.localId);
    const busyId = manager.entry(busy!.localId)!.uploadId!;

    streams[0]!.emit('upload-changed', changed(upload(doneId, { status: 'ready' })));
    expect(manager.entry(done!.localId)?.upload?.status).toBe('ready');
    streams[0]!.emit('upload-changed', JSON.stringify({ deleted: true, uploadId: busyId }));
    streams[0]!.emit('upload-changed', JSON.stringify({ deleted: true, uploadId: doneId }));
    expect(manager.needsComposerRemoval(done!.localId)).toBe(true);
    expect(manager.needsComposerRemoval(busy!.localId)).toBe(false);
    expect(manager.entries(DRAFT).map((entry) => entry.name)).toEqual(['busy.txt']);
    hold.release();
    await manager.whenTransferred(busy!.localId);
  });
});
