import { describe, expect, it, vi } from 'vitest';
import { deferred, type Deferred } from '../../testing/deferred';
import type { UpdateDownloadEvent } from '../desktop/shellCommands';
import { DesktopUpdater, type UpdateDriver, type UpdateHandle, type UpdateState } from './DesktopUpdater';

interface FakeHandle extends UpdateHandle {
  closed: number;
  downloads: number;
  /** The progress listener of the latest download. */
  emit: (event: UpdateDownloadEvent) => void;
  /** Settles the latest download. */
  finishDownload: Deferred<undefined>;
}

function fakeHandle(version: string, { failClose = false } = {}): FakeHandle {
  const handle: FakeHandle = {
    version,
    currentVersion: '1.0.0',
    date: null,
    body: null,
    rawJson: {},
    closed: 0,
    downloads: 0,
    emit: () => undefined,
    finishDownload: deferred<undefined>(),
    downloadAndInstall(onEvent) {
      handle.downloads += 1;
      handle.emit = onEvent;
      handle.finishDownload = deferred<undefined>();
      return handle.finishDownload.promise;
    },
    close() {
      handle.closed += 1;
      return failClose ? Promise.reject(new Error('unknown resource')) : Promise.resolve();
    },
  };
  return handle;
}

function setUp() {
  const checks: Deferred<UpdateHandle | null>[] = [];
  const relaunches: Deferred<undefined>[] = [];
  const check = vi.fn(() => {
    const next = deferred<UpdateHandle | null>();
    checks.push(next);
    return next.promise;
  });
  const relaunch = vi.fn(() => {
    const next = deferred<undefined>();
    relaunches.push(next);
    return next.promise;
  });
  const driver: UpdateDriver = { check, relaunch };
  const updater = new DesktopUpdater(driver);
  const published: UpdateState[] = [];
  updater.subscribe(() => published.push(updater.snapshot()));
  /** Runs a check to its end with the given answer. */
  const checkAnswering = async (answer: UpdateHandle | null | Error) => {
    const running = updater.check();
    const call = checks.at(-1)!;
    if (answer instanceof Error) call.reject(answer);
    else call.resolve(answer);
    await running;
  };
  return { updater, driver: { check, relaunch }, checks, relaunches, published, checkAnswering };
}

/** Leads the machine to "downloading" of the handle; answers the running install. */
async function startInstall(kit: ReturnType<typeof setUp>, handle: FakeHandle): Promise<{ installing: Promise<void> }> {
  await kit.checkAnswering(handle);
  return { installing: kit.updater.install() };
}

describe('DesktopUpdater.check', () => {
  it.each([
    { name: 'idle, an update found: offers its version', start: null, answer: '2.0.0', expected: { phase: 'available', version: '2.0.0' } },
    { name: 'idle, nothing found: stays idle', start: null, answer: null, expected: { phase: 'idle' } },
    { name: 'offered, a newer one found: offers the new one', start: '2.0.0', answer: '2.1.0', expected: { phase: 'available', version: '2.1.0' } },
    { name: 'offered, nothing found: back to idle', start: '2.0.0', answer: null, expected: { phase: 'idle' } },
  ])('$name', async ({ start, answer, expected }) => {
    const kit = setUp();
    const first = start === null ? null : fakeHandle(start);
    if (first) await kit.checkAnswering(first);
    await kit.checkAnswering(answer === null ? null : fakeHandle(answer));
    expect(kit.updater.snapshot()).toEqual(expected);
    if (first) expect(first.closed).toBe(1);
  });

  it('leaves an offered update as it was when a check fails, and tells no one', async () => {
    const kit = setUp();
    await kit.checkAnswering(fakeHandle('2.0.0'));
    const before = kit.updater.snapshot();
    kit.published.length = 0;
    await kit.checkAnswering(new Error('Check timed out'));
    expect(kit.updater.snapshot()).toBe(before);
    expect(kit.published).toEqual([]);
  });

  it('ignores a handle that cannot be closed', async () => {
    const kit = setUp();
    const old = fakeHandle('2.0.0', { failClose: true });
    await kit.checkAnswering(old);
    await kit.checkAnswering(fakeHandle('2.1.0'));
    expect(old.closed).toBe(1);
    expect(kit.updater.snapshot()).toEqual({ phase: 'available', version: '2.1.0' });
  });

  it('drops a check while another runs, and checks nothing while an update installs', async () => {
    const kit = setUp();
    const first = kit.updater.check();
    await kit.updater.check();
    expect(kit.driver.check).toHaveBeenCalledTimes(1);
    kit.checks[0]!.resolve(fakeHandle('2.0.0'));
    await first;
    const installing = kit.updater.install();
    await kit.updater.check();
    expect(kit.driver.check).toHaveBeenCalledTimes(1);
    void installing;
  });

  it('clears an install error when a check offers an update again', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    const { installing } = await startInstall(kit, handle);
    handle.finishDownload.reject('Signature mismatch');
    await installing;
    expect(kit.updater.snapshot().error).toBe('Update could not be installed. Try again.');
    await kit.checkAnswering(fakeHandle('2.0.1'));
    expect(kit.updater.snapshot()).toEqual({ phase: 'available', version: '2.0.1' });
  });
});

