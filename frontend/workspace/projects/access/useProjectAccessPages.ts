// The sharing dialog's lists: the project's access list, the people and groups that match the query
// searched for, and the project's custom roles. The lists are paged resources: a query change, a
// retry or a reload drops the page in flight, and a write reloads the list through its view.
import { useMemo } from 'react';
import { definePagedResource, defineResource, usePagedResource, useResource, type PagedResourceView } from '../../../platform/cache';
import { fetchAccessRoles, fetchProjectAccess, searchAccessCandidates, type AccessCandidate, type AccessGrant, type AccessRole, type ProjectAccess } from './projectAccessClient';

/** A project's access list, read anew each time the dialog opens and after each write. */
const ACCESS_LIST = definePagedResource<string, AccessGrant, ProjectAccess>({
  key: (projectId) => `project:${projectId}:access`,
  loadPage: (projectId, cursor, signal) => fetchProjectAccess(projectId, cursor, signal),
  staleTimeMs: 0,
});

interface CandidateSearch {
  projectId: string;
  /** Trimmed, never blank. */
  query: string;
}

/** The people and groups that match a query, read anew for each search. */
const ACCESS_CANDIDATES = definePagedResource<CandidateSearch, AccessCandidate>({
  key: ({ projectId, query }) => `project:${projectId}:access-candidates:${encodeURIComponent(query)}`,
  loadPage: ({ projectId, query }, cursor, signal) => searchAccessCandidates(projectId, query, cursor, signal),
  staleTimeMs: 0,
});

const NO_ROLES: AccessRole[] = [];

/** The project's custom roles, offered beside the access levels; read anew each time the dialog opens. */
const ACCESS_ROLES = defineResource<string, AccessRole[]>({
  key: (projectId) => `project:${projectId}:access-roles`,
  load: (projectId, signal) => fetchAccessRoles(projectId, signal),
  staleTimeMs: 0,
});

/** The pages shown: none while the first page loads (again) or after it failed. */
function shownPages<Item, List extends { items: readonly Item[]; nextCursor: string | null }>({ state }: PagedResourceView<Item, List>): List | null {
  return state.status === 'ready' && !state.refreshing && state.refreshError === null ? state.data : null;
}

/** A failed first page, else a failed further page, else null. */
function pagesFailure<Item, List extends { items: readonly Item[]; nextCursor: string | null }>({ state, moreError }: PagedResourceView<Item, List>): 'first' | 'more' | null {
  if (state.status === 'error' || (state.status === 'ready' && state.refreshError !== null)) return 'first';
  return moreError === null ? null : 'more';
}

/** The lists of one project's sharing dialog, as it shows them. */
export function useProjectAccessPages(projectId: string, searched: string | null, customRolesEnabled: boolean) {
  // Without custom roles, or while they load or after they failed, none are offered.
  const { state: rolesState } = useResource(ACCESS_ROLES, customRolesEnabled ? projectId : null);
  const roles = rolesState.status === 'ready' ? rolesState.data : NO_ROLES;
  const accessPages = usePagedResource(ACCESS_LIST, projectId, { startsUnknown: true });
  const search = useMemo(() => (searched === null ? null : { projectId, query: searched }), [projectId, searched]);
  const candidatePages = usePagedResource(ACCESS_CANDIDATES, search, { startsUnknown: true });
  const accessFailure = pagesFailure(accessPages);
  const searchFailure = pagesFailure(candidatePages);
  return {
    roles,
    accessPages,
    access: shownPages(accessPages),
    accessError: accessFailure === 'first' ? ('loadFailed' as const) : accessFailure === 'more' ? ('moreFailed' as const) : null,
    candidatePages,
    candidates: shownPages(candidatePages),
    searchError: searchFailure === 'first' ? ('searchFailed' as const) : searchFailure === 'more' ? ('moreResultsFailed' as const) : null,
    pageRunning: accessPages.loadingMore || candidatePages.loadingMore,
  };
}
