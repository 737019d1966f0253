import { describe, expect, it } from 'vitest';
import { UploadApiError } from './UploadApiError';
import { UPLOAD_JOURNAL_PREFIX } from './uploadJournal';
import { createUploadManager, type UploadManager } from './uploadManager';
import type { UploadEntry } from './uploadRecords';
import type { PutUploadPart, UploadPartRequest } from './putUploadPart';
import type { UploadSessionsApi } from './uploadSessionsApi';
import { BASE, DRAFT, MIB, ORIGIN, fileOfSize, makeFile, setUpUploadTestWorld } from '../../testing/uploadTestWorld';
import type { FakePartFault } from '../../testing/fakeWorkspaceServer';

const world = setUpUploadTestWorld();

const PART_FAILED = 'The file could not be uploaded. Check your connection and retry.';
const REFRESH_PATH = /^\/upload-sessions\/[^/]+\/parts$/;
const DELETE_PATH = /^\/upload-sessions\/[^/]+$/;
const INIT_PATH = /^\/upload-sessions\/init$/;

/** An api whose init never answers: files stay where `add` put them. */
function stalledApi(): UploadSessionsApi {
  const never = () => new Promise<never>(() => undefined);
  return { limits: never, init: never, refreshParts: never, complete: never, abort: never, status: never, setDestination: never };
}

/** The entry once it is uploaded, failed or paused. */
async function settled(manager: UploadManager, localId: string): Promise<UploadEntry> {
  await manager.whenTransferred(localId).catch(() => undefined);
  const entry = manager.entry(localId);
  if (!entry) throw new Error(`no entry ${localId}`);
  return entry;
}

function partsOf(uploadId: string | null): number[] {
  return world()
    .server.uploads.partRequests.filter((request) => request.uploadId === uploadId)
    .map((request) => request.partNumber);
}

describe('adding files', () => {
  it.each([
    { name: 'an empty file', file: () => makeFile('empty.txt', 0), code: 'empty_file' },
    { name: 'a 9 MiB image whose name ends in .PNG', file: () => fileOfSize('photo.PNG', 9 * MIB), code: 'image_too_large' },
    { name: 'a 600 MiB CSV file', file: () => fileOfSize('ledger.csv', 600 * MIB), code: 'file_too_large' },
  ])('refuses $name with "$code" before anything is sent', ({ file, code }) => {
    const manager = createUploadManager({ api: stalledApi(), putPart: world().putPart, storage: sessionStorage, events: null });
    const refused = file();
    expect(manager.add(DRAFT, [refused])).toEqual({ accepted: [], rejected: [{ file: refused, code }] });
    expect(manager.entries(DRAFT)).toEqual([]);
  });

  it('accepts 50 files in an empty scope and refuses the 51st with "too_many_files"', () => {
    const manager = createUploadManager({ api: stalledApi(), putPart: world().putPart, storage: sessionStorage, events: null });
    const files = Array.from({ length: 51 }, (_, index) => makeFile(`file-${index}.txt`, 3));
    const { accepted, rejected } = manager.add(DRAFT, files);
    expect(accepted).toHaveLength(50);
    expect(rejected).toEqual([{ file: files[50], code: 'too_many_files' }]);
  });

  it('uploads the same file once, whether added twice or as another file object with the same name, size, type and time', async () => {
    const manager = world().manager();
    const file = makeFile('notes.txt', 10);
    const copy = makeFile('notes.txt', 10);
    const [first] = manager.add(DRAFT, [file]).accepted;
    const [again] = manager.add(DRAFT, [file]).accepted;
    const [fromCopy] = manager.add(DRAFT, [copy]).accepted;
    expect(again?.localId).toBe(first?.localId);
    expect(fromCopy?.localId).toBe(first?.localId);
    expect(manager.entryForFile(copy)?.localId).toBe(first?.localId);
    await manager.whenTransferred(first!.localId);
    expect(world().requests('POST', INIT_PATH)).toBe(1);
    expect(manager.entries(DRAFT)).toHaveLength(1);
  });

  it('keeps the fourth of four files queued until one of three slots frees', async () => {
    const manager = world().manager();
    let release!: () => void;
    world().server.uploads.failPart(1, { hold: new Promise<void>((resolve) => (release = resolve)), times: 3 });
    const { accepted } = manager.add(DRAFT, ['a', 'b', 'c', 'd'].map((name) => makeFile(`${name}.txt`, 5)));
    await expect.poll(() => world().server.uploads.partRequests).toHaveLength(3);
    expect(manager.entries(DRAFT).map((entry) => entry.phase)).toEqual(['transferring', 'transferring', 'transferring', 'queued']);
    release();
    const ids = await Promise.all(accepted.map((entry) => manager.whenTransferred(entry.localId)));
    expect(new Set(ids).size).toBe(4);
  });

  it('writes the scope journal while files are unfinished and removes the key when none is left', async () => {
    const manager = world().manager();
    const [entry] = manager.add(DRAFT, [makeFile('notes.txt', 10, { lastModified: 42 })]).accepted;
    const uploadId = await manager.whenTransferred(entry!.localId);
    expect(JSON.parse(sessionStorage.getItem(`${UPLOAD_JOURNAL_PREFIX}draft:draft-1`) ?? 'null')).toEqual([
      { clientKey: entry!.clientKey, name: 'notes.txt', size: 10, lastModified: 42, uploadId },
    ]);
    manager.remove(entry!.localId);
    expect(sessionStorage.getItem(`${UPLOAD_JOURNAL_PREFIX}draft:draft-1`)).toBeNull();
  });
});

