// A storage of the tests: a map behind the two calls the storage readers and writers make.
import type { StorageLike } from '../../platform/storage';

export interface MemoryStorage extends StorageLike {
  entries: Map<string, string>;
}

export function memoryStorage(entries: Record<string, string> = {}): MemoryStorage {
  const map = new Map(Object.entries(entries));
  return {
    entries: map,
    getItem: (key) => map.get(key) ?? null,
    setItem: (key, value) => void map.set(key, value),
  };
}
