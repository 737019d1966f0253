// What the sidebar's Pinned and Sessions collections show: the pinned sources in the member's order,
// the sessions list, and what the rows have asked for (the dialogs' targets). The frame holds one
// for the expanded column's sections and the rail's popovers.
import { useMemo } from 'react';
import { usePinnedChats, useSessionsList, type SessionsList } from '../../chat';
import { useProjects } from '../projects/ProjectsContext';
import { useWorkspaceParts } from '../surfaces/workspaceParts';
import type { CurrentNavigationTarget } from './currentNavigation';
import { defaultPinnedEntries, isPinnedListUnknown, type PinnedSources } from './pinnedSources';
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

export function useSidebarCollections(target: CurrentNavigationTarget) {
  const parts = useWorkspaceParts().sidebar;
  const projectsState = useProjects();
  const { projects } = projectsState;
  const apps = parts.usePinnedApps();
  const chats = usePinnedChats();
  const automations = parts.usePinnedAutomations(projects);
  const sessions = useQuietSessionsList(useSessionsList());
  const sources = useMemo<PinnedSources>(
    () => ({
      apps: apps.apps,
      appsLoading: apps.loading,
      chats: chats.pinneds,
      automations: automations.pinneds,
      projects,
      projectsLoading: projectsState.isLoading,
    }),
    [apps, chats.pinneds, automations.pinneds, projects, projectsState.isLoading],
  );
  // The list itself (the member's order, reordering) loads with the rows; the frame knows whether
  // there is anything to show.
  const pinned = useMemo(() => ({ sources, unknown: isPinnedListUnknown(sources), empty: defaultPinnedEntries(sources).length === 0 }), [sources]);
  const requests = useSidebarRequests({
    openSessionId: target.kind === 'session' ? target.sessionId : null,
    projects,
    projectsError: projectsState.error && projects === null,
    automations,
    updateAutomationDetails: parts.updateAutomationDetails,
  });
  // One object while its parts stay the same, so the rows handed it are kept from rendering again.
  return useMemo(() => ({ pinned, chats, automations, sessions, requests, target, parts }), [pinned, chats, automations, sessions, requests, target, parts]);
}

export type SidebarCollectionsState = ReturnType<typeof useSidebarCollections>;
