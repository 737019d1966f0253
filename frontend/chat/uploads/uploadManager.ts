// The upload manager: per upload scope, the files a user attached, each uploaded once, in parts,
// straight to the part targets that the server hands out. Three files hold a slot at once and each
// sends up to four parts at once; a tab that reloads finds its unfinished uploads again through the
// transfer journal and the server's status, and resumes them when the user picks the file again.
import { DEFAULT_UPLOAD_LIMITS, isImageFileName, type UploadLimits } from '../../platform/files';
import { isAbortError, abortError, type PutUploadPart } from './putUploadPart';
import { UploadApiError, uploadError } from './UploadApiError';
import { readUploadJournal, writeUploadJournal, type UploadStorage } from './uploadJournal';
import type { UploadLiveUpdates } from './uploadLiveUpdates';
import {
  DEFAULT_CONTENT_TYPE,
  uploadScopeKey,
  type Upload,
  type UploadEntry,
  type UploadFailure,
  type UploadJournalRow,
  type UploadPhase,
  type UploadRefusalCode,
  type UploadScope,
} from './uploadRecords';
import type { UploadSessionItem, UploadSessionsApi } from './uploadSessionsApi';
import {
  FILE_REMOVED_TEXT,
  MISSING_PART_TARGET_TEXT,
  PART_FAILED_TEXT,
  SELECT_FILE_AGAIN_TEXT,
  UPLOAD_FAILED_TEXT,
} from './uploadTexts';

export const MAX_CONCURRENT_FILES = 3;
export const MAX_CONCURRENT_PARTS = 4;
export const MAX_PART_ATTEMPTS = 4;
/** Target refreshes per part after a 403, before a 403 counts as a failed attempt. */
export const MAX_TARGET_REFRESHES = 2;
const BACKOFF_BASE_MS = 500;
const BACKOFF_MAX_MS = 8_000;
const BACKOFF_JITTER_MS = 250;

export interface UploadManagerOptions {
  api: UploadSessionsApi;
  putPart: PutUploadPart;
  storage: UploadStorage | null;
  events: UploadLiveUpdates | null;
  sleep?: (ms: number) => Promise<void>;
  newKey?: () => string;
  /** A number in [0, 1), for the back-off's jitter. */
  random?: () => number;
  maxConcurrentFiles?: number;
  maxConcurrentParts?: number;
  maxPartAttempts?: number;
  initialLimits?: UploadLimits;
}

export interface UploadAddResult {
  accepted: UploadEntry[];
  rejected: { file: File; code: UploadRefusalCode }[];
}

export interface UploadManager {
  add(scope: UploadScope, files: readonly File[]): UploadAddResult;
  /** Forgets the entry; deletes its session on the server when it owns an unsent one. */
  remove(localId: string): void;
  /** Uploads a failed entry again, when it holds its file. */
  retry(localId: string): void;
  /** Brings back the scope's unfinished and unsent uploads after a reload; answers the entries added. */
  restore(scope: UploadScope): Promise<UploadEntry[]>;
  /** Attaches a chosen file to the restored entry of the same file and uploads it. */
  resume(scope: UploadScope, file: File): UploadEntry | undefined;
  /** The scope's entries in the order they were added, without merged ones. */
  entries(scope: UploadScope): UploadEntry[];
  entry(localId: string): UploadEntry | undefined;
  /** The entry this very file object was added as (or is the placeholder of). */
  entryForFile(file: File): UploadEntry | undefined;
  /** The entry's file, or for a restored entry an empty placeholder with its name and type. */
  composerFile(localId: string): File | undefined;
  /** True when the server deleted the entry's upload. */
  needsComposerRemoval(localId: string): boolean;
  /** True when every id is unknown, removed or uploaded. */
  isReadyToSend(localIds: readonly string[]): boolean;
  /** The upload id once the entry is uploaded; rejects with an `UploadApiError` when it cannot be. */
  whenTransferred(localId: string): Promise<string>;
  /** Marks entries as sent with a turn: they leave their scope and never come back through `restore`. */
  markSent(localIds: readonly string[]): void;
  limits(): UploadLimits;
  setLimits(limits: UploadLimits): void;
  /** The listener is called after every change of an entry or of the limits. */
  subscribe(listener: () => void): () => void;
  /** Follows the scope's live updates and applies them to its entries. */
  watch(scope: UploadScope): () => void;
  /** A number that grows with every change (for caching what views select). */
  version(): number;
}

