// The hooks through which views read the page's upload manager.
import { useEffect, useMemo, useRef, useSyncExternalStore } from 'react';
import type { UploadLimits } from '../../platform/files';
import { draftUploadKey, draftUploadKeyListeners } from './draftUploadKeys';
import { loadUploadLimits, uploadManager } from './pageUploads';
import { rememberChatProject } from './uploadLiveUpdates';
import type { UploadManagerLike as UploadManager } from './uploadManagerOnDemand';
import { uploadScopeKey, type UploadEntry, type UploadScope } from './uploadRecords';

/**
 * The selected value, read again after every change of the manager. What the selector answers is
 * kept until the manager changes, so it may build new arrays.
 */
export function useUploadManagerSnapshot<T>(selector: (manager: UploadManager) => T, manager: UploadManager = uploadManager): T {
  const cache = useRef<{ version: number; selector: (manager: UploadManager) => T; value: T } | null>(null);
  const read = (): T => {
    const version = manager.version();
    const cached = cache.current;
    if (cached && cached.version === version && cached.selector === selector) return cached.value;
    const value = selector(manager);
    cache.current = { version, selector, value };
    return value;
  };
  const subscribe = useMemo(() => (listener: () => void) => manager.subscribe(listener), [manager]);
  return useSyncExternalStore(subscribe, read, read);
}

const selectLimits = (manager: UploadManager) => manager.limits();

/** The current limits; the first mount asks the server for them. */
export function useUploadLimits(): UploadLimits {
  useEffect(() => {
    void loadUploadLimits();
  }, []);
  return useUploadManagerSnapshot(selectLimits);
}

export function useUploadEntry(localId: string): UploadEntry | undefined {
  const select = useMemo(() => (manager: UploadManager) => manager.entry(localId), [localId]);
  return useUploadManagerSnapshot(select);
}

export function useUploadsReady(localIds: readonly string[]): boolean {
  const key = localIds.join('\n');
  // The ids' text, not the array, decides when the selector changes.
  // eslint-disable-next-line react-hooks/exhaustive-deps
  const select = useMemo(() => (manager: UploadManager) => manager.isReadyToSend(localIds), [key]);
  return useUploadManagerSnapshot(select);
}

/** Whether every entry of the scope is ready to send; true without a scope. */
export function useScopeUploadsReady(scope: UploadScope | null | undefined): boolean {
  const scopeKey = scope ? uploadScopeKey(scope) : null;
  const select = useMemo(
    () => (manager: UploadManager) => (scope ? manager.isReadyToSend(manager.entries(scope).map((entry) => entry.localId)) : true),
    // eslint-disable-next-line react-hooks/exhaustive-deps
    [scopeKey],
  );
  return useUploadManagerSnapshot(select);
}

export interface UploadScopeSource {
  chatId?: string | null;
  projectId?: string | null;
  /** The draft slot: "new-chat", or "project:<id>". */
  draftSlot?: string | null;
}

function subscribeDraftKeys(listener: () => void): () => void {
  draftUploadKeyListeners.add(listener);
  return () => draftUploadKeyListeners.delete(listener);
}

/**
 * The chat's scope when there is a chat (its project is remembered for the live updates), else
 * the draft slot's scope; null with neither.
 */
export function useUploadScope({ chatId, projectId, draftSlot }: UploadScopeSource): UploadScope | null {
  const draftKey = useSyncExternalStore(
    subscribeDraftKeys,
    () => (chatId || !draftSlot ? null : draftUploadKey(draftSlot)),
    () => null,
  );
  useEffect(() => {
    if (chatId) rememberChatProject(chatId, projectId);
  }, [chatId, projectId]);
  return useMemo(() => {
    if (chatId) return { chatId };
    if (draftKey === null) return null;
    return projectId ? { draftKey, projectId } : { draftKey };
  }, [chatId, draftKey, projectId]);
}
