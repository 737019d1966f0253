// The clone progress of the page's projects: one module-wide store that every view of a cloning
// project reads, written only by `setProjectCloneState`. While it holds anything it follows the
// organization's "project-clones" invalidations (at most one refresh a second); no timer polls.
// It is not cleared on an organization switch: a clone in progress stays a clone in progress.
import { useSyncExternalStore } from 'react';
import { subscribeGlobalWorkspaceEvents } from '../../platform/events';
import { fetchCloneStatus, sendCloneDiscard, sendCloneRetry } from './cloneClient';
import type { CloneStatus } from './cloneStatus';
import { notifyProjectsChanged } from './projectsChanged';

export type { CloneStatus } from './cloneStatus';

export const CLONE_REFRESH_MIN_INTERVAL_MS = 1000;

const projectCloneStates = new Map<string, CloneStatus>();
const cloneNames = new Map<string, string>();
const cloneStateListeners = new Set<() => void>();
const cloneKeys = new Map<string, string>();
let stopInvalidations: (() => void) | null = null;

export function subscribeCloneStates(listener: () => void): () => void {
  cloneStateListeners.add(listener);
  return () => cloneStateListeners.delete(listener);
}

export function cloneStateOf(projectId: string): CloneStatus | null {
  return projectCloneStates.get(projectId) ?? null;
}

/** The ids of the projects the store holds. */
export function clonedProjectIds(): string[] {
  return [...projectCloneStates.keys()];
}

export function rememberCloneName(projectId: string, name: string): void {
  cloneNames.set(projectId, name);
}

/** The key of the source's clone until one succeeds: a retry repeats the same idempotent request. */
export function cloneKeyFor(sourceProjectId: string): string {
  let key = cloneKeys.get(sourceProjectId);
  if (key === undefined) {
    key = crypto.randomUUID();
    cloneKeys.set(sourceProjectId, key);
  }
  return key;
}

export function forgetCloneKey(sourceProjectId: string): void {
  cloneKeys.delete(sourceProjectId);
}

/** Whether the store follows the invalidation stream now. */
export function isFollowingCloneInvalidations(): boolean {
  return stopInvalidations !== null;
}

/**
 * The only writer of the store. Null, or "complete" without issues, removes the project; anything
 * else replaces its entry. A phase change announces "projects-changed", entering "failed" shows
 * the failure toast, and the invalidation subscription lives exactly while the store is not empty.
 */
export function setProjectCloneState(projectId: string, status: CloneStatus | null): void {
  const previous = projectCloneStates.get(projectId) ?? null;
  if (status === null || (status.phase === 'complete' && status.issues.length === 0)) projectCloneStates.delete(projectId);
  else projectCloneStates.set(projectId, status);
  if (previous !== null && previous.phase !== status?.phase) notifyProjectsChanged();
  if (previous !== null && previous.phase !== 'failed' && status?.phase === 'failed') showCloneFailureToast(projectId, status);
  for (const listener of [...cloneStateListeners]) listener();
  if (projectCloneStates.size > 0 && stopInvalidations === null) {
    stopInvalidations = subscribeGlobalWorkspaceEvents(['project-clones'], refreshAllCloneStatuses, {
      isImmediate: false,
      minIntervalMs: CLONE_REFRESH_MIN_INTERVAL_MS,
    });
  } else if (projectCloneStates.size === 0 && stopInvalidations !== null) {
    stopInvalidations();
    stopInvalidations = null;
  }
}

// The failure toast and its texts load when a clone first fails: the start of the page shows none.
function showCloneFailureToast(projectId: string, status: CloneStatus): void {
  const name = cloneNames.get(projectId) ?? '';
  void import('./cloneFailureToast').then(({ showCloneFailureToast: show }) => show(projectId, name, status, retryClone));
}

/** Fetches the project's status and stores it (a 404 removes it); a failed fetch changes nothing. */
export async function refreshCloneStatus(projectId: string): Promise<void> {
  let status: CloneStatus | null;
  try {
    status = await fetchCloneStatus(projectId);
  } catch {
    return;
  }
  setProjectCloneState(projectId, status);
}

export async function refreshAllCloneStatuses(): Promise<void> {
  await Promise.all(clonedProjectIds().map(refreshCloneStatus));
}

/** Runs the failed clone again and stores the status the server answers. */
export async function retryClone(projectId: string): Promise<void> {
  setProjectCloneState(projectId, await sendCloneRetry(projectId));
}

/** Throws the clone away: the store forgets it and the project list reloads. */
export async function discardClone(projectId: string): Promise<void> {
  await sendCloneDiscard(projectId);
  setProjectCloneState(projectId, null);
  notifyProjectsChanged();
}

/** The stored clone status of the project, or null when it has none; follows every store change. */
export function useCloneStatus(projectId: string | null | undefined): CloneStatus | null {
  return useSyncExternalStore(subscribeCloneStates, () => (projectId ? cloneStateOf(projectId) : null));
}

/** Empties the store and its subscription (tests start each case afresh). */
export function resetCloneStoreForTesting(): void {
  projectCloneStates.clear();
  cloneNames.clear();
  cloneKeys.clear();
  stopInvalidations?.();
  stopInvalidations = null;
  for (const listener of [...cloneStateListeners]) listener();
}