/** What the manager keeps of one file. */
interface Transfer {
  readonly localId: string;
  readonly clientKey: string;
  readonly scope: UploadScope;
  readonly scopeKey: string;
  readonly name: string;
  readonly size: number;
  readonly contentType: string;
  file: File | null;
  lastModified: number | null;
  phase: UploadPhase;
  uploadId: string | null;
  upload: Upload | null;
  error: UploadFailure | null;
  duplicateNotice: boolean;
  collapsedInto: string | null;
  /** False once the session turned out to be a duplicate of another. */
  ownsSession: boolean;
  attempt: AbortController | null;
  initializing: boolean;
  removed: boolean;
  removedByServer: boolean;
  sent: boolean;
  finishedBytes: number;
  inFlight: Map<number, number>;
  bytesTransferred: number;
  placeholder: File | null;
  view: UploadEntry;
}

function defaultFailure(): UploadFailure {
  return { code: 'storage_unavailable', message: UPLOAD_FAILED_TEXT, retryable: true, correlationId: '' };
}

function defaultSleep(ms: number): Promise<void> {
  return new Promise((resolve) => setTimeout(resolve, ms));
}

/** First come, first served slots. */
class Slots {
  private readonly waiting: (() => void)[] = [];

  constructor(private free: number) {}

  acquire(): Promise<void> {
    if (this.free > 0) {
      this.free -= 1;
      return Promise.resolve();
    }
    return new Promise((resolve) => this.waiting.push(resolve));
  }

  release(): void {
    const next = this.waiting.shift();
    if (next) next();
    else this.free += 1;
  }
}

function viewOf(transfer: Transfer): UploadEntry {
  return Object.freeze({
    localId: transfer.localId,
    clientKey: transfer.clientKey,
    scopeKey: transfer.scopeKey,
    name: transfer.name,
    size: transfer.size,
    contentType: transfer.contentType,
    phase: transfer.phase,
    bytesTransferred: transfer.bytesTransferred,
    uploadId: transfer.uploadId,
    upload: transfer.upload,
    error: transfer.error,
    duplicateNotice: transfer.duplicateNotice,
    collapsedInto: transfer.collapsedInto,
  });
}

/** Read after every awaited step: a removal may have happened meanwhile. */
function wasRemoved(transfer: Transfer): boolean {
  return transfer.removed;
}

function contentTypeOf(file: File): string {
  return file.type || DEFAULT_CONTENT_TYPE;
}

