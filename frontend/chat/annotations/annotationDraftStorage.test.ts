import 'fake-indexeddb/auto';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ANNOTATION_DRAFTS_STORE, LONGEST_WAIT_MS, persistAnnotationDrafts, QUIET_MS } from './annotationDraftStorage';
import { createAnnotationSession, type AnnotationSession } from './annotationSession';
import { openAnnotationDraftsDatabase, settledAnnotationSession, testDraft } from './annotationTestDrafts';

async function stored(key: string): Promise<unknown> {
  const db = await openAnnotationDraftsDatabase();
  try {
    return await db.get(ANNOTATION_DRAFTS_STORE, key);
  } finally {
    db.close();
  }
}

async function store(key: string, value: unknown): Promise<void> {
  const db = await openAnnotationDraftsDatabase();
  await db.put(ANNOTATION_DRAFTS_STORE, value, key);
  db.close();
}


const stops: (() => void)[] = [];
function persist(session: AnnotationSession, key: string, restore?: boolean, previousKey?: string) {
  const stop = persistAnnotationDrafts(session, key, restore, previousKey);
  stops.push(stop);
  return stop;
}

afterEach(async () => {
  for (const stop of stops.splice(0)) stop();
  vi.restoreAllMocks();
  const db = await openAnnotationDraftsDatabase();
  await db.clear(ANNOTATION_DRAFTS_STORE);
  db.close();
});

