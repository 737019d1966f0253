import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS, type UploadLimits } from '../../platform/files';
import { deferred, type Deferred } from '../../testing/deferred';
import type { Document } from './documentRecords';
import { projectDocumentError } from './ProjectDocumentError';
import { createDocumentUploadQueue, type DocumentUploadQueueDependencies } from './uploadQueue';

interface RunningUpload {
  path: string;
  signal: AbortSignal;
  replacement: unknown;
  answer: Deferred<Document>;
}

const MIB = 1024 * 1024;
const texts: DocumentUploadQueueDependencies['texts'] = {
  unsupportedTitle: () => 'File type not supported',
  unsupportedDescription: (name) => `${name} cannot be uploaded. Choose a supported document type.`,
  emptyTitle: () => 'Empty file',
  emptyDescription: (name) => `${name} has no content. Choose a file that contains data.`,
  tooLargeTitle: () => 'File too large',
  tooLargeDescription: (name, limit) => `${name} exceeds the maximum document size of ${String(limit)}. Choose a smaller file.`,
  invalidTitle: () => 'Could not upload file',
  forbidden: () => 'You do not have permission to upload this document.',
  connectionLost: () => 'The upload could not be confirmed. Check your connection and retry.',
};

function setUp(options: { limits?: Promise<UploadLimits> } = {}) {
  const running: RunningUpload[] = [];
  const toasts: [string, string][] = [];
  const changed: string[] = [];
  const target = new EventTarget();
  let current: UploadLimits = { ...DEFAULT_UPLOAD_LIMITS, maxFileBytes: 10 * MIB, maxImageBytes: 2 * MIB };
  let next = 0;
  const queue = createDocumentUploadQueue({
    upload: (_projectId, _file, path, signal, replacement) => {
      const answer = deferred<Document>();
      running.push({ path, signal, replacement, answer });
      return answer.promise;
    },
    loadLimits: () => options.limits ?? Promise.resolve(current),
    currentLimits: () => current,
    maxBytesForFileName: (name, limits) => (/\.(png|jpe?g|webp|gif)$/i.test(name) ? Math.min(limits.maxFileBytes, limits.maxImageBytes) : limits.maxFileBytes),
    showError: (title, description) => toasts.push([title, description]),
    documentsChanged: (projectId) => changed.push(projectId),
    texts,
    target,
    newId: () => `u${String((next += 1))}`,
  });
  const guarded = () => {
    const event = new Event('beforeunload', { cancelable: true });
    target.dispatchEvent(event);
    return event.defaultPrevented;
  };
  const setLimits = (limits: Partial<UploadLimits>) => (current = { ...current, ...limits });
  const active = () => running.filter((upload) => !upload.signal.aborted && !settled.has(upload));
  const settled = new Set<RunningUpload>();
  const settle = async (upload: RunningUpload | undefined, outcome: Document | Error) => {
    if (!upload) throw new Error('no such upload');
    settled.add(upload);
    if (outcome instanceof Error) upload.answer.reject(outcome);
    else upload.answer.resolve(outcome);
    await flush();
  };
  return { queue, running, toasts, changed, guarded, setLimits, active, settle };
}

const flush = () => new Promise((resolve) => setTimeout(resolve, 0));
const file = (name: string, size = 10) => new File([new Uint8Array(size)], name);
const documentAt = (path: string, id = `doc:${path}`): Document => ({
  id,
  path,
  name: path,
  folder: '',
  bytes: 10,
  contentType: '',
  createdAt: '',
  updatedAt: '',
  viewerKind: 'text',
  searchStatus: 'ready',
});