export function createUploadManager(options: UploadManagerOptions): UploadManager {
  const { api, putPart, storage, events } = options;
  const sleep = options.sleep ?? defaultSleep;
  const newKey = options.newKey ?? (() => crypto.randomUUID());
  const random = options.random ?? Math.random;
  const maxConcurrentParts = options.maxConcurrentParts ?? MAX_CONCURRENT_PARTS;
  const maxPartAttempts = options.maxPartAttempts ?? MAX_PART_ATTEMPTS;
  const slots = new Slots(options.maxConcurrentFiles ?? MAX_CONCURRENT_FILES);

  let limits: UploadLimits = { ...(options.initialLimits ?? DEFAULT_UPLOAD_LIMITS) };
  let changes = 0;
  let nextLocal = 1;
  const listeners = new Set<() => void>();
  const transfers = new Map<string, Transfer>();
  /** Each scope's transfers that have not left it (removed, sent or deleted by the server). */
  const scopeLists = new Map<string, Transfer[]>();
  const byFile = new WeakMap<File, Transfer>();
  /** Upload ids sent with a turn on this page; `restore` never brings them back. */
  const sentUploadIds = new Set<string>();

  function notify(): void {
    changes += 1;
    for (const listener of [...listeners]) listener();
  }

  function publish(transfer: Transfer): void {
    transfer.view = viewOf(transfer);
  }

  function listOf(scopeKey: string): Transfer[] {
    let list = scopeLists.get(scopeKey);
    if (!list) {
      list = [];
      scopeLists.set(scopeKey, list);
    }
    return list;
  }

  function leaveScope(transfer: Transfer): void {
    const list = scopeLists.get(transfer.scopeKey);
    const index = list?.indexOf(transfer) ?? -1;
    if (list && index >= 0) list.splice(index, 1);
  }

  function writeJournal(scopeKey: string): void {
    const rows: UploadJournalRow[] = listOf(scopeKey)
      .filter((transfer) => !transfer.removed && !transfer.sent && transfer.collapsedInto === null)
      .map(({ clientKey, name, size, lastModified, uploadId }) => ({ clientKey, name, size, lastModified, uploadId }));
    writeUploadJournal(storage, scopeKey, rows);
  }

  function createTransfer(scope: UploadScope, fields: Partial<Transfer> & Pick<Transfer, 'clientKey' | 'name' | 'size' | 'contentType'>): Transfer {
    const transfer = {
      localId: `transfer-${nextLocal++}-${fields.clientKey}`,
      scope,
      scopeKey: uploadScopeKey(scope),
      file: null,
      lastModified: null,
      phase: 'queued',
      uploadId: null,
      upload: null,
      error: null,
      duplicateNotice: false,
      collapsedInto: null,
      ownsSession: true,
      attempt: null,
      initializing: false,
      removed: false,
      removedByServer: false,
      sent: false,
      finishedBytes: 0,
      inFlight: new Map<number, number>(),
      bytesTransferred: 0,
      placeholder: null,
      ...fields,
    } as Transfer;
    publish(transfer);
    transfers.set(transfer.localId, transfer);
    listOf(transfer.scopeKey).push(transfer);
    if (transfer.file) byFile.set(transfer.file, transfer);
    return transfer;
  }

  function setProgress(transfer: Transfer): void {
    let bytes = transfer.finishedBytes;
    for (const sent of transfer.inFlight.values()) bytes += sent;
    bytes = Math.min(bytes, transfer.size);
    if (bytes === transfer.bytesTransferred) return;
    transfer.bytesTransferred = bytes;
    publish(transfer);
    notify();
  }

  function fail(transfer: Transfer, failure: UploadFailure): void {
    transfer.inFlight.clear();
    transfer.phase = 'failed';
    transfer.error = failure;
    transfer.bytesTransferred = Math.min(transfer.finishedBytes, transfer.size);
    publish(transfer);
    notify();
  }

  function refreshScope(scope: UploadScope): void {
    if (events) {
      if (!events.isLive(scope)) void events.reconcile(scope);
      return;
    }
    api.status(scope).then(
      ({ files }) => applyServerFiles(uploadScopeKey(scope), files),
      () => undefined,
    );
  }

  function finish(transfer: Transfer, upload: Upload, duplicateOf: string | null): void {
    transfer.phase = 'uploaded';
    transfer.error = null;
    transfer.inFlight.clear();
    transfer.finishedBytes = transfer.size;
    transfer.bytesTransferred = transfer.size;
    if (duplicateOf === null) {
      transfer.uploadId = upload.uploadId;
      transfer.upload = upload;
    } else {
      transfer.ownsSession = false;
      transfer.uploadId = duplicateOf;
      const original = listOf(transfer.scopeKey).find(
        (other) => other !== transfer && other.collapsedInto === null && other.uploadId === duplicateOf,
      );
      if (original) {
        original.duplicateNotice = true;
        publish(original);
        transfer.collapsedInto = original.localId;
        transfer.upload = original.upload ?? upload;
      } else {
        transfer.upload = upload;
        transfer.duplicateNotice = true;
      }
    }
    publish(transfer);
    writeJournal(transfer.scopeKey);
    notify();
  }

  /** Waits, unless the signal ends the wait first. */
  function pause(ms: number, signal: AbortSignal): Promise<void> {
    if (signal.aborted) return Promise.reject(abortError());
    return new Promise((resolve, reject) => {
      const onAbort = () => reject(abortError());
      signal.addEventListener('abort', onAbort, { once: true });
      sleep(ms).then(
        () => {
          signal.removeEventListener('abort', onAbort);
          resolve();
        },
        (error: unknown) => {
          signal.removeEventListener('abort', onAbort);
          reject(error instanceof Error ? error : abortError());
        },
      );
    });
  }

  /** Sends the parts the server does not hold yet; answers every finished part in ascending order. */
  async function sendParts(transfer: Transfer, file: File, item: UploadSessionItem, attempt: AbortSignal) {
    const { uploadId, partSize } = item;
    const partLength = (partNumber: number) => Math.max(0, Math.min(partSize, transfer.size - (partNumber - 1) * partSize));
    const correlationId = () => transfer.upload?.correlationId || uploadId;
    const targets = new Map(item.parts.map((target) => [target.partNumber, target]));
    const finished = new Map<number, string>();
    for (const part of item.completedParts) finished.set(part.partNumber, part.etag);
    transfer.finishedBytes = [...finished.keys()].reduce((sum, partNumber) => sum + partLength(partNumber), 0);
    transfer.inFlight.clear();
    setProgress(transfer);
    const queue = [...new Set(item.parts.map((target) => target.partNumber))].filter((partNumber) => !finished.has(partNumber));

    // One control for this attempt's part requests: the first part that fails for good stops the
    // others, so nothing moves the progress of a file that already failed.
    const parts = new AbortController();
    const stopParts = () => parts.abort();
    attempt.addEventListener('abort', stopParts, { once: true });

    let refreshing: Promise<void> | null = null;
    const refreshTargets = (): Promise<void> => {
      refreshing ??= api
        .refreshParts(uploadId, [...targets.keys()].filter((partNumber) => !finished.has(partNumber)), parts.signal)
        .then(({ parts: fresh }) => {
          for (const target of fresh) targets.set(target.partNumber, target);
        })
        .finally(() => {
          refreshing = null;
        });
      return refreshing;
    };

    const sendPart = async (partNumber: number): Promise<void> => {
      const length = partLength(partNumber);
      const start = (partNumber - 1) * partSize;
      const body = file.slice(start, start + length);
      let attempts = 0;
      let refreshes = 0;
      for (;;) {
        if (refreshing) await refreshing;
        const target = targets.get(partNumber);
        if (!target) throw uploadError('invalid_parts', MISSING_PART_TARGET_TEXT, { retryable: true, correlationId: correlationId() });
        const result = await putPart({
          url: target.url,
          ...(target.headers ? { headers: target.headers } : {}),
          body,
          signal: parts.signal,
          onProgress: (sent) => {
            if (parts.signal.aborted) return;
            transfer.inFlight.set(partNumber, Math.min(sent, length));
            setProgress(transfer);
          },
        });
        if (parts.signal.aborted) throw abortError();
        transfer.inFlight.delete(partNumber);
        if (result.status >= 200 && result.status <= 299 && result.etag) {
          finished.set(partNumber, result.etag);
          transfer.finishedBytes += length;
          setProgress(transfer);
          return;
        }
        setProgress(transfer);
        if (result.status === 403 && refreshes < MAX_TARGET_REFRESHES) {
          refreshes += 1;
          await refreshTargets();
          continue;
        }
        attempts += 1;
        if (attempts >= maxPartAttempts) {
          throw new UploadApiError(result.status, {
            code: result.status === 403 ? 'transfer_expired' : 'storage_unavailable',
            message: PART_FAILED_TEXT,
            retryable: true,
            correlationId: correlationId(),
          });
        }
        const backoff = Math.min(BACKOFF_MAX_MS, BACKOFF_BASE_MS * 2 ** (attempts - 1));
        await pause(backoff + Math.floor(random() * BACKOFF_JITTER_MS), parts.signal);
      }
    };

    const worker = async (): Promise<void> => {
      for (let partNumber = queue.shift(); partNumber !== undefined; partNumber = queue.shift()) {
        if (parts.signal.aborted) throw abortError();
        await sendPart(partNumber);
      }
    };

    try {
      const workers = Math.min(maxConcurrentParts, queue.length);
      await new Promise<void>((resolve, reject) => {
        let running = workers;
        if (running === 0) resolve();
        for (let index = 0; index < workers; index += 1) {
          worker().then(
            () => {
              running -= 1;
              if (running === 0) resolve();
            },
            (error: unknown) => {
              parts.abort();
              reject(error instanceof Error ? error : new Error(String(error)));
            },
          );
        }
      });
    } finally {
      attempt.removeEventListener('abort', stopParts);
    }
    return [...finished.entries()].sort(([a], [b]) => a - b).map(([partNumber, etag]) => ({ partNumber, etag }));
  }

  async function upload(transfer: Transfer): Promise<void> {
    const file = transfer.file;
    if (!file) return;
    const control = new AbortController();
    transfer.attempt = control;
    transfer.phase = 'queued';
    transfer.error = null;
    publish(transfer);
    await slots.acquire();
    try {
      if (transfer.removed) return;
      transfer.phase = 'transferring';
      publish(transfer);
      notify();

      transfer.initializing = true;
      let answer;
      try {
        answer = await api.init(
          {
            scope: transfer.scope,
            files: [{ clientKey: transfer.clientKey, name: transfer.name, size: transfer.size, contentType: transfer.contentType }],
          },
          control.signal,
        );
      } finally {
        transfer.initializing = false;
      }
      const item = answer.files[0];
      if (wasRemoved(transfer)) {
        if (item && !('error' in item)) api.abort(item.uploadId).catch(() => undefined);
        return;
      }
      if (!item || 'error' in item) {
        fail(transfer, item?.error ?? defaultFailure());
        return;
      }
      transfer.uploadId = item.uploadId;
      if (item.upload) transfer.upload = item.upload;
      publish(transfer);
      writeJournal(transfer.scopeKey);
      notify();

      if (item.upload && item.upload.status !== 'transferring' && item.parts.length === 0) {
        finish(transfer, item.upload, null);
        refreshScope(transfer.scope);
        return;
      }
      const parts = await sendParts(transfer, file, item, control.signal);
      if (wasRemoved(transfer)) return;
      const done = await api.complete(item.uploadId, { parts }, control.signal);
      if (wasRemoved(transfer)) return;
      finish(transfer, done.upload, done.duplicateOf);
      refreshScope(transfer.scope);
    } catch (error) {
      if (transfer.removed || control.signal.aborted || isAbortError(error)) return;
      fail(transfer, error instanceof UploadApiError ? error.failure : defaultFailure());
    } finally {
      slots.release();
      if (transfer.attempt === control) transfer.attempt = null;
    }
  }

  function start(transfer: Transfer): void {
    void upload(transfer);
  }

  function refusal(file: File): UploadRefusalCode | null {
    if (file.size === 0) return 'empty_file';
    if (isImageFileName(file.name) && file.size > limits.maxImageBytes) return 'image_too_large';
    if (file.size > limits.maxFileBytes) return 'file_too_large';
    return null;
  }

  /** A restored entry of the scope that this file could continue: same name and size, no file yet. */
  function resumable(scopeKey: string, file: File): Transfer | undefined {
    const candidates = listOf(scopeKey).filter(
      (transfer) =>
        transfer.file === null &&
        (transfer.phase === 'paused' || transfer.phase === 'failed') &&
        transfer.name === file.name &&
        transfer.size === file.size &&
        (transfer.lastModified === null || transfer.lastModified === file.lastModified),
    );
    return candidates.find((transfer) => transfer.lastModified !== null) ?? candidates[0];
  }

  function attachAndStart(transfer: Transfer, file: File): void {
    transfer.file = file;
    transfer.lastModified = file.lastModified;
    byFile.set(file, transfer);
    start(transfer);
  }

  function removeTransfer(transfer: Transfer): void {
    transfer.removed = true;
    if (transfer.attempt && !transfer.initializing) transfer.attempt.abort();
    leaveScope(transfer);
    writeJournal(transfer.scopeKey);
    notify();
    if (transfer.uploadId !== null && transfer.ownsSession && !transfer.sent) {
      api.abort(transfer.uploadId).catch(() => undefined);
    }
  }

  function applyServerFiles(scopeKey: string, files: readonly Upload[]): void {
    const records = new Map(files.map((file) => [file.uploadId, file]));
    let changed = false;
    for (const transfer of listOf(scopeKey)) {
      const record = transfer.uploadId === null ? undefined : records.get(transfer.uploadId);
      if (transfer.phase !== 'uploaded' || !record || record === transfer.upload) continue;
      transfer.upload = record;
      publish(transfer);
      changed = true;
    }
    if (changed) notify();
  }

  function applyDeletions(scopeKey: string, deleted: readonly string[]): void {
    if (deleted.length === 0) return;
    const ids = new Set(deleted);
    const gone = listOf(scopeKey).filter(
      (transfer) =>
        transfer.uploadId !== null && ids.has(transfer.uploadId) && transfer.phase !== 'queued' && transfer.phase !== 'transferring',
    );
    if (gone.length === 0) return;
    for (const transfer of gone) {
      transfer.removedByServer = true;
      leaveScope(transfer);
    }
    writeJournal(scopeKey);
    notify();
  }

  /** Removed by the user or deleted by the server. */
  const isGone = (transfer: Transfer) => transfer.removed || transfer.removedByServer;

  const manager: UploadManager = {
    add(scope, files) {
      const scopeKey = uploadScopeKey(scope);
      const accepted: Transfer[] = [];
      const rejected: UploadAddResult['rejected'] = [];
      for (const file of files) {
        const code = refusal(file);
        if (code) {
          rejected.push({ file, code });
          continue;
        }
        const restored = resumable(scopeKey, file);
        if (restored && restored.lastModified === file.lastModified) {
          attachAndStart(restored, file);
          accepted.push(restored);
          continue;
        }
        // A restored entry without a stored time cannot be told from another file of the same name
        // and size; resuming it could mix two files in one object. It gives way to a new upload.
        if (restored) removeTransfer(restored);
        const same = listOf(scopeKey).find(
          (transfer) =>
            transfer.collapsedInto === null &&
            transfer.name === file.name &&
            transfer.size === file.size &&
            transfer.contentType === contentTypeOf(file) &&
            transfer.lastModified === file.lastModified,
        );
        if (same) {
          byFile.set(file, same);
          accepted.push(same);
          continue;
        }
        const count = listOf(scopeKey).filter((transfer) => transfer.collapsedInto === null).length;
        if (count >= limits.maxFilesPerTurn) {
          rejected.push({ file, code: 'too_many_files' });
          continue;
        }
        const transfer = createTransfer(scope, {
          clientKey: newKey(),
          name: file.name,
          size: file.size,
          contentType: contentTypeOf(file),
          file,
          lastModified: file.lastModified,
        });
        start(transfer);
        accepted.push(transfer);
      }
      if (accepted.length > 0) {
        writeJournal(scopeKey);
        notify();
      }
      return { accepted: accepted.map((transfer) => transfer.view), rejected };
    },

    remove(localId) {
      const transfer = transfers.get(localId);
      if (!transfer || transfer.removed) return;
      removeTransfer(transfer);
    },

    retry(localId) {
      const transfer = transfers.get(localId);
      if (!transfer || isGone(transfer) || !transfer.file || transfer.phase !== 'failed') return;
      start(transfer);
      notify();
    },

    async restore(scope) {
      const scopeKey = uploadScopeKey(scope);
      const rows = readUploadJournal(storage, scopeKey);
      let files: Upload[];
      if (events) {
        // Shared with the live updates, whose stream, opening for a watched scope, reads the status.
        const read = await events.reconcile(scope);
        if (read === null) return [];
        files = read;
      } else {
        try {
          files = (await api.status(scope)).files;
        } catch {
          return [];
        }
      }
      const list = listOf(scopeKey);
      const knownIds = new Set(list.map((transfer) => transfer.uploadId));
      const knownKeys = new Set(list.map((transfer) => transfer.clientKey));
      const added: Transfer[] = [];
      for (const file of files) {
        if (file.sentAt !== null || file.status === 'cancelled' || sentUploadIds.has(file.uploadId)) continue;
        if (knownIds.has(file.uploadId) || (file.clientKey !== null && knownKeys.has(file.clientKey))) continue;
        const row =
          rows.find((candidate) => candidate.uploadId === file.uploadId) ??
          (file.clientKey === null ? undefined : rows.find((candidate) => candidate.clientKey === file.clientKey));
        const phase: UploadPhase = file.status === 'transferring' ? 'paused' : file.status === 'failed' ? 'failed' : 'uploaded';
        const error =
          file.failure ??
          (phase === 'paused'
            ? { code: 'transfer_expired', message: SELECT_FILE_AGAIN_TEXT, retryable: true, correlationId: file.correlationId ?? '' }
            : null);
        const transfer = createTransfer(scope, {
          clientKey: file.clientKey ?? row?.clientKey ?? newKey(),
          name: file.name,
          size: file.size,
          contentType: file.contentType ?? DEFAULT_CONTENT_TYPE,
          lastModified: row?.lastModified ?? null,
          phase,
          uploadId: file.uploadId,
          upload: file,
          error,
          bytesTransferred: phase === 'uploaded' ? file.size : 0,
          finishedBytes: phase === 'uploaded' ? file.size : 0,
        });
        knownIds.add(transfer.uploadId);
        knownKeys.add(transfer.clientKey);
        added.push(transfer);
      }
      if (added.length > 0) {
        writeJournal(scopeKey);
        notify();
      }
      return added.map((transfer) => transfer.view);
    },

    resume(scope, file) {
      const scopeKey = uploadScopeKey(scope);
      const restored = resumable(scopeKey, file);
      if (!restored) return undefined;
      if (restored.lastModified !== file.lastModified) return manager.add(scope, [file]).accepted[0];
      attachAndStart(restored, file);
      writeJournal(scopeKey);
      notify();
      return restored.view;
    },

    entries(scope) {
      return listOf(uploadScopeKey(scope))
        .filter((transfer) => transfer.collapsedInto === null)
        .map((transfer) => transfer.view);
    },

    entry: (localId) => transfers.get(localId)?.view,

    entryForFile: (file) => byFile.get(file)?.view,

    composerFile(localId) {
      const transfer = transfers.get(localId);
      if (!transfer) return undefined;
      if (transfer.file) return transfer.file;
      if (!transfer.placeholder) {
        transfer.placeholder = new File([], transfer.name, { type: transfer.contentType });
        byFile.set(transfer.placeholder, transfer);
      }
      return transfer.placeholder;
    },

    needsComposerRemoval: (localId) => transfers.get(localId)?.removedByServer ?? false,

    isReadyToSend(localIds) {
      return localIds.every((localId) => {
        const transfer = transfers.get(localId);
        return !transfer || isGone(transfer) || transfer.phase === 'uploaded';
      });
    },

    whenTransferred(localId) {
      return new Promise<string>((resolve, reject) => {
        const settled = (): boolean => {
          const transfer = transfers.get(localId);
          if (!transfer || isGone(transfer)) {
            reject(uploadError('not_found', FILE_REMOVED_TEXT));
            return true;
          }
          if (transfer.phase === 'uploaded' && transfer.uploadId !== null) {
            resolve(transfer.uploadId);
            return true;
          }
          if (transfer.phase === 'failed' || transfer.phase === 'paused') {
            reject(new UploadApiError(0, transfer.error ?? defaultFailure()));
            return true;
          }
          return false;
        };
        if (settled()) return;
        const unsubscribe = manager.subscribe(() => {
          if (settled()) unsubscribe();
        });
      });
    },

    markSent(localIds) {
      const touched = new Set<string>();
      for (const localId of localIds) {
        const transfer = transfers.get(localId);
        if (!transfer || transfer.sent) continue;
        transfer.sent = true;
        if (transfer.uploadId !== null) sentUploadIds.add(transfer.uploadId);
        leaveScope(transfer);
        touched.add(transfer.scopeKey);
      }
      if (touched.size === 0) return;
      for (const scopeKey of touched) writeJournal(scopeKey);
      notify();
    },

    limits: () => limits,

    setLimits(next) {
      limits = { ...next };
      notify();
    },

    subscribe(listener) {
      const entry = () => listener();
      listeners.add(entry);
      return () => listeners.delete(entry);
    },

    watch(scope) {
      if (!events) return () => undefined;
      const scopeKey = uploadScopeKey(scope);
      return events.watch(scope, ({ files, deleted }) => {
        applyServerFiles(scopeKey, files);
        applyDeletions(scopeKey, deleted);
      });
    },

    version: () => changes,
  };
  return manager;
}
