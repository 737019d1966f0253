// The transfer journal: per upload scope, in the tab's session storage, the files whose uploads
// are not finished with (not removed, not sent, not merged), so that a reloaded tab can find them
// again. Storage failures are ignored: uploads then cannot be restored after a reload.
import { isFields, type UploadJournalRow } from './uploadRecords';

export type UploadStorage = Pick<Storage, 'getItem' | 'setItem' | 'removeItem'>;

export const UPLOAD_JOURNAL_PREFIX = 'qnt:upload-transfers:';

/** The tab's session storage, or null where it is missing or refused. */
export function tabSessionStorage(): UploadStorage | null {
  try {
    return 'sessionStorage' in globalThis ? globalThis.sessionStorage : null;
  } catch {
    return null;
  }
}

function readRow(value: unknown): UploadJournalRow | null {
  if (!isFields(value) || typeof value.clientKey !== 'string' || typeof value.name !== 'string' || typeof value.size !== 'number') {
    return null;
  }
  return {
    clientKey: value.clientKey,
    name: value.name,
    size: value.size,
    lastModified: typeof value.lastModified === 'number' ? value.lastModified : null,
    uploadId: typeof value.uploadId === 'string' ? value.uploadId : null,
  };
}

/** The scope's rows; a missing, unreadable or non-array value gives none. */
export function readUploadJournal(storage: UploadStorage | null, scopeKey: string): UploadJournalRow[] {
  try {
    const value: unknown = JSON.parse(storage?.getItem(UPLOAD_JOURNAL_PREFIX + scopeKey) ?? '[]');
    if (!Array.isArray(value)) return [];
    return value.map(readRow).filter((row): row is UploadJournalRow => row !== null);
  } catch {
    return [];
  }
}

/** Stores the scope's rows; no rows removes the key. */
export function writeUploadJournal(storage: UploadStorage | null, scopeKey: string, rows: readonly UploadJournalRow[]): void {
  try {
    if (rows.length === 0) storage?.removeItem(UPLOAD_JOURNAL_PREFIX + scopeKey);
    else storage?.setItem(UPLOAD_JOURNAL_PREFIX + scopeKey, JSON.stringify(rows));
  } catch {
    // Quota exceeded or storage refused: the journal is a best effort.
  }
}