describe('DesktopUpdater.install', () => {
  it('publishes the percent of a known total and "installing" once the download finished', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    const { installing } = await startInstall(kit, handle);
    kit.published.length = 0;
    handle.emit({ event: 'Started', data: { contentLength: 1000 } });
    for (const chunkLength of [333, 333, 334]) handle.emit({ event: 'Progress', data: { chunkLength } });
    handle.emit({ event: 'Finished' });
    handle.finishDownload.resolve(undefined);
    await installing;
    expect(kit.published).toEqual([
      { phase: 'downloading', version: '2.0.0', percent: 0 },
      { phase: 'downloading', version: '2.0.0', percent: 33 },
      { phase: 'downloading', version: '2.0.0', percent: 66 },
      { phase: 'downloading', version: '2.0.0', percent: 100 },
      { phase: 'installing', version: '2.0.0', percent: 100 },
      { phase: 'installed', version: '2.0.0' },
    ]);
    expect(handle.closed).toBe(1);
  });

  it.each([
    { name: 'absent', contentLength: null },
    { name: '0', contentLength: 0 },
  ])('publishes no percent when the total is $name', async ({ contentLength }) => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    const { installing } = await startInstall(kit, handle);
    kit.published.length = 0;
    handle.emit({ event: 'Started', data: { contentLength } });
    handle.emit({ event: 'Progress', data: { chunkLength: 500 } });
    handle.emit({ event: 'Finished' });
    handle.finishDownload.resolve(undefined);
    await installing;
    expect(kit.published.map((state) => state.percent)).toEqual([undefined, undefined, undefined, undefined]);
    expect(kit.published.at(-2)).toEqual({ phase: 'installing', version: '2.0.0' });
  });

  it('caps the percent at 100 when more arrives than announced', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    await startInstall(kit, handle);
    handle.emit({ event: 'Started', data: { contentLength: 100 } });
    handle.emit({ event: 'Progress', data: { chunkLength: 250 } });
    expect(kit.updater.snapshot().percent).toBe(100);
  });

  it('returns to the offer with an error when installing fails, and the same update installs again', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    const { installing: failing } = await startInstall(kit, handle);
    handle.emit({ event: 'Started', data: { contentLength: 10 } });
    handle.finishDownload.reject('Signature mismatch');
    await failing;
    expect(kit.updater.snapshot()).toEqual({ phase: 'available', version: '2.0.0', error: 'Update could not be installed. Try again.' });
    expect(handle.closed).toBe(0);
    const again = kit.updater.install();
    expect(kit.updater.snapshot()).toEqual({ phase: 'downloading', version: '2.0.0' });
    handle.finishDownload.resolve(undefined);
    await again;
    expect(handle.downloads).toBe(2);
    expect(kit.updater.snapshot()).toEqual({ phase: 'installed', version: '2.0.0' });
  });

  it('keeps "installed" when progress trails the answer', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    const { installing } = await startInstall(kit, handle);
    handle.finishDownload.resolve(undefined);
    await installing;
    handle.emit({ event: 'Finished' });
    expect(kit.updater.snapshot()).toEqual({ phase: 'installed', version: '2.0.0' });
  });

  it('does nothing without an offer or while busy', async () => {
    const kit = setUp();
    await kit.updater.install();
    expect(kit.published).toEqual([]);
    const handle = fakeHandle('2.0.0');
    await startInstall(kit, handle);
    await kit.updater.install();
    expect(handle.downloads).toBe(1);
  });
});

describe('DesktopUpdater.restart', () => {
  async function installed(kit: ReturnType<typeof setUp>) {
    const handle = fakeHandle('2.0.0');
    const { installing } = await startInstall(kit, handle);
    handle.finishDownload.resolve(undefined);
    await installing;
  }

  it('relaunches from "installed" and comes back with an error when that fails', async () => {
    const kit = setUp();
    await installed(kit);
    const restarting = kit.updater.restart();
    expect(kit.updater.snapshot()).toEqual({ phase: 'restarting', version: '2.0.0' });
    await kit.updater.restart();
    expect(kit.driver.relaunch).toHaveBeenCalledTimes(1);
    kit.relaunches[0]!.reject('Command plugin:process|restart not allowed by ACL');
    await restarting;
    const failed = { phase: 'installed', version: '2.0.0', error: 'Could not restart. Close and reopen Quarlent to finish updating.' };
    expect(kit.updater.snapshot()).toEqual(failed);

    const retry = kit.updater.restart();
    expect(kit.updater.snapshot()).toEqual({ phase: 'restarting', version: '2.0.0' });
    kit.relaunches[1]!.resolve(undefined);
    await retry;
    expect(kit.updater.snapshot()).toEqual({ phase: 'restarting', version: '2.0.0' });
  });

  it('does nothing before an update is installed', async () => {
    const kit = setUp();
    await kit.checkAnswering(fakeHandle('2.0.0'));
    await kit.updater.restart();
    expect(kit.driver.relaunch).not.toHaveBeenCalled();
  });
});

describe('DesktopUpdater.takeFailureNotice', () => {
  it('hands out each failure once, however often it is asked', async () => {
    const kit = setUp();
    const handle = fakeHandle('2.0.0');
    expect(kit.updater.takeFailureNotice()).toBeNull();
    let { installing } = await startInstall(kit, handle);
    handle.finishDownload.reject('broken');
    await installing;
    expect(kit.updater.takeFailureNotice()).toBe('Update could not be installed. Try again.');
    expect(kit.updater.takeFailureNotice()).toBeNull();
    installing = kit.updater.install();
    handle.finishDownload.reject('broken again');
    await installing;
    expect(kit.updater.takeFailureNotice()).toBe('Update could not be installed. Try again.');
  });
});
