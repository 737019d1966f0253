// One page-wide memory of server values by key: views draw at once from it, share a load in
// flight, and skip reloads while a value is fresh. Callers choose keys, loaders and freshness.
import {
  AUTOMATIONS_CHANGED_EVENT,
  ORGANIZATION_CHANGED_EVENT,
  PARAMETER_TABLES_CHANGED_EVENT,
  PROJECT_APPS_CHANGED_EVENT,
  PROJECT_DOCUMENTS_CHANGED_EVENT,
  dispatchWindowEvent,
  onWindowEvent,
} from '../events/windowEvents';

export const RESOURCE_STALE_TIME_MS = 30_000;
/** How many keys of the bounded set are kept. */
export const RESOURCE_CACHE_LIMIT = 100;

export const PINNED_AUTOMATIONS_KEY = 'sidebar:pinned-automations';

export interface ResourceCacheEntry {
  value?: unknown;
  updatedAt?: number;
  request?: Promise<unknown>;
}

export interface LoadCachedResourceOptions {
  staleTimeMs?: number;
  revalidate?: boolean;
  /**
   * Starts a new load even while one is in progress (its answer may predate a change the caller
   * heard of); the older load's answer is then not stored.
   */
  supersede?: boolean;
}

const resourceCacheEntries = new Map<string, ResourceCacheEntry>();
/** Keys of the bounded set, least recently used first (a Map keeps insertion order). */
const resourceCacheEvictionOrder = new Map<string, true>();
const invalidatedPerEvent = new WeakMap<object, Set<string>>();
/** Keys dropped because their value changed, until a new value is stored (unlike keys dropped for room). */
const invalidatedKeys = new Set<string>();

const BOUNDED_PREFIXES = ['sidebar:', 'map-metrics:', 'map-apps:', 'organization:activity:'];
// A project's inventories, and its lists keyed by what the user searches or filters (a documents
// listing, a sharing search, a list view's group), one key per query typed.
const BOUNDED_PROJECT_KEY =
  /^project:[^:]+:(?:apps|automations|documents|document-folders|parameter-tables|parameters-inventory|documents:.+|access-candidates:.+|inventory:.+)$/;

export function isBoundedResourceKey(key: string): boolean {
  return BOUNDED_PREFIXES.some((prefix) => key.startsWith(prefix)) || BOUNDED_PROJECT_KEY.test(key);
}

function touch(key: string): void {
  if (!isBoundedResourceKey(key)) return;
  resourceCacheEvictionOrder.delete(key);
  resourceCacheEvictionOrder.set(key, true);
}

function entryFor(key: string): ResourceCacheEntry {
  touch(key);
  let entry = resourceCacheEntries.get(key);
  if (!entry) {
    entry = {};
    resourceCacheEntries.set(key, entry);
  }
  return entry;
}

function prune(): void {
  for (const key of [...resourceCacheEvictionOrder.keys()]) {
    if (resourceCacheEvictionOrder.size <= RESOURCE_CACHE_LIMIT) return;
    if (resourceCacheEntries.get(key)?.request !== undefined) continue;
    resourceCacheEntries.delete(key);
    resourceCacheEvictionOrder.delete(key);
  }
}

/**
 * The key's value: the load in progress when there is one, the stored value when it is fresh,
 * else a new load. A failed load keeps the previous value and rejects to every caller sharing it.
 */
export function loadCachedResource<T>(key: string, loader: () => Promise<T>, options: LoadCachedResourceOptions = {}): Promise<T> {
  const entry = entryFor(key);
  const { staleTimeMs, revalidate = false, supersede = false } = options;
  if (entry.request !== undefined && !supersede) return entry.request as Promise<T>;

  const isFresh = staleTimeMs === undefined || (entry.updatedAt !== undefined && Date.now() - entry.updatedAt < staleTimeMs);
  if ('value' in entry && !revalidate && !supersede && isFresh) return Promise.resolve(entry.value as T);

  // The loader runs a microtask later, so even a loader that throws at once settles after the
  // request mark is set and clears it.
  const request: Promise<T> = Promise.resolve()
    .then(loader)
    .then((value) => {
      if (entry.request === request) {
        entry.value = value;
        entry.updatedAt = Date.now();
        invalidatedKeys.delete(key);
      }
      return value;
    })
    .finally(() => {
      if (entry.request === request) delete entry.request;
      prune();
    });
  entry.request = request;
  prune();
  return request;
}