describe('sending parts', () => {
  const failures: {
    name: string;
    fault: FakePartFault;
    refreshes: number;
    waits: number[];
    outcome: { phase: 'failed'; code: string } | { phase: 'uploaded' };
  }[] = [
    {
      name: '403 six times: two target refreshes, three waits, then "transfer_expired"',
      fault: { status: 403, times: 6 },
      refreshes: 2,
      waits: [749, 1249, 2249],
      outcome: { phase: 'failed', code: 'transfer_expired' },
    },
    {
      name: '500 four times: waits of about 0.5, 1 and 2 s, then "storage_unavailable"',
      fault: { status: 500, times: 4 },
      refreshes: 0,
      waits: [749, 1249, 2249],
      outcome: { phase: 'failed', code: 'storage_unavailable' },
    },
    {
      name: 'a dropped connection four times counts as status 0',
      fault: { drop: true, times: 4 },
      refreshes: 0,
      waits: [749, 1249, 2249],
      outcome: { phase: 'failed', code: 'storage_unavailable' },
    },
    {
      name: '403 twice: fresh targets, no attempt counted',
      fault: { status: 403, times: 2 },
      refreshes: 2,
      waits: [],
      outcome: { phase: 'uploaded' },
    },
    {
      name: '500 three times: the fourth attempt succeeds',
      fault: { status: 500, times: 3 },
      refreshes: 0,
      waits: [749, 1249, 2249],
      outcome: { phase: 'uploaded' },
    },
  ];

  it.each(failures)('$name', async ({ fault, refreshes, waits, outcome }) => {
    const manager = world().manager();
    world().server.uploads.failPart(1, fault);
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    const entry = await settled(manager, added!.localId);
    expect(world().requests('POST', REFRESH_PATH)).toBe(refreshes);
    expect(world().waits).toEqual(waits);
    if (outcome.phase === 'uploaded') {
      expect(entry).toMatchObject({ phase: 'uploaded', bytesTransferred: 10, error: null });
    } else {
      const session = [...world().server.uploads.sessions.values()][0];
      expect(entry.phase).toBe('failed');
      expect(entry.error).toEqual({ code: outcome.code, message: PART_FAILED, retryable: true, correlationId: session?.correlationId });
    }
  });

  it('sends parts to absolute addresses as the server gives them', async () => {
    world().server.uploads.partAddressOrigin = ORIGIN;
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    await expect(manager.whenTransferred(added!.localId)).resolves.toBeTypeOf('string');
    expect(world().parts[0]?.url).toMatch(new RegExp(`^${ORIGIN}/api/upload-sessions/`));
  });

  it('counts an answer without an ETag as a failed attempt', async () => {
    const manager = world().manager({ putPart: () => Promise.resolve({ status: 200, etag: null }) });
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    const entry = await settled(manager, added!.localId);
    expect(entry.error?.code).toBe('storage_unavailable');
    expect(world().waits).toHaveLength(3);
  });

  it('stops the other parts of a file at its first part that fails for good, and moves its progress no more', async () => {
    const { server } = world();
    server.uploads.partSize = 4;
    server.uploads.failPart(1, { status: 500, times: 4 });
    // Parts 2 and 3 answer only when the test says so, as if the network ignored the abort.
    const late: { part: UploadPartRequest; answer: () => void }[] = [];
    const putPart: PutUploadPart = (part) => {
      if (part.url.includes('/parts/1?')) return world().putPart(part);
      return new Promise((resolve) => {
        late.push({
          part,
          answer: () => {
            part.onProgress(4);
            resolve({ status: 200, etag: '"late"' });
          },
        });
      });
    };
    const manager = world().manager({ putPart });
    const [added] = manager.add(DRAFT, [makeFile('ledger.csv', 12)]).accepted;
    const entry = await settled(manager, added!.localId);
    expect(entry).toMatchObject({ phase: 'failed', bytesTransferred: 0 });
    expect(late.map(({ part }) => part.signal.aborted)).toEqual([true, true]);
    for (const { answer } of late) answer();
    await new Promise((resolve) => setTimeout(resolve, 0));
    expect(manager.entry(added!.localId)).toBe(entry);
    expect(world().requests('POST', /\/complete$/)).toBe(0);
  });

  it('finishes a file the server already stores without sending any part', async () => {
    world().server.uploads.scriptInitItems('stored');
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    const entry = await settled(manager, added!.localId);
    expect(entry).toMatchObject({ phase: 'uploaded', bytesTransferred: 10 });
    expect(world().parts).toEqual([]);
    expect(world().requests('POST', /\/complete$/)).toBe(0);
  });

  it('fails with the error item of init, and a retry uploads the file', async () => {
    world().server.uploads.scriptInitItems({ code: 'storage_unavailable', message: 'Storage is busy.', retryable: true });
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    const failed = await settled(manager, added!.localId);
    expect(failed.error).toMatchObject({ code: 'storage_unavailable', message: 'Storage is busy.', retryable: true });
    await expect(manager.whenTransferred(added!.localId)).rejects.toMatchObject({ name: 'UploadApiError', message: 'Storage is busy.' });
    manager.retry(added!.localId);
    expect(manager.entry(added!.localId)?.phase).toBe('queued');
    await expect(manager.whenTransferred(added!.localId)).resolves.toMatch(/^[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-[89ab][0-9a-f]{3}-[0-9a-f]{12}$/);
  });

  it('shows the bytes of finished parts and of parts in flight while a part waits for its answer', async () => {
    const { server } = world();
    server.uploads.partSize = 4;
    const hold = server.uploads.holdPart(3);
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('ledger.csv', 10)]).accepted;
    await hold.arrived;
    await expect.poll(() => partsOf(manager.entry(added!.localId)?.uploadId ?? null)).toHaveLength(3);
    expect(manager.entry(added!.localId)).toMatchObject({ phase: 'transferring', bytesTransferred: 10 });
    hold.release();
    await expect(manager.whenTransferred(added!.localId)).resolves.toBeTypeOf('string');
  });
});

