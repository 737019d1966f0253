// The assets panel's workflow: the list with its first page and further pages, uploads of a choice
// of files, deletion's reload and the change event. Each reload of the first page aborts the one
// before it, so only the newest answer lands: an older answer can neither bring back a deleted
// asset nor hide one just uploaded.
import { useCallback, useEffect, useRef, useState } from 'react';
import { PROJECT_ASSETS_CHANGED_EVENT, fixedTexts, onWindowEvent, toast } from '../../platform';
import { ProjectAssetError } from './ProjectAssetError';
import { fetchProjectAssets, uploadProjectAsset, type ProjectAsset } from './projectAssetsClient';
import { PROJECT_ASSETS_PAGE_SIZE, appendAssetPage, splitAssetFiles } from './projectAssetsModel';

export type ProjectAssetsList =
  | { status: 'loading' }
  | { status: 'error' }
  | { status: 'ready'; items: ProjectAsset[]; nextCursor: string | null };

export interface ProjectAssets {
  list: ProjectAssetsList;
  uploadsRunning: number;
  loadingMore: boolean;
  reload: () => Promise<void>;
  loadMore: () => Promise<void>;
  upload: (files: readonly File[]) => Promise<void>;
}

export function useProjectAssets(projectId: string): ProjectAssets {
  const [list, setList] = useState<ProjectAssetsList>({ status: 'loading' });
  const [uploadsRunning, setUploadsRunning] = useState(0);
  const [loadingMore, setLoadingMore] = useState(false);
  const reloading = useRef<AbortController | null>(null);
  const loadingMoreRef = useRef(false);

  const reload = useCallback(async () => {
    reloading.current?.abort();
    const controller = new AbortController();
    reloading.current = controller;
    try {
      const page = await fetchProjectAssets(projectId, { limit: PROJECT_ASSETS_PAGE_SIZE }, controller.signal);
      if (!controller.signal.aborted) setList({ status: 'ready', items: page.items, nextCursor: page.nextCursor });
    } catch {
      if (!controller.signal.aborted) setList({ status: 'error' });
    }
  }, [projectId]);

  useEffect(() => {
    // The list follows the server: its state is set when the first page answers, not here.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    void reload();
    const stop = onWindowEvent(PROJECT_ASSETS_CHANGED_EVENT, (event) => {
      if (event.detail.projectId === projectId) void reload();
    });
    return () => {
      stop();
      reloading.current?.abort();
    };
  }, [projectId, reload]);

  const loadMore = useCallback(async () => {
    const shown = list;
    if (shown.status !== 'ready' || shown.nextCursor === null || loadingMoreRef.current) return;
    const reloadAtStart = reloading.current;
    loadingMoreRef.current = true;
    setLoadingMore(true);
    try {
      const page = await fetchProjectAssets(projectId, { limit: PROJECT_ASSETS_PAGE_SIZE, cursor: shown.nextCursor });
      // A reload since the start replaced the list; this page belongs to the list it replaced.
      if (reloading.current === reloadAtStart) {
        setList((current) => (current.status === 'ready' ? { status: 'ready', items: appendAssetPage(current.items, page.items), nextCursor: page.nextCursor } : current));
      }
    } catch {
      toast.error(fixedTexts('panels')('assets.loadMoreFailed'));
    } finally {
      loadingMoreRef.current = false;
      setLoadingMore(false);
    }
  }, [list, projectId]);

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

  return { list, uploadsRunning, loadingMore, reload, loadMore, upload };
}
