// A chat started from a resource arrives with the resource still filling the view; the split then
// plays its entry animation once. The navigation state that marks such an arrival is set by the
// resource workspace's "Start Session".
import { useCallback, useState } from 'react';
import { NavigationType, useLocation, useNavigationType } from 'react-router';
import { usePrefersReducedMotion } from '../../platform/appearance';

/** The animation whose end clears the entry mark. */
export const RESOURCE_ENTRY_ANIMATION = 'session-resource-resize';

export interface ResourceEntryState {
  sessionPanelEntry: 'resource';
  createdChat: { id: string };
}

function isResourceEntry(state: unknown, pathname: string): boolean {
  if (typeof state !== 'object' || state === null) return false;
  const { sessionPanelEntry, createdChat } = state as Partial<Record<keyof ResourceEntryState, unknown>>;
  if (sessionPanelEntry !== 'resource' || typeof createdChat !== 'object' || createdChat === null) return false;
  const { id } = createdChat as { id?: unknown };
  const match = /^\/chats\/([^/]+)\/?$/i.exec(pathname);
  if (typeof id !== 'string' || !match?.[1]) return false;
  try {
    return decodeURIComponent(match[1]) === id;
  } catch {
    return false;
  }
}

export interface ResourceEntryAnimation {
  enteringFromResource: boolean;
  finishEntry: () => void;
}

export function useResourceEntryAnimation(): ResourceEntryAnimation {
  const location = useLocation();
  const navigationType = useNavigationType();
  const prefersReducedMotion = usePrefersReducedMotion();
  const [finishedKey, setFinishedKey] = useState<string | null>(null);
  const isEntry = navigationType === NavigationType.Push && isResourceEntry(location.state, location.pathname);
  // Reduced motion ends the entry for good, so turning it off later does not replay it.
  if (isEntry && prefersReducedMotion && finishedKey !== location.key) setFinishedKey(location.key);
  const finishEntry = useCallback(() => setFinishedKey(location.key), [location.key]);
  return { enteringFromResource: isEntry && !prefersReducedMotion && finishedKey !== location.key, finishEntry };
}