describe('duplicates', () => {
  it('merges a file whose content the scope already holds into that entry, and removing it deletes nothing', async () => {
    const manager = world().manager();
    const [original] = manager.add(DRAFT, [makeFile('a.txt', 10, { fill: 'same' })]).accepted;
    const originalId = await manager.whenTransferred(original!.localId);
    const [copy] = manager.add(DRAFT, [makeFile('b.txt', 10, { fill: 'same' })]).accepted;
    await expect(manager.whenTransferred(copy!.localId)).resolves.toBe(originalId);
    expect(manager.entry(copy!.localId)).toMatchObject({ collapsedInto: original!.localId, uploadId: originalId });
    expect(manager.entries(DRAFT).map((entry) => [entry.name, entry.duplicateNotice])).toEqual([['a.txt', true]]);
    manager.remove(copy!.localId);
    expect(world().requests('DELETE', DELETE_PATH)).toBe(0);
    expect(manager.entries(DRAFT)).toHaveLength(1);
  });

  it('takes the stored upload with a notice when no entry of the scope holds it', async () => {
    const otherTab = world().manager();
    const [original] = otherTab.add(DRAFT, [makeFile('a.txt', 10, { fill: 'same' })]).accepted;
    const originalId = await otherTab.whenTransferred(original!.localId);
    const manager = world().manager();
    const [copy] = manager.add(DRAFT, [makeFile('b.txt', 10, { fill: 'same' })]).accepted;
    await manager.whenTransferred(copy!.localId);
    expect(manager.entries(DRAFT)).toEqual([expect.objectContaining({ localId: copy!.localId, uploadId: originalId, duplicateNotice: true })]);
  });
});

