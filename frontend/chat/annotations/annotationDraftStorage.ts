// Keeps an annotation session's drafts in the browser, so they survive a reload: one IndexedDB
// record per "<owner>:<scope>" key, read once when the session starts and written after every
// change of the drafts, the prompt or the send attempt (once typing pauses). Operations on one key
// run one after another; each opens the database and closes it when done, so no connection outlives
// its work.
import { openDB } from 'idb';
import { hasAnnotationDrafts, subscribeWithComment, type AnnotationDraft, type AnnotationSession, type AnnotationSessionState } from './annotationSession';
import { ANNOTATION_TEXTS } from './annotationTexts';

export const ANNOTATION_DRAFTS_DATABASE = 'quarlent.annotation-drafts';
export const ANNOTATION_DRAFTS_STORE = 'conversations';

/** The stored record of one scope; screenshots are kept as files inside it. */
export interface StoredAnnotationDrafts {
  version: 1;
  draft: AnnotationDraft | null;
  drafts: AnnotationDraft[];
  prompt: string;
  attempt: AnnotationSessionState['attempt'];
}

type Written = Pick<AnnotationSessionState, 'draft' | 'drafts' | 'prompt' | 'attempt'>;

/**
 * A write of drafts waits for the changes to pause this long (a comment being typed), so that
 * storing every draft's files does not compete with the keys; it waits at most `LONGEST_WAIT_MS`
 * after its first change, so a long run of typing is still kept now and then.
 */
export const QUIET_MS = 300;
export const LONGEST_WAIT_MS = 2000;

/** The running or waiting operations of each key, forgotten when they drain. */
const chains = new Map<string, Promise<void>>();

function enqueue(key: string, operation: () => Promise<void>, after?: Promise<void>): void {
  const previous = chains.get(key);
  const next = Promise.all([previous, after])
    .then(operation)
    .catch(() => undefined);
  chains.set(key, next);
  void next.then(() => {
    if (chains.get(key) === next) chains.delete(key);
  });
}

function openDrafts() {
  return openDB(ANNOTATION_DRAFTS_DATABASE, 1, {
    upgrade(database) {
      if (!database.objectStoreNames.contains(ANNOTATION_DRAFTS_STORE)) database.createObjectStore(ANNOTATION_DRAFTS_STORE);
    },
  });
}

async function readRecord(key: string): Promise<unknown> {
  const database = await openDrafts();
  try {
    return await database.get(ANNOTATION_DRAFTS_STORE, key);
  } finally {
    database.close();
  }
}

async function writeRecord(key: string, record: StoredAnnotationDrafts | null, previousKey: string | undefined): Promise<void> {
  const database = await openDrafts();
  try {
    const transaction = database.transaction(ANNOTATION_DRAFTS_STORE, 'readwrite');
    const store = transaction.objectStore(ANNOTATION_DRAFTS_STORE);
    const pending: Promise<unknown>[] = [];
    if (previousKey !== undefined && previousKey !== key) pending.push(store.delete(previousKey));
    pending.push(record ? store.put(record, key) : store.delete(key));
    await Promise.all([...pending, transaction.done]);
  } finally {
    database.close();
  }
}

/** A draft as stored: without its capture function, which cannot be kept. */
function storable(draft: AnnotationDraft): AnnotationDraft {
  if (!draft.recapture) return draft;
  const copy = { ...draft };
  delete copy.recapture;
  return copy;
}

/** A restored draft: a capture the reload cut short has failed. */
function restored(draft: AnnotationDraft): AnnotationDraft {
  return draft.captureState === 'pending' ? { ...draft, captureState: 'failed', error: ANNOTATION_TEXTS.captureInterrupted } : draft;
}

function isStoredDraft(value: unknown): value is AnnotationDraft {
  return typeof value === 'object' && value !== null && typeof (value as { annotation?: { id?: unknown } }).annotation?.id === 'string';
}

function readStored(value: unknown): Written | null {
  if (typeof value !== 'object' || value === null || (value as { version?: unknown }).version !== 1) return null;
  const record = value as Partial<Record<keyof StoredAnnotationDrafts, unknown>>;
  const attempt = record.attempt as Written['attempt'] | undefined;
  return {
    draft: isStoredDraft(record.draft) ? restored(record.draft) : null,
    drafts: Array.isArray(record.drafts) ? record.drafts.filter(isStoredDraft).map(restored) : [],
    prompt: typeof record.prompt === 'string' ? record.prompt : '',
    attempt: typeof attempt?.key === 'string' && typeof attempt.fingerprint === 'string' ? attempt : null,
  };
}

/** The record of a state, or null when it holds no draft (the key's record is then deleted). */
function storedRecord(state: Written): StoredAnnotationDrafts | null {
  if (!hasAnnotationDrafts(state)) return null;
  return { version: 1, draft: state.draft ? storable(state.draft) : null, drafts: state.drafts.map(storable), prompt: state.prompt, attempt: state.attempt };
}

