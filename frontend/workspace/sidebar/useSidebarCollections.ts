// What the sidebar's Pinned and Sessions collections show: the pinned sources in the member's order,
// the sessions list, and what the rows have asked for (the dialogs' targets). The frame holds one
// for the expanded column's sections and the rail's popovers.
import { useMemo, useState } from 'react';
import { usePinnedChats, useSessionsList, type SessionsList } from '../../chat';
import { useProjects } from '../projects/ProjectsContext';
import type { CurrentNavigationTarget } from './currentNavigation';
import { defaultPinnedEntries, isPinnedListUnknown, type PinnedKind, type PinnedSources } from './pinnedSources';
import { usePinSources, type PinnedItems, type PinProject } from './pinSources';
import { useSidebarRequests } from './sidebarRequests';

/**
 * The sessions list as the sidebar shows it. A reload behind a list on screen that has not failed
 * changes nothing the sidebar draws (it shows no refreshing state there), so it does not count as
 * loading: the list keeps its object, and the rows handed it do not render again.
 */
export function useQuietSessionsList(list: SessionsList): SessionsList {
  const { sessions, error, isLoading, refresh } = list;
  const busy = isLoading && (sessions === null || error);
  return useMemo(() => ({ sessions, error, isLoading: busy, refresh }), [sessions, error, busy, refresh]);
}

/**
 * Each pin source's items, read by its own hook. The app's list stays the same for the page's life,
 * so the hooks run in the same order on every render.
 */
function usePinnedKinds(projects: readonly PinProject[] | null): readonly PinnedKind[] {
  const { pins } = usePinSources();
  const read = pins.map((source): PinnedKind => ({ source, pinned: source.usePinned(projects) as PinnedItems<unknown> }));
  // The same array while every source reads the same, so what is built on it is kept too.
  const [kept, setKept] = useState(read);
  const changed = read.length !== kept.length || read.some((kind, index) => kind.source !== kept[index]?.source || kind.pinned !== kept[index].pinned);
  if (changed) setKept(read);
  return changed ? read : kept;
}

export function useSidebarCollections(target: CurrentNavigationTarget) {
  const projectsState = useProjects();
  const { projects } = projectsState;
  const kinds = usePinnedKinds(projects);
  const chats = usePinnedChats();
  const sessions = useQuietSessionsList(useSessionsList());
  const sources = useMemo<PinnedSources>(
    () => ({ kinds, chats: chats.pinneds, projects, projectsLoading: projectsState.isLoading }),
    [kinds, chats.pinneds, projects, projectsState.isLoading],
  );
  // The list itself (the member's order, reordering) loads with the rows; the frame knows whether
  // there is anything to show.
  const pinned = useMemo(() => ({ sources, unknown: isPinnedListUnknown(sources), empty: defaultPinnedEntries(sources).length === 0 }), [sources]);
  const requests = useSidebarRequests({
    openSessionId: target.kind === 'session' ? target.sessionId : null,
    projects,
    projectsError: projectsState.error && projects === null,
  });
  // One object while its parts stay the same, so the rows handed it are kept from rendering again.
  return useMemo(() => ({ pinned, chats, sessions, requests, target }), [pinned, chats, sessions, requests, target]);
}

export type SidebarCollectionsState = ReturnType<typeof useSidebarCollections>;