describe('removing files', () => {
  it('deletes the new session when the entry was removed while its init was out', async () => {
    const init = world().holdRoute('post', '/upload-sessions/init');
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    await init.arrived;
    manager.remove(added!.localId);
    init.release();
    await expect.poll(() => world().requests('DELETE', DELETE_PATH)).toBe(1);
    expect(world().server.uploads.sessions.size).toBe(0);
    expect(world().parts).toEqual([]);
    expect(manager.entry(added!.localId)?.phase).not.toBe('failed');
    expect(manager.entries(DRAFT)).toEqual([]);
    await expect(manager.whenTransferred(added!.localId)).rejects.toMatchObject({ failure: { code: 'not_found', message: 'The file was removed.' } });
  });

  it('stops the parts in flight and deletes the session of an entry removed while transferring', async () => {
    const hold = world().server.uploads.holdPart(1);
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    await hold.arrived;
    manager.remove(added!.localId);
    expect(world().parts[0]?.signal.aborted).toBe(true);
    await expect.poll(() => world().server.uploads.sessions.size).toBe(0);
    hold.release();
  });

  it('sends no delete for an entry sent with a turn', async () => {
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 10)]).accepted;
    await manager.whenTransferred(added!.localId);
    manager.markSent([added!.localId]);
    manager.remove(added!.localId);
    expect(world().requests('DELETE', DELETE_PATH)).toBe(0);
  });

  it('answers whether entries are ready to send', async () => {
    const manager = world().manager();
    const hold = world().server.uploads.holdPart(1);
    const [busy] = manager.add(DRAFT, [makeFile('busy.txt', 10)]).accepted;
    expect(manager.isReadyToSend(['unknown'])).toBe(true);
    expect(manager.isReadyToSend([busy!.localId])).toBe(false);
    await hold.arrived;
    hold.release();
    await manager.whenTransferred(busy!.localId);
    expect(manager.isReadyToSend([busy!.localId, 'unknown'])).toBe(true);
    await expect(manager.whenTransferred('unknown')).rejects.toBeInstanceOf(UploadApiError);
  });
});

