// The page's upload manager itself, loaded on demand behind the front in pageUploads.ts.
import { putUploadPart } from './putUploadPart';
import { tabSessionStorage } from './uploadJournal';
import type { UploadLiveUpdates } from './uploadLiveUpdates';
import { createUploadManager, type UploadManager } from './uploadManager';
import type { UploadSessionsApi } from './uploadSessionsApi';

export function createPageUploadManager(api: UploadSessionsApi, events: UploadLiveUpdates): UploadManager {
  return createUploadManager({ api, putPart: putUploadPart, storage: tabSessionStorage(), events });
}
