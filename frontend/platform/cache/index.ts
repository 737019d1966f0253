// Resources read from the server and kept in one cache: single, paged and lists of them, pinned items, and when they reload.
export {
  cachedResourceStoredAt,
  clearResourceCache,
  clearResourceCacheOnOrganizationChange,
  invalidateCachedResource,
  invalidateOncePer,
  invalidateParameterTables,
  invalidateProjectApps,
  invalidateProjectAutomations,
  invalidateProjectDocuments,
  loadCachedResource,
  peekCachedResource,
  RESOURCE_STALE_TIME_MS,
  writeCachedResource,
} from './resourceCache';
export { createPinnedItemsStore, type PinnedItemsSnapshot } from './createPinnedItemsStore';
export { createLatestLoad, type LatestLoad } from './latestLoad';
export { createOrderedAnswers, type AnswerTicket } from './orderedAnswers';
export { followPageReloads } from './pageReloads';
export { objectKeyPart } from './objectKeyPart';
export { useResources, type ResourceEntryState, type ResourceListEntry } from './resources';
export { defineResource, NO_ARGUMENTS, type NoArguments, pageEventFor, type ResourceView, useResource, writeResource } from './resource';
export { appendNewById, createMorePages, definePagedResource, rewritePagedList, usePagedResource, type MorePages, type PagedList, type PagedResource, type PagedResourceView } from './pagedResource';