describe('after a reload', () => {
  /** Uploads a three-part file until its third part is out, then "reloads": a new manager on the same tab storage. */
  async function interruptedUpload(lastModified = 1_700_000_000_000) {
    const { server } = world();
    server.uploads.partSize = 4;
    const hold = server.uploads.holdPart(3);
    const file = makeFile('ledger.csv', 12, { lastModified });
    const before = world().manager();
    const [first] = before.add(DRAFT, [file]).accepted;
    await hold.arrived;
    const uploadId = before.entry(first!.localId)?.uploadId ?? null;
    await expect.poll(() => server.uploads.sessions.get(uploadId ?? '')?.parts.size).toBe(2);
    const partsBefore = world().parts.length;
    return { file, first: first!, uploadId, after: world().manager(), partsBefore };
  }

  it('shows a half-uploaded file as paused, and the same file resumes it under its client key with only the missing part', async () => {
    const { file, first, uploadId, after, partsBefore } = await interruptedUpload();
    const [restored] = await after.restore(DRAFT);
    expect(restored).toMatchObject({
      clientKey: first.clientKey,
      phase: 'paused',
      uploadId,
      error: { code: 'transfer_expired', message: 'Select the file again to resume the upload.' },
    });
    const placeholder = after.composerFile(restored!.localId);
    expect(placeholder).toMatchObject({ name: 'ledger.csv', size: 0 });
    expect(after.entryForFile(placeholder!)?.localId).toBe(restored!.localId);

    const [resumed] = after.add(DRAFT, [file]).accepted;
    expect(resumed?.localId).toBe(restored!.localId);
    await expect(after.whenTransferred(restored!.localId)).resolves.toBe(uploadId);
    expect(world().parts.slice(partsBefore).map((part) => part.url.replace(/^.*\/parts\/(\d+)\?.*$/, '$1'))).toEqual(['3']);
    expect(after.entry(restored!.localId)).toMatchObject({ phase: 'uploaded', bytesTransferred: 12, clientKey: first.clientKey });
  });

  it('uploads the file anew, under a new client key, when no modification time was stored; the paused session is deleted', async () => {
    const { file, first, uploadId, after, partsBefore } = await interruptedUpload();
    // A journal row without a time (written by an older page, or lost): any file of this name and
    // size would otherwise continue the stored parts.
    sessionStorage.setItem(
      `${UPLOAD_JOURNAL_PREFIX}draft:draft-1`,
      JSON.stringify([{ clientKey: first.clientKey, name: 'ledger.csv', size: 12, lastModified: null, uploadId }]),
    );
    const [restored] = await after.restore(DRAFT);
    expect(restored?.phase).toBe('paused');

    const fresh = after.resume(DRAFT, file);
    expect(fresh?.localId).not.toBe(restored!.localId);
    expect(fresh?.clientKey).not.toBe(first.clientKey);
    const freshId = await after.whenTransferred(fresh!.localId);
    expect(freshId).not.toBe(uploadId);
    expect(world().server.uploads.sessions.has(uploadId!)).toBe(false);
    expect(world().parts.slice(partsBefore)).toHaveLength(3);
    expect(after.entries(DRAFT).map((entry) => entry.localId)).toEqual([fresh!.localId]);
  });

  it('does not resume with a file whose time differs from the stored one', async () => {
    const { after } = await interruptedUpload(1000);
    const [restored] = await after.restore(DRAFT);
    expect(after.resume(DRAFT, makeFile('ledger.csv', 12, { lastModified: 2000 }))).toBeUndefined();
    expect(after.entry(restored!.localId)?.phase).toBe('paused');
  });

  it('never brings back files sent with a turn, nor files the server lists as sent or cancelled', async () => {
    const manager = world().manager();
    const [sent, listedAsSent, cancelled] = manager.add(DRAFT, ['a', 'b', 'c'].map((name) => makeFile(`${name}.txt`, 5))).accepted;
    const ids = await Promise.all([sent, listedAsSent, cancelled].map((entry) => manager.whenTransferred(entry!.localId)));
    manager.markSent([sent!.localId, listedAsSent!.localId, cancelled!.localId]);
    expect(manager.entries(DRAFT)).toEqual([]);
    expect(sessionStorage.getItem(`${UPLOAD_JOURNAL_PREFIX}draft:draft-1`)).toBeNull();
    // The server has not set sentAt for the first yet; this page remembers it was sent.
    world().server.uploads.markSent([ids[1]!]);
    world().server.uploads.setStatus(ids[2]!, 'cancelled');
    expect(await manager.restore(DRAFT)).toEqual([]);
    const otherPage = world().manager();
    expect((await otherPage.restore(DRAFT)).map((entry) => entry.uploadId)).toEqual([ids[0]]);
  });

  it('learns from a run start that names the upload that it was sent', async () => {
    const manager = world().manager();
    const [added] = manager.add(DRAFT, [makeFile('notes.txt', 5)]).accepted;
    const uploadId = await manager.whenTransferred(added!.localId);
    const { server } = world();
    const token = [...server.sessions.keys()][0]!;
    const started = await fetch(`${BASE}/chats/chat-1/agent-runs`, {
      method: 'POST',
      headers: { Authorization: `Bearer ${token}`, 'Idempotency-Key': 'key-1', 'Content-Type': 'application/json' },
      body: JSON.stringify({ content: 'Summarise it', uploadIds: [uploadId] }),
    });
    expect(started.status).toBe(202);
    expect(server.uploads.sessions.get(uploadId)?.sentAt).toEqual(expect.any(String));
    expect(await world().manager().restore(DRAFT)).toEqual([]);
  });

  it('restores nothing when the status cannot be read', async () => {
    const manager = world().manager({ api: { ...world().api, status: () => Promise.reject(new Error('offline')) } });
    expect(await manager.restore(DRAFT)).toEqual([]);
  });
});
