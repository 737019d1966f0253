// Which sidebar row is the current one. The open session is marked where the member chose it (the
// page-wide collection memory, written by SessionLink), or by default in Pinned or Sessions; a
// resource is marked in Pinned when pinned, else in its project's tree.
import { useMemo, useSyncExternalStore } from 'react';
import { useLocation } from 'react-router';
import type { SurfaceRef } from '../surfaces/surfaceRefs';
import { parseWorkspaceLocation, type NavigationTarget } from '../surfaces/workspaceLocation';

export type SidebarCollection = 'pinned' | 'projects' | 'sessions';

export interface SessionCollectionChoice {
  sessionId: string;
  collection: SidebarCollection;
}

/** A navigation target; a session target carries the collection it was chosen from, when known. */
export type CurrentNavigationTarget = Exclude<NavigationTarget, { kind: 'session' }> | { kind: 'session'; sessionId: string; collection?: SidebarCollection };

let remembered: SessionCollectionChoice | null = null;
const subscribers = new Set<() => void>();

/** The page-wide memory of where the open session was chosen; never stored. */
export const sessionCollectionMemory = {
  get: (): SessionCollectionChoice | null => remembered,
  remember: (choice: SessionCollectionChoice): void => {
    if (remembered?.sessionId === choice.sessionId && remembered.collection === choice.collection) return;
    remembered = choice;
    for (const subscriber of subscribers) subscriber();
  },
  subscribe: (subscriber: () => void): (() => void) => {
    subscribers.add(subscriber);
    return () => subscribers.delete(subscriber);
  },
  resetForTesting: (): void => {
    remembered = null;
  },
};

/** The target with the remembered collection when it names the same session. */
export function withRememberedCollection(target: NavigationTarget, choice: SessionCollectionChoice | null): CurrentNavigationTarget {
  if (target.kind !== 'session' || choice?.sessionId !== target.sessionId) return target;
  return { ...target, collection: choice.collection };
}

export function useCurrentNavigationTarget(): CurrentNavigationTarget {
  const { pathname, search } = useLocation();
  const choice = useSyncExternalStore(sessionCollectionMemory.subscribe, sessionCollectionMemory.get, sessionCollectionMemory.get);
  return useMemo(() => withRememberedCollection(parseWorkspaceLocation({ pathname, search }), choice), [pathname, search, choice]);
}

export function isActiveSidebarSession(target: CurrentNavigationTarget, sessionId: string, collection: SidebarCollection, pinned: boolean): boolean {
  if (target.kind !== 'session' || target.sessionId !== sessionId) return false;
  return collection === (target.collection ?? (pinned ? 'pinned' : 'sessions'));
}

export type SidebarResourcePlace = { collection: 'pinned' } | { collection: 'projects'; projectId: string };

export function isActiveSidebarResource(target: CurrentNavigationTarget, surface: SurfaceRef, where: SidebarResourcePlace, pinned: boolean): boolean {
  if (target.kind !== 'resource' || target.surface !== surface) return false;
  if (where.collection === 'pinned') return true;
  return !pinned && target.projectId === where.projectId;
}

/** The target's surface when it is a resource of that project, else null. */
export function projectResourceSurface(target: CurrentNavigationTarget, projectId: string): SurfaceRef | null {
  return target.kind === 'resource' && target.projectId === projectId ? target.surface : null;
}