// The caller names the type it stored under the key.
// eslint-disable-next-line @typescript-eslint/no-unnecessary-type-parameters
export function peekCachedResource<T>(key: string): T | undefined {
  const entry = resourceCacheEntries.get(key);
  if (!entry) return undefined;
  touch(key);
  return entry.value as T | undefined;
}

/** Whether a load of the key is in progress. */
export function isCachedResourceLoading(key: string): boolean {
  return resourceCacheEntries.get(key)?.request !== undefined;
}

/** When the key's value was stored, without counting as use; undefined when the cache holds none. */
export function cachedResourceStoredAt(key: string): number | undefined {
  return resourceCacheEntries.get(key)?.updatedAt;
}

/** Whether the key was invalidated and no value was stored since (a key dropped for room is not). */
export function isCachedResourceInvalidated(key: string): boolean {
  return invalidatedKeys.has(key);
}

export function writeCachedResource(key: string, value: unknown): void {
  const entry = entryFor(key);
  entry.value = value;
  entry.updatedAt = Date.now();
  invalidatedKeys.delete(key);
  prune();
}

export function invalidateCachedResource(key: string): void {
  resourceCacheEntries.delete(key);
  resourceCacheEvictionOrder.delete(key);
  invalidatedKeys.add(key);
}

/** Forgets the key the first time this event object is seen for it; later calls do nothing. */
export function invalidateOncePer(key: string, event: object): void {
  let keys = invalidatedPerEvent.get(event);
  if (!keys) {
    keys = new Set();
    invalidatedPerEvent.set(event, keys);
  }
  if (keys.has(key)) return;
  keys.add(key);
  invalidateCachedResource(key);
}

export function clearResourceCache(): void {
  resourceCacheEntries.clear();
  resourceCacheEvictionOrder.clear();
  invalidatedKeys.clear();
}

/** Drops the project's automation list and the pinned automations, and announces the change. */
export function invalidateProjectAutomations(projectId: string): void {
  invalidateCachedResource(`project:${projectId}:automations`);
  invalidateCachedResource(PINNED_AUTOMATIONS_KEY);
  dispatchWindowEvent(AUTOMATIONS_CHANGED_EVENT, { projectId });
}

export function invalidateParameterTables(projectId: string, removedId?: string): void {
  invalidateCachedResource(`project:${projectId}:parameter-tables`);
  invalidateCachedResource(`project:${projectId}:parameters-inventory`);
  dispatchWindowEvent(PARAMETER_TABLES_CHANGED_EVENT, removedId === undefined ? { projectId } : { projectId, removedId });
}

export function invalidateProjectDocuments(projectId: string): void {
  invalidateCachedResource(`project:${projectId}:documents`);
  invalidateCachedResource(`project:${projectId}:document-folders`);
  dispatchWindowEvent(PROJECT_DOCUMENTS_CHANGED_EVENT, { projectId });
}

/** Drops the project's Apps; an empty project id means the Apps of every project. */
export function invalidateProjectApps(projectId: string): void {
  if (projectId === '') {
    for (const key of [...resourceCacheEntries.keys()]) {
      if (/^project:[^:]+:apps$/.test(key)) invalidateCachedResource(key);
    }
  } else {
    invalidateCachedResource(`project:${projectId}:apps`);
  }
  dispatchWindowEvent(PROJECT_APPS_CHANGED_EVENT, { projectId });
}

/**
 * Empties the cache whenever the active organization changes. The listener captures, so it runs
 * before the listeners that reload on the same event. Answers the function that removes it.
 */
export function clearResourceCacheOnOrganizationChange(target: EventTarget = window): () => void {
  return onWindowEvent(ORGANIZATION_CHANGED_EVENT, clearResourceCache, { capture: true, target });
}