const writtenFields = (state: AnnotationSessionState): Written => ({ draft: state.draft, drafts: state.drafts, prompt: state.prompt, attempt: state.attempt });

/**
 * Reads the key's drafts into the session (with `restore`) and then writes every change. With a
 * `previousKey` the session has moved: the first write waits for that key's operations and deletes
 * its record in the same transaction. Returns the stop.
 */
export function persistAnnotationDrafts(session: AnnotationSession, key: string, restore = true, previousKey?: string): () => void {
  let stopped = false;
  const isStopped = () => stopped;
  let written: Written | null = null;
  let latest = 0;
  let moveFrom = previousKey;
  // Waiting writes merge: the one that has not started yet takes the newest state, and its record
  // (every draft with its files) is built once, when the write starts, not on every change.
  let waiting: { number: number; state: Written; previousKey?: string; since: number } | null = null;
  let lastChange = 0;
  // Ends the wait for a pause at once (the storage stops, so the key's chain drains for a move).
  let wake: () => void = () => undefined;
  let unsubscribe: () => void = () => undefined;

  const leaveGuard = (event: BeforeUnloadEvent) => {
    if (!session.getSnapshot().isSaving) return;
    event.preventDefault();
  };
  window.addEventListener('beforeunload', leaveGuard);

  // Until the changes pause or the waiting write has waited long enough. A move's write (it deletes
  // the old key) and a delete (the drafts are gone, perhaps sent) do not wait: a reload must not
  // find what the session no longer holds.
  const untilQuiet = async () => {
    for (;;) {
      const job = waiting;
      if (stopped || !job || job.previousKey !== undefined || !hasAnnotationDrafts(job.state)) return;
      const wait = Math.min(lastChange + QUIET_MS, job.since + LONGEST_WAIT_MS) - performance.now();
      if (wait <= 0) return;
      await new Promise<void>((resolve) => {
        const timer = setTimeout(resolve, wait);
        wake = () => {
          clearTimeout(timer);
          resolve();
        };
      });
      wake = () => undefined;
    }
  };

  const runWaiting = async () => {
    await untilQuiet();
    const job = waiting;
    waiting = null;
    // A stop ends the wait, not the write: what was typed before it is stored all the same.
    if (!job) return;
    let failed = false;
    try {
      await writeRecord(key, storedRecord(job.state), job.previousKey);
    } catch {
      failed = true;
    }
    if (isStopped() || job.number !== latest) return;
    session.update(failed ? { storageError: ANNOTATION_TEXTS.saveFailed, isSaving: false } : { storageError: null, isSaving: false });
  };

  const write = () => {
    if (stopped) return;
    const state = session.getSnapshot();
    const last = written;
    if (last && last.draft === state.draft && last.drafts === state.drafts && last.prompt === state.prompt && last.attempt === state.attempt) return;
    written = writtenFields(state);
    latest += 1;
    lastChange = performance.now();
    if (waiting) {
      waiting.number = latest;
      waiting.state = written;
      // The waiting write looks again at what it now holds (a delete does not wait for a pause).
      wake();
    } else {
      const from = moveFrom;
      moveFrom = undefined;
      waiting = { number: latest, state: written, previousKey: from, since: lastChange };
      enqueue(key, runWaiting, from !== undefined ? chains.get(from) : undefined);
    }
    if (!state.isSaving) session.update({ isSaving: true });
  };

  const startWriting = () => {
    if (stopped) return;
    unsubscribe = subscribeWithComment(session, write);
  };

  // A session that moves while its drafts are still being read (its storage stopped mid-read) has
  // not got them yet: they are read from the old key first, so the move's first write, which deletes
  // the old record, carries them, and the session stops restoring.
  const readFrom = restore ? key : previousKey !== undefined && session.getSnapshot().isRestoring ? previousKey : null;
  if (readFrom !== null) {
    if (!session.getSnapshot().isRestoring) session.update({ isRestoring: true });
    enqueue(readFrom, async () => {
      let stored: Written | null;
      try {
        stored = readStored(await readRecord(readFrom));
      } catch {
        if (!stopped) session.update({ isRestoring: false, storageError: ANNOTATION_TEXTS.restoreFailed });
        return;
      }
      if (stopped) return;
      if (restore) {
        session.update({ ...stored, isRestoring: false });
        written = writtenFields(session.getSnapshot());
        startWriting();
      } else {
        // The move's write starts before the restoring ends, so no moment looks settled in between.
        if (stored) session.update(stored);
        startWriting();
        write();
        session.update({ isRestoring: false });
      }
    });
  } else {
    startWriting();
    write();
  }

  return () => {
    stopped = true;
    wake();
    unsubscribe();
    window.removeEventListener('beforeunload', leaveGuard);
  };
}