describe('queuing a document upload', () => {
  it.each([
    ['a .zip file', file('archive.zip'), 'File type not supported', 'archive.zip cannot be uploaded. Choose a supported document type.'],
    ['a name without an extension', file('README'), 'File type not supported', 'README cannot be uploaded. Choose a supported document type.'],
    ['an empty file', file('empty.csv', 0), 'Empty file', 'empty.csv has no content. Choose a file that contains data.'],
    ['a file over the file limit', file('big.csv', 10 * MIB + 1), 'File too large', `big.csv exceeds the maximum document size of ${String(10 * MIB)}. Choose a smaller file.`],
    ['an image over the image limit', file('photo.PNG', 2 * MIB + 1), 'File too large', `photo.PNG exceeds the maximum document size of ${String(2 * MIB)}. Choose a smaller file.`],
  ])('refuses %s with its toast and adds nothing', async (_case, refused, title, description) => {
    const { queue, toasts } = setUp();
    expect(await queue.enqueue('p1', refused, 'Reports/x.csv')).toBe('');
    expect(toasts).toEqual([[title, description]]);
    expect(queue.snapshot()).toEqual([]);
  });

  it('takes the type from the file name, not the path, and accepts an upper-case extension', async () => {
    const { queue } = setUp();
    expect(await queue.enqueue('p1', file('report.PDF'), 'Reports/report.zip')).toBe('u1');
    expect(await queue.enqueue('p1', file('notes.zip'), 'Reports/notes.txt')).toBe('');
    expect(queue.snapshot()).toEqual([{ id: 'u1', projectId: 'p1', path: 'Reports/report.zip', folder: 'Reports', name: 'report.zip', bytes: 10, status: 'uploading' }]);
  });

  it('answers the uploading entry for the same exact path, and keeps a case variant apart', async () => {
    const { queue, running } = setUp();
    const first = await queue.enqueue('p1', file('a.csv'), 'R/a.csv');
    expect(await queue.enqueue('p1', file('a.csv'), 'R/a.csv')).toBe(first);
    expect(await queue.enqueue('p1', file('a.csv'), 'R/A.csv')).not.toBe(first);
    expect(await queue.enqueue('p2', file('a.csv'), 'R/a.csv')).not.toBe(first);
    expect(running.map((upload) => upload.path)).toEqual(['R/a.csv', 'R/A.csv', 'R/a.csv']);
  });

  it('answers nothing and shows nothing when the queue is reset while the limits load', async () => {
    const limits = deferred<UploadLimits>();
    const { queue, toasts, running } = setUp({ limits: limits.promise });
    const queued = queue.enqueue('p1', file('a.csv'));
    queue.reset();
    limits.resolve(DEFAULT_UPLOAD_LIMITS);
    expect(await queued).toBe('');
    expect([queue.snapshot(), toasts, running]).toEqual([[], [], []]);
  });
});

