// The assets panel's workflow: the list with its first page and further pages, uploads of a choice
// of files, deletion's reload and the change event. The list is a paged resource: each reload
// replaces the one before it, so only the newest answer lands, and an older answer can neither
// bring back a deleted asset nor hide one just uploaded. A further page joins only the list it was
// asked for, without the assets already listed; a failed one keeps the list and says so once.
import { useCallback, useEffect, useState } from 'react';
import { appendNewById, definePagedResource, pageEventFor, usePagedResource } from '../../platform/cache';
import { PROJECT_ASSETS_CHANGED_EVENT } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import { ProjectAssetError } from './ProjectAssetError';
import { fetchProjectAssets, uploadProjectAsset, type ProjectAsset } from './projectAssetsClient';
import { PROJECT_ASSETS_PAGE_SIZE, splitAssetFiles } from './projectAssetsModel';

/** The listed assets of a project: the first page, with the further pages loaded since. */
const PROJECT_ASSETS_RESOURCE = definePagedResource<string, ProjectAsset>({
  key: (projectId) => `project:${projectId}:assets`,
  loadPage: (projectId, cursor, signal) =>
    fetchProjectAssets(projectId, cursor === null ? { limit: PROJECT_ASSETS_PAGE_SIZE } : { limit: PROJECT_ASSETS_PAGE_SIZE, cursor }, signal),
  // An asset uploaded while paging can show again on a later page.
  mergePage: appendNewById((asset) => asset.id),
  staleTimeMs: 0,
  invalidatedBy: { events: [pageEventFor(PROJECT_ASSETS_CHANGED_EVENT, (projectId: string, event) => event.detail.projectId === projectId)] },
});

export type ProjectAssetsList =
  | { status: 'loading' }
  | { status: 'error' }
  | { status: 'ready'; items: readonly ProjectAsset[]; nextCursor: string | null };

export interface ProjectAssets {
  list: ProjectAssetsList;
  uploadsRunning: number;
  loadingMore: boolean;
  /** The list reloads from its first page; a further page waits until it is in. */
  refreshing: boolean;
  reload: () => Promise<void>;
  loadMore: () => Promise<void>;
  upload: (files: readonly File[]) => Promise<void>;
}

export function useProjectAssets(projectId: string): ProjectAssets {
  const { state, reload, loadMore, loadingMore, moreError } = usePagedResource(PROJECT_ASSETS_RESOURCE, projectId);
  const [uploadsRunning, setUploadsRunning] = useState(0);
  // A failed reload shows the failure in place of the list, as a failed first load does.
  const list: ProjectAssetsList =
    state.status === 'ready' && state.refreshError === null
      ? { status: 'ready', items: state.data.items, nextCursor: state.data.nextCursor }
      : state.status === 'loading'
        ? { status: 'loading' }
        : { status: 'error' };

  // Each failure of a further page is a new value: one toast for each.
  useEffect(() => {
    if (moreError !== null) toast.error(fixedTexts('panels')('assets.loadMoreFailed'));
  }, [moreError]);

  const upload = useCallback(
    async (files: readonly File[]) => {
      const t = fixedTexts('panels');
      const { accepted, skipped } = splitAssetFiles(files);
      if (skipped > 0) toast.error(t('assets.skipped', { count: skipped }));
      if (accepted.length === 0) return;
      setUploadsRunning((running) => running + accepted.length);
      const outcomes = await Promise.all(
        accepted.map(async (file) => {
          try {
            await uploadProjectAsset(projectId, file);
            return true;
          } catch (failure) {
            toast.error(
              failure instanceof ProjectAssetError ? t('assets.uploadFailed', { name: file.name, message: failure.message }) : t('assets.uploadFailedPlain', { name: file.name }),
            );
            return false;
          } finally {
            setUploadsRunning((running) => running - 1);
          }
        }),
      );
      const stored = outcomes.filter(Boolean).length;
      if (stored === 0) return;
      toast.success(t('assets.uploaded', { count: stored }));
      await reload();
    },
    [projectId, reload],
  );

  const refreshing = state.status === 'ready' && state.refreshing;
  return { list, uploadsRunning, loadingMore, refreshing, reload, loadMore, upload };
}
