// The name-clash rule of an upload: an item whose path (ignoring case) is already taken, by an
// existing document or an earlier item, either replaces the existing document or is stored under
// a new name "name (2).ext", "name (3).ext", … that stays within 120 characters and a path of 512.
import type { Document } from './documentRecords';
import type { DocumentReplacement } from './documentsClient';

export const KEPT_NAME_MAX_LENGTH = 120;
export const DOCUMENT_PATH_MAX_LENGTH = 512;

export type UploadConflictMode = 'keep' | 'replace';

export interface UploadItem<Source> {
  file: Source;
  /** Full destination path. */
  path: string;
}

export interface ResolvedUploadItem<Source> extends UploadItem<Source> {
  replacement?: DocumentReplacement;
}

export interface UploadConflictResolution<Source> {
  items: ResolvedUploadItem<Source>[];
  /** The paths as selected that met an existing document or an earlier item. */
  conflicts: string[];
}

/** A new name cannot be found because even one character of the name does not fit. */
export class UploadPathTooLongError extends Error {
  override readonly name = 'UploadPathTooLongError';
}

function splitName(path: string): { prefix: string; base: string; extension: string } {
  const slash = path.lastIndexOf('/');
  const prefix = path.slice(0, slash + 1);
  const name = path.slice(slash + 1);
  const dot = name.lastIndexOf('.');
  return dot > 0 ? { prefix, base: name.slice(0, dot), extension: name.slice(dot) } : { prefix, base: name, extension: '' };
}

function keptPath(path: string, taken: Set<string>, tooLong: (path: string) => string): string {
  const { prefix, base, extension } = splitName(path);
  for (let n = 2; ; n += 1) {
    const suffix = ` (${String(n)})${extension}`;
    const room = Math.min(KEPT_NAME_MAX_LENGTH - suffix.length, DOCUMENT_PATH_MAX_LENGTH - prefix.length - suffix.length);
    if (room < 1) throw new UploadPathTooLongError(tooLong(path));
    const candidate = prefix + base.slice(0, room) + suffix;
    const key = candidate.toLowerCase();
    if (!taken.has(key)) {
      taken.add(key);
      return candidate;
    }
  }
}

/**
 * Resolves the items against the existing documents. `tooLong` makes the message of a path for
 * which no new name fits.
 */
export function resolveUploadConflicts<Source>(
  items: readonly UploadItem<Source>[],
  existing: readonly Pick<Document, 'id' | 'path' | 'updatedAt'>[],
  mode: UploadConflictMode,
  tooLong: (path: string) => string,
): UploadConflictResolution<Source> {
  const existingByPath = new Map(existing.map((document) => [document.path.toLowerCase(), document]));
  const taken = new Set([...existingByPath.keys(), ...items.map((item) => item.path.toLowerCase())]);
  const seen = new Set<string>();
  const resolved: ResolvedUploadItem<Source>[] = [];
  const conflicts: string[] = [];
  for (const item of items) {
    const key = item.path.toLowerCase();
    const earlier = seen.has(key);
    seen.add(key);
    const match = existingByPath.get(key);
    if (!match && !earlier) {
      resolved.push({ ...item });
      continue;
    }
    conflicts.push(item.path);
    if (mode === 'replace' && match && !earlier) {
      resolved.push({ ...item, replacement: { id: match.id, updatedAt: match.updatedAt } });
      continue;
    }
    resolved.push({ ...item, path: keptPath(item.path, taken, tooLong) });
  }
  return { items: resolved, conflicts };
}
