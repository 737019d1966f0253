// The expired approvals whose notice the user dismissed, kept in this browser's local storage: the
// last 200 ids, newest at the end. Unreadable content reads as none; a failing write only loses the
// persistence, the list in memory still changes.
import { useCallback, useState } from 'react';
import { getLocalStorage, readLocalStorageItem, setLocalStorageItem, type StorageLike } from '../../platform/storage';

export const DISMISSED_APPROVALS_KEY = 'qlc.dismissedApprovals';
export const DISMISSED_APPROVALS_KEPT = 200;

export function readDismissedApprovals(storage: StorageLike | null = getLocalStorage()): string[] {
  const text = readLocalStorageItem(DISMISSED_APPROVALS_KEY, storage);
  if (text === null) return [];
  try {
    const value: unknown = JSON.parse(text);
    return Array.isArray(value) ? value.filter((entry): entry is string => typeof entry === 'string') : [];
  } catch {
    return [];
  }
}

/** The list with the id moved to its end, the oldest dropped beyond the kept number. */
export function withDismissed(list: readonly string[], id: string): string[] {
  const next = list.filter((entry) => entry !== id);
  next.push(id);
  return next.slice(-DISMISSED_APPROVALS_KEPT);
}

export interface DismissedApprovals {
  isDismissed: (id: string) => boolean;
  dismiss: (id: string) => void;
}

export function useDismissedApprovals(storage: StorageLike | null = getLocalStorage()): DismissedApprovals {
  const [list, setList] = useState(() => readDismissedApprovals(storage));
  const isDismissed = useCallback((id: string) => list.includes(id), [list]);
  const dismiss = useCallback(
    (id: string) => {
      setList((current) => {
        const next = withDismissed(current, id);
        setLocalStorageItem(DISMISSED_APPROVALS_KEY, JSON.stringify(next), storage);
        return next;
      });
    },
    [storage],
  );
  return { isDismissed, dismiss };
}