describe('persistAnnotationDrafts', () => {
  it('restores a stored scope, a cut-short capture coming back failed with its comment and the prompt', async () => {
    await store('u1:o1:chat:c1', {
      version: 1,
      draft: testDraft('a2', 'why so high?', { captureState: 'pending' }),
      drafts: [testDraft('a1', 'first')],
      prompt: 'and fix it',
    });
    const session = createAnnotationSession(true, () => undefined);
    persist(session, 'u1:o1:chat:c1');
    const state = await settledAnnotationSession(session);
    expect(state.draft).toMatchObject({
      captureState: 'failed',
      error: 'La captura se interrumpió. Vuelve a capturar o continúa sin imagen.',
      annotation: { comment: 'why so high?' },
    });
    expect(state.drafts.map((draft) => draft.captureState)).toEqual(['ready']);
    expect(state).toMatchObject({ prompt: 'and fix it', attempt: null, storageError: null });
  });

  it('ignores a record of another version and writes the first change', async () => {
    await store('k', { version: 2, draft: testDraft('a1', 'old'), drafts: [] });
    const session = createAnnotationSession(true, () => undefined);
    persist(session, 'k');
    expect((await settledAnnotationSession(session)).draft).toBeNull();
    const recapture = vi.fn();
    session.update({ draft: testDraft('a1', 'new', { recapture }), prompt: 'p' });
    await settledAnnotationSession(session);
    expect(await stored('k')).toMatchObject({ version: 1, draft: { annotation: { comment: 'new' } }, drafts: [], prompt: 'p', attempt: null });
    expect(await stored('k')).not.toHaveProperty('draft.recapture');
  });

  it('deletes the record when the last draft goes', async () => {
    const session = createAnnotationSession(true, () => undefined);
    persist(session, 'k');
    await settledAnnotationSession(session);
    session.update({ drafts: [testDraft('a1', 'x')] });
    await settledAnnotationSession(session);
    expect(await stored('k')).toBeDefined();
    session.update({ drafts: [], prompt: '' });
    await settledAnnotationSession(session);
    expect(await stored('k')).toBeUndefined();
  });

  it('reports only the latest write: a failed write overtaken by a later one leaves no warning', async () => {
    const session = createAnnotationSession(true, () => undefined);
    persist(session, 'k');
    await settledAnnotationSession(session);
    const errors: (string | null)[] = [];
    session.subscribe(() => errors.push(session.getSnapshot().storageError));
    const put = vi.spyOn(IDBObjectStore.prototype, 'put');
    put.mockImplementationOnce(() => {
      // The user goes on typing while the first write runs; that write then fails.
      session.update({ prompt: 'second' });
      throw new DOMException('Quota exceeded', 'QuotaExceededError');
    });
    session.update({ draft: testDraft('a1', 'x'), prompt: 'first' });
    await settledAnnotationSession(session);
    expect(put).toHaveBeenCalledTimes(2);
    expect(errors).not.toContain('No pudimos guardar el borrador en este navegador. No recargues hasta enviarlo.');
    expect(await stored('k')).toMatchObject({ prompt: 'second' });
  });

  it('shows the save warning when the latest write fails, until a later one succeeds', async () => {
    const session = createAnnotationSession(false, () => undefined);
    persist(session, 'k');
    await settledAnnotationSession(session);
    vi.spyOn(IDBObjectStore.prototype, 'put').mockImplementationOnce(() => {
      throw new DOMException('Quota exceeded', 'QuotaExceededError');
    });
    session.update({ draft: testDraft('a1', 'x') });
    expect((await settledAnnotationSession(session)).storageError).toBe('No pudimos guardar el borrador en este navegador. No recargues hasta enviarlo.');
    session.update({ prompt: 'again' });
    expect((await settledAnnotationSession(session)).storageError).toBeNull();
    expect(await stored('k')).toMatchObject({ prompt: 'again' });
  });

  it('runs at most one write and keeps one waiting, however fast the changes come', async () => {
    const session = createAnnotationSession(false, () => undefined);
    persist(session, 'k');
    await settledAnnotationSession(session);
    const put = vi.spyOn(IDBObjectStore.prototype, 'put');
    for (let index = 1; index <= 30; index += 1) {
      session.update({ draft: testDraft('a1', 'x'.repeat(index)) });
      // Let a write start now and then, so changes land while one runs.
      if (index % 10 === 0) await Promise.resolve();
    }
    await settledAnnotationSession(session);
    expect(put.mock.calls.length).toBeLessThanOrEqual(4);
    expect(await stored('k')).toMatchObject({ draft: { annotation: { comment: 'x'.repeat(30) } } });
  });

  it('merges changes that come before a write starts into one write of the last state', async () => {
    const session = createAnnotationSession(false, () => undefined);
    persist(session, 'k');
    await settledAnnotationSession(session);
    const put = vi.spyOn(IDBObjectStore.prototype, 'put');
    session.update({ draft: testDraft('a1', 'W'), prompt: 'first' });
    session.update({ draft: testDraft('a1', 'Why?'), prompt: 'second' });
    await settledAnnotationSession(session);
    expect(put).toHaveBeenCalledTimes(1);
    expect(await stored('k')).toMatchObject({ draft: { annotation: { comment: 'Why?' } }, prompt: 'second' });
  });

  describe('while a comment is typed', () => {
    afterEach(() => {
      vi.useRealTimers();
    });

    async function typing() {
      const session = createAnnotationSession(false, () => undefined);
      const stop = persist(session, 'u1:o1:chat:new');
      await settledAnnotationSession(session);
      vi.useFakeTimers({ toFake: ['setTimeout', 'clearTimeout', 'performance'] });
      const put = vi.spyOn(IDBObjectStore.prototype, 'put');
      const type = async (comment: string) => {
        session.update({ draft: testDraft('a1', comment) });
        await vi.advanceTimersByTimeAsync(QUIET_MS / 3);
      };
      return { session, stop, put, type };
    }

    it('writes once the keys pause, with the last text, and asks before leaving until then', async () => {
      const { session, put, type } = await typing();
      for (const comment of ['W', 'Wh', 'Why', 'Why?']) await type(comment);
      expect(put).not.toHaveBeenCalled();
      expect(session.getSnapshot().isSaving).toBe(true);
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      expect(event.defaultPrevented).toBe(true);
      await vi.advanceTimersByTimeAsync(QUIET_MS);
      await settledAnnotationSession(session);
      expect(put).toHaveBeenCalledTimes(1);
      expect(await stored('u1:o1:chat:new')).toMatchObject({ draft: { annotation: { comment: 'Why?' } } });
    });

    it('hears the keys that tell only the comment readers, and stores the last text', async () => {
      const { session, put } = await typing();
      session.update({ draft: testDraft('a1', '') });
      for (const comment of ['W', 'Wh', 'Why', 'Why?']) {
        session.setDraftComment('a1', comment);
        await vi.advanceTimersByTimeAsync(QUIET_MS / 3);
      }
      expect(put).not.toHaveBeenCalled();
      await vi.advanceTimersByTimeAsync(QUIET_MS);
      await settledAnnotationSession(session);
      expect(put).toHaveBeenCalledTimes(1);
      expect(await stored('u1:o1:chat:new')).toMatchObject({ draft: { annotation: { comment: 'Why?' } } });
    });

    it('still writes now and then while the keys never pause', async () => {
      const { put, type } = await typing();
      let text = '';
      while (put.mock.calls.length === 0 && text.length < (3 * LONGEST_WAIT_MS) / (QUIET_MS / 3)) {
        text += 'x';
        await type(text);
      }
      expect(put).toHaveBeenCalledTimes(1);
      expect(text.length).toBeLessThanOrEqual(LONGEST_WAIT_MS / (QUIET_MS / 3) + 1);
    });

    it('still writes what was typed when the storage stops during the pause, so the next read finds it', async () => {
      const { put, stop, type } = await typing();
      await type('Why?');
      expect(put).not.toHaveBeenCalled();
      // The owner changes (another organization), and later the same key is read again.
      stop();
      const reopened = createAnnotationSession(false, () => undefined);
      persist(reopened, 'u1:o1:chat:new');
      expect((await settledAnnotationSession(reopened)).draft?.annotation.comment).toBe('Why?');
    });

    it('deletes the record at once when the drafts go, and a move does not wait for the old key to pause', async () => {
      const { session, stop, put, type } = await typing();
      await type('Why?');
      session.update({ draft: null });
      await settledAnnotationSession(session);
      expect(put).not.toHaveBeenCalled();
      expect(await stored('u1:o1:chat:new')).toBeUndefined();

      await type('Kept?');
      // The chat is created while the old key's write waits for a pause.
      stop();
      persist(session, 'u1:o1:chat:c9', false, 'u1:o1:chat:new');
      await settledAnnotationSession(session);
      expect(await stored('u1:o1:chat:c9')).toMatchObject({ draft: { annotation: { comment: 'Kept?' } } });
    });
  });

  it('moves a record to a new key, deleting the old one in the same write', async () => {
    const first = createAnnotationSession(true, () => undefined);
    const stopFirst = persist(first, 'u1:o1:chat:new');
    await settledAnnotationSession(first);
    first.update({ draft: testDraft('a1', 'keep me'), prompt: 'hello' });
    stopFirst();
    persist(first, 'u1:o1:chat:c9', false, 'u1:o1:chat:new');
    await settledAnnotationSession(first);
    expect(await stored('u1:o1:chat:new')).toBeUndefined();
    expect(await stored('u1:o1:chat:c9')).toMatchObject({ draft: { annotation: { comment: 'keep me' } }, prompt: 'hello' });
  });

  it('moves a session whose drafts were still being read: it reads them from the old key, stops restoring and moves them', async () => {
    await store('u1:o1:chat:new', { version: 1, draft: null, drafts: [testDraft('a1', 'stored before the reload')], prompt: 'kept', attempt: null });
    const session = createAnnotationSession(true, () => undefined);
    // The chat is created before the read answers: the storage stops mid-read and restarts at the chat's key.
    const stopFirst = persist(session, 'u1:o1:chat:new');
    stopFirst();
    persist(session, 'u1:o1:chat:c9', false, 'u1:o1:chat:new');
    const state = await settledAnnotationSession(session);
    expect(state).toMatchObject({ isRestoring: false, storageError: null, prompt: 'kept' });
    expect(state.drafts.map((draft) => draft.annotation.comment)).toEqual(['stored before the reload']);
    expect(await stored('u1:o1:chat:new')).toBeUndefined();
    expect(await stored('u1:o1:chat:c9')).toMatchObject({ drafts: [{ annotation: { comment: 'stored before the reload' } }], prompt: 'kept' });
  });

  it('shows the recovery warning when the read fails and writes nothing for that key', async () => {
    vi.spyOn(IDBObjectStore.prototype, 'get').mockImplementationOnce(() => {
      throw new DOMException('Broken', 'UnknownError');
    });
    const session = createAnnotationSession(true, () => undefined);
    persist(session, 'k');
    const state = await settledAnnotationSession(session);
    expect(state.storageError).toBe('No pudimos recuperar el borrador. No recargues si tienes comentarios pendientes.');
    const put = vi.spyOn(IDBObjectStore.prototype, 'put');
    session.update({ draft: testDraft('a1', 'x') });
    expect(session.getSnapshot().isSaving).toBe(false);
    // A write to another key passes through the same database: once it is done, one to "k" would be too.
    const other = createAnnotationSession(false, () => undefined);
    other.update({ draft: testDraft('a2', 'y') });
    persist(other, 'other', false);
    await settledAnnotationSession(other);
    expect(put.mock.calls.length).toBe(1);
    expect(await stored('k')).toBeUndefined();
  });

  it('asks before leaving the page while a write runs, and not after the storage stops', async () => {
    const session = createAnnotationSession(false, () => undefined);
    const stop = persist(session, 'k');
    await settledAnnotationSession(session);
    const leave = () => {
      const event = new Event('beforeunload', { cancelable: true });
      window.dispatchEvent(event);
      return event.defaultPrevented;
    };
    session.update({ draft: testDraft('a1', 'x') });
    expect(session.getSnapshot().isSaving).toBe(true);
    expect(leave()).toBe(true);
    await settledAnnotationSession(session);
    expect(leave()).toBe(false);
    session.update({ draft: testDraft('a1', 'y') });
    stop();
    expect(leave()).toBe(false);
  });
});