describe('running the queue', () => {
  it('runs three at a time in list order and starts the next when one ends', async () => {
    const { queue, running, active, settle, changed } = setUp();
    for (const name of ['1.csv', '2.csv', '3.csv', '4.csv', '5.csv']) await queue.enqueue('p1', file(name));
    expect(active().map((upload) => upload.path)).toEqual(['1.csv', '2.csv', '3.csv']);
    await settle(running[1], documentAt('2.csv'));
    expect(active().map((upload) => upload.path)).toEqual(['1.csv', '3.csv', '4.csv']);
    expect(queue.snapshot().find((upload) => upload.path === '2.csv')).toMatchObject({ status: 'complete', document: { id: 'doc:2.csv' } });
    expect(changed).toEqual(['p1']);
    await settle(running[0], new TypeError('Failed to fetch'));
    expect(active().map((upload) => upload.path)).toEqual(['3.csv', '4.csv', '5.csv']);
  });

  it.each([
    ['a 403', projectDocumentError(403, 'document'), 'You do not have permission to upload this document.'],
    ['a 404', projectDocumentError(404, 'document'), 'This document could not be found.'],
    ['a stale replacement', projectDocumentError(409, 'replace'), 'This document changed since you chose it. Choose it again and retry.'],
    ['a lost connection', new TypeError('Failed to fetch'), 'The upload could not be confirmed. Check your connection and retry.'],
  ])('leaves a failed entry with its text after %s', async (_case, failure, text) => {
    const { queue, running, settle, toasts } = setUp();
    await queue.enqueue('p1', file('a.csv'));
    await settle(running[0], failure);
    expect(queue.snapshot()).toEqual([expect.objectContaining({ status: 'failed', error: text })]);
    expect(toasts).toEqual([]);
  });

  it('removes an entry refused as too large with the limits now in force, or as invalid with a toast', async () => {
    const { queue, running, settle, toasts, setLimits } = setUp();
    await queue.enqueue('p1', file('big.csv'), 'R/big.csv');
    await queue.enqueue('p1', file('bad.csv'), 'R/bad.csv');
    setLimits({ maxFileBytes: 5 });
    await settle(running[0], projectDocumentError(413, 'document'));
    await settle(running[1], projectDocumentError(400, 'document'));
    expect(queue.snapshot()).toEqual([]);
    expect(toasts).toEqual([
      ['File too large', 'big.csv exceeds the maximum document size of 5. Choose a smaller file.'],
      ['Could not upload file', 'bad.csv: This file or path is not valid.'],
    ]);
  });

  it('retries a failed entry unless the same path is uploading, and discards only failed ones', async () => {
    const { queue, running, settle, active } = setUp();
    const failed = await queue.enqueue('p1', file('a.csv'));
    await settle(running[0], new TypeError('offline'));
    const again = await queue.enqueue('p1', file('a.csv'));
    queue.retry(failed);
    expect(queue.snapshot().map((upload) => upload.status)).toEqual(['failed', 'uploading']);
    queue.discard(again);
    expect(queue.snapshot()).toHaveLength(2);
    await settle(running[1], documentAt('a.csv'));
    queue.retry(failed);
    expect(active().map((upload) => upload.path)).toEqual(['a.csv']);
    expect(queue.snapshot()[0]).toEqual(expect.objectContaining({ status: 'uploading' }));
    expect(queue.snapshot()[0]?.error).toBeUndefined();
    await settle(running[2], new TypeError('offline'));
    queue.discard(failed);
    expect(queue.snapshot().map((upload) => upload.id)).toEqual([again]);
  });

  it('prunes completed entries once the listing shows their documents, publishing only on a change', async () => {
    const { queue, running, settle } = setUp();
    await queue.enqueue('p1', file('a.csv'));
    await queue.enqueue('p1', file('b.csv'));
    await settle(running[0], documentAt('a.csv', 'd-a'));
    const listener = vi.fn();
    queue.subscribe(listener);
    queue.pruneListed('p2', [{ id: 'd-a' }]);
    queue.pruneListed('p1', [{ id: 'd-x' }]);
    expect(listener).not.toHaveBeenCalled();
    queue.pruneListed('p1', [{ id: 'd-a' }]);
    expect(queue.snapshot().map((upload) => upload.path)).toEqual(['b.csv']);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it('guards leaving the page only while something uploads, and a reset aborts all and ignores late answers', async () => {
    const { queue, running, settle, guarded, toasts, changed } = setUp();
    expect(guarded()).toBe(false);
    await queue.enqueue('p1', file('a.csv'));
    await queue.enqueue('p1', file('b.csv'));
    expect(guarded()).toBe(true);
    queue.reset();
    expect(guarded()).toBe(false);
    expect(running.every((upload) => upload.signal.aborted)).toBe(true);
    await settle(running[0], documentAt('a.csv'));
    await settle(running[1], projectDocumentError(413, 'document'));
    expect([queue.snapshot(), toasts, changed]).toEqual([[], [], []]);
  });

  it('drops the guard when the last upload ends', async () => {
    const { queue, running, settle, guarded } = setUp();
    await queue.enqueue('p1', file('a.csv'));
    await settle(running[0], new TypeError('offline'));
    expect(guarded()).toBe(false);
  });
});
