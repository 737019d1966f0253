// The page-wide resource cache, the project invalidation functions and the pinned-items stores.
export {
  PINNED_AUTOMATIONS_KEY,
  RESOURCE_CACHE_LIMIT,
  RESOURCE_STALE_TIME_MS,
  clearResourceCache,
  clearResourceCacheOnOrganizationChange,
  invalidateCachedResource,
  invalidateOncePer,
  invalidateParameterTables,
  invalidateProjectApps,
  invalidateProjectAutomations,
  invalidateProjectDocuments,
  isBoundedResourceKey,
  loadCachedResource,
  peekCachedResource,
  writeCachedResource,
  type LoadCachedResourceOptions,
  type ResourceCacheEntry,
} from './resourceCache';
export {
  NO_ARGUMENTS,
  defineResource,
  useResource,
  type NoArguments,
  type Resource,
  type ResourceDefinition,
  type ResourceInvalidation,
  type ResourceState,
  type ResourceView,
} from './resource';
export {
  createPinnedItemsStore,
  type PinnedItemsSnapshot,
  type PinnedItemsStore,
  type PinnedItemsStoreOptions,
} from './createPinnedItemsStore';
