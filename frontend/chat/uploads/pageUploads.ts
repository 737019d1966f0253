// The page's one uploads client, live updates and upload manager (its code on demand), and the shared load of the
// server's upload limits.
import { invalidateProjectDocuments } from '../../platform/cache';
import { openSharedEventSource } from '../../platform/events';
import { type UploadLimits } from '../../platform/files';
import { onDemandModule, whenIdle } from '../../platform/routing';
import { isDesktopSessionMode } from '../../platform/session';
import { UPLOAD_CHANGED_EVENT, createUploadLiveUpdates, uploadScopeProject } from './uploadLiveUpdates';
import type { UploadManager } from './uploadManager';
import { createUploadManagerOnDemand, type PageUploadManager } from './uploadManagerOnDemand';
import { createUploadSessionsApi, type UploadSessionsApi } from './uploadSessionsApi';

export const uploadSessionsApi: UploadSessionsApi = createUploadSessionsApi();

/** Inside the shell streams are read through the wrapped fetch; in a browser they need EventSource. */
function hasEventStreams(): boolean {
  return isDesktopSessionMode() || typeof EventSource === 'function';
}

export const uploadLiveUpdates = createUploadLiveUpdates({
  api: uploadSessionsApi,
  openStream: (url) => {
    if (!hasEventStreams()) throw new Error('This page has no event streams');
    return openSharedEventSource(url, [UPLOAD_CHANGED_EVENT]);
  },
  projectOf: uploadScopeProject,
  onDocumentsChanged: invalidateProjectDocuments,
});

/** The manager's code, with its part sender, loads with the first upload, restore or watch. */
const uploadManagerCode = onDemandModule(() => import('./pageUploadManager'));

export const uploadManager: PageUploadManager = createUploadManagerOnDemand(() =>
  uploadManagerCode.load().then(({ createPageUploadManager }) => createPageUploadManager(uploadSessionsApi, uploadLiveUpdates)),
);

/** Loads the manager's code when the page is idle, so a later upload need not wait on it; returns the cancel. */
export function preloadUploadManagerWhenIdle(): () => void {
  return whenIdle(() => void uploadManager.load().catch(() => undefined), undefined, { holdWhileCovered: true });
}

/**
 * One shared load of the server's limits into the manager. A failure leaves the manager's limits
 * in place, answers them, and lets the next call ask again.
 */
export function createUploadLimitsLoader(
  api: Pick<UploadSessionsApi, 'limits'>,
  manager: Pick<UploadManager, 'limits' | 'setLimits'>,
): () => Promise<UploadLimits> {
  let pending: Promise<UploadLimits> | null = null;
  return () => {
    pending ??= api.limits().then(
      (limits) => {
        manager.setLimits(limits);
        return limits;
      },
      () => {
        pending = null;
        return manager.limits();
      },
    );
    return pending;
  };
}

export const loadUploadLimits = createUploadLimitsLoader(uploadSessionsApi, uploadManager);

export function currentUploadLimits(): UploadLimits {
  return uploadManager.limits();
}
