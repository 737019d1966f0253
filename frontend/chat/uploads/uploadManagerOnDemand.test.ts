import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import { createUploadManager, type UploadManager } from './uploadManager';
import { createUploadManagerOnDemand } from './uploadManagerOnDemand';
import type { UploadScope } from './uploadRecords';
import type { UploadSessionsApi } from './uploadSessionsApi';

const scope: UploadScope = { chatId: 'chat-1' };
const never = () => new Promise<never>(() => undefined);

/** A real manager whose server never answers, so its entries stay where the adds put them. */
function quietManager(): UploadManager {
  const api: UploadSessionsApi = { limits: never, init: never, refreshParts: never, complete: never, abort: never, status: never, setDestination: never };
  return createUploadManager({ api, putPart: never, storage: null, events: null });
}

/** A loader the test settles by hand, counting its calls. */
function handLoader() {
  const calls: { resolve: (manager: UploadManager) => void; reject: (error: Error) => void }[] = [];
  const load = vi.fn(
    () =>
      new Promise<UploadManager>((resolve, reject) => {
        calls.push({ resolve, reject });
      }),
  );
  return { load, calls };
}

const file = (name: string) => new File(['x'], name, { type: 'text/plain' });

describe('the upload manager loaded on demand', () => {
  it('holds adds made before its code is in and gives them to the manager in order, once', async () => {
    const { load, calls } = handLoader();
    const front = createUploadManagerOnDemand(load);
    expect(front.entries(scope)).toEqual([]);

    const first = front.add(scope, [file('a.txt')]);
    const second = front.add(scope, [file('b.txt'), file('c.txt')]);
    const third = front.add(scope, [file('d.txt')]);
    expect(load).toHaveBeenCalledTimes(1);

    calls[0]!.resolve(quietManager());
    const answers = await Promise.all([first, second, third]);
    expect(answers.map(({ accepted }) => accepted.map((entry) => entry.name))).toEqual([['a.txt'], ['b.txt', 'c.txt'], ['d.txt']]);
    expect(front.entries(scope).map((entry) => entry.name)).toEqual(['a.txt', 'b.txt', 'c.txt', 'd.txt']);
    expect(front.entry(answers[1].accepted[1]!.localId)?.name).toBe('c.txt');
  });

  it('rejects the held calls when the code fails to load, and loads again on the next one', async () => {
    const { load, calls } = handLoader();
    const front = createUploadManagerOnDemand(load);
    const held = front.add(scope, [file('a.txt')]);
    const waiting = front.whenTransferred('transfer-1');
    calls[0]!.reject(new Error('Failed to fetch the module'));
    await expect(held).rejects.toThrow('Failed to fetch the module');
    await expect(waiting).rejects.toThrow('Failed to fetch the module');

    const again = front.add(scope, [file('b.txt')]);
    expect(load).toHaveBeenCalledTimes(2);
    calls[1]!.resolve(quietManager());
    expect((await again).accepted.map((entry) => entry.name)).toEqual(['b.txt']);
    expect(front.entries(scope).map((entry) => entry.name)).toEqual(['b.txt']);
  });

  it('carries limits, listeners and watched scopes over to the manager when it comes', async () => {
    const { load, calls } = handLoader();
    const front = createUploadManagerOnDemand(load);
    const listener = vi.fn();
    front.subscribe(listener);
    const limits = { ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn: 3 };
    front.setLimits(limits);
    expect(front.limits()).toEqual(limits);
    const versionBefore = front.version();

    const stopKept = front.watch(scope);
    const stopDropped = front.watch({ chatId: 'chat-2' });
    stopDropped();

    const manager = quietManager();
    const stops = { kept: vi.fn(), other: vi.fn() };
    const watch = vi.spyOn(manager, 'watch').mockImplementation((watched) => ('chatId' in watched && watched.chatId === 'chat-1' ? stops.kept : stops.other));
    listener.mockClear();
    calls[0]!.resolve(manager);
    await front.load();

    expect(manager.limits()).toEqual(limits);
    expect(listener).toHaveBeenCalled();
    expect(front.version()).toBeGreaterThan(versionBefore);
    expect(watch.mock.calls.map(([watched]) => watched)).toEqual([scope]);
    stopKept();
    expect(stops.kept).toHaveBeenCalledTimes(1);

    listener.mockClear();
    await front.add(scope, [file('a.txt')]);
    expect(listener).toHaveBeenCalled();
  });
});
