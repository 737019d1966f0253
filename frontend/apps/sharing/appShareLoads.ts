// The reads of the sharing panel: an item's sharing state and the people a query finds, each a
// resource keyed by the panel's client and the item. A client has no name of its own, so each one
// is numbered the first time it is seen; the panel's caller keeps one client for as long as it shows.
import { defineResource, objectKeyPart } from '../../platform/cache';
import type { AppShare, AppShareClient, SharePerson } from './appShareRecords';

export interface ShareItem {
  client: AppShareClient;
  appId: string;
}

export interface ShareCandidateSearch extends ShareItem {
  query: string;
}

function itemKey({ client, appId }: ShareItem): string {
  return `share:${objectKeyPart(client)}:${encodeURIComponent(appId)}`;
}

/** The sharing state of one item. */
export const APP_SHARE = defineResource<ShareItem, AppShare>({
  key: itemKey,
  load: (item, signal) => item.client.fetchAppShare(item.appId, signal),
});

/** The people that one query finds for one item. */
export const SHARE_CANDIDATES = defineResource<ShareCandidateSearch, SharePerson[]>({
  key: (search) => `${itemKey(search)}:candidates:${encodeURIComponent(search.query)}`,
  load: (search, signal) => search.client.searchShareCandidates(search.appId, search.query, signal),
});
