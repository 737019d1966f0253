// The browser's local storage, reached defensively: a browser can switch storage off (reaching it
// then throws), and a full or blocked storage throws on write. Persistence is a convenience, so
// every failure here only loses it.

/** The part of a Storage that the readers and writers use; tests pass a map-backed one. */
export type StorageLike = Pick<Storage, 'getItem' | 'setItem'>;

/** The browser's local storage, or null when it is missing or reaching it throws. */
export function getLocalStorage(): Storage | null {
  try {
    return typeof window === 'undefined' ? null : window.localStorage;
  } catch {
    return null;
  }
}

/** The stored text of a key, or null when absent, without storage, or when reading throws. */
export function readLocalStorageItem(key: string, storage: StorageLike | null = getLocalStorage()): string | null {
  if (!storage) return null;
  try {
    return storage.getItem(key);
  } catch {
    return null;
  }
}

/** Stores a text under a key; a missing storage or a failing write is ignored. */
export function setLocalStorageItem(key: string, text: string, storage: StorageLike | null = getLocalStorage()): void {
  if (!storage) return;
  try {
    storage.setItem(key, text);
  } catch {
    // Only persistence is lost.
  }
}
