// Draft keys: the upload scope of a chat that does not exist yet is a random key per draft slot
// ("new-chat", "project:<id>") and tab, kept in session storage so that a reload finds the same
// uploads again.
import { tabSessionStorage } from './uploadJournal';

export const DRAFT_UPLOAD_KEY_PREFIX = 'qnt:upload-draft-key:';

/** Called with the slot whose key was cleared. */
export const draftUploadKeyListeners = new Set<(slot: string) => void>();

// Keys handed out on this page, for when session storage refuses them: the slot keeps one key.
const pageKeys = new Map<string, string>();

/** The slot's stored key, or a new one stored under it. */
export function draftUploadKey(slot: string): string {
  const storage = tabSessionStorage();
  try {
    const stored = storage?.getItem(DRAFT_UPLOAD_KEY_PREFIX + slot);
    if (stored) return stored;
  } catch {
    // Storage refused: a key for this page only.
  }
  const key = pageKeys.get(slot) ?? crypto.randomUUID();
  pageKeys.set(slot, key);
  try {
    storage?.setItem(DRAFT_UPLOAD_KEY_PREFIX + slot, key);
  } catch {
    // As above.
  }
  return key;
}

/** Forgets the slot's key (the draft became a chat), so the next draft gets a fresh one. */
export function clearDraftUploadKey(slot: string): void {
  pageKeys.delete(slot);
  try {
    tabSessionStorage()?.removeItem(DRAFT_UPLOAD_KEY_PREFIX + slot);
  } catch {
    // As above.
  }
  for (const listener of [...draftUploadKeyListeners]) listener(slot);
}
