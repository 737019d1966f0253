// The sharing dialog's workflow: the access list with its pages, the debounced search of people and
// groups, the invitees and their choices, and every write. The access list and the search's results
// are paged resources: a query change, a retry or a reload drops the page in flight, and a write
// reloads the list through its view. The dialog is busy while a write or a further page runs, and
// lets one of them run at a time. Closing ends the dialog's session, which voids its writes. The
// opener's refresh after a write runs once the write is done, without holding the dialog, so a slow
// or stuck reload of the opener's list never leaves the dialog busy; a refresh that failed says so,
// and its Retry repeats only the refresh. What the dialog wrote of the visibility shows until the
// opener's project changes. Invitations are sent one request per invitee, the granted ones leave
// the list and Retry sends only those that failed.
import { useEffect, useMemo, useRef, useState } from 'react';
import {
  createLatestLoad,
  definePagedResource,
  defineResource,
  useOrganizationChange,
  usePagedResource,
  useResource,
  type LatestLoad,
  type OrganizationAccessLevel,
  type PagedResourceView,
} from '../../../platform';
import type { Project, ProjectAccessSource } from '../projectRecords';
import { accessKey, accessWriteNotice } from './accessLabels';
import {
  fetchAccessRoles,
  fetchProjectAccess,
  fetchProjectResource,
  invitationRequest,
  searchAccessCandidates,
  type AccessCandidate,
  type AccessGrant,
  type AccessRole,
  type ProjectAccess,
  type ProjectResourceRequest,
} from './projectAccessClient';

export const SEARCH_DEBOUNCE_MS = 200;
export const LINK_COPIED_MS = 2000;

export type AccessView = 'main' | 'invite' | 'history';

export type MutationError =
  | { kind: 'update' }
  | { kind: 'refresh' }
  /** The invitees that were not granted, by name. */
  | { kind: 'invite'; names: string[] };

export type Notice = { text: 'updated' } | { text: 'groupRemoved' } | { text: 'directRemoved'; sources: readonly ProjectAccessSource[] };

/** The project's visibility and organization level, as the opener shows them. */
export type VisibilitySettings = Partial<Pick<Project, 'visibility' | 'organizationAccessLevel'>>;

const sameSettings = (one: VisibilitySettings, other: VisibilitySettings) =>
  one.visibility === other.visibility && one.organizationAccessLevel === other.organizationAccessLevel;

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

export interface AccessDialogOptions {
  projectId: string;
  /** The opener's visibility settings of the project, which its refresh after a change updates. */
  settings: VisibilitySettings;
  customRolesEnabled: boolean;
  onClose: () => void;
  onChanged: () => unknown;
  /** A successful change that a toast tells: the visibility, the invitations. */
  onToast: (text: 'visibilityUpdated' | 'granted') => void;
}

export function useProjectAccessDialog({ projectId, settings, customRolesEnabled, onClose, onChanged, onToast }: AccessDialogOptions) {
  const [view, setView] = useState<AccessView>('main');
  const [query, setQueryText] = useState('');
  /** The query whose results show, once typing paused; null for none. */
  const [searched, setSearched] = useState<string | null>(null);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const [invitees, setInvitees] = useState<AccessCandidate[]>([]);
  const [inviteeLevels, setInviteeLevels] = useState<Record<string, string>>({});
  const [inviteeRoles, setInviteeRoles] = useState<Record<string, string>>({});
  // Without custom roles, or while they load or after they failed, none are offered.
  const { state: rolesState } = useResource(ACCESS_ROLES, customRolesEnabled ? projectId : null);
  const roles = rolesState.status === 'ready' ? rolesState.data : NO_ROLES;
  const [writeRunning, setWriteRunning] = useState(false);
  const [sending, setSending] = useState(false);
  const [mutationError, setMutationError] = useState<MutationError | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [removal, setRemoval] = useState<string | null>(null);
  const [pendingVisibility, setPendingVisibility] = useState<'private' | 'organization' | null>(null);
  const [written, setWritten] = useState<{ basis: VisibilitySettings; settings: VisibilitySettings } | null>(null);
  // The opener's project changed (its refresh landed): it shows the settings from then on.
  if (written !== null && !sameSettings(written.basis, settings)) setWritten(null);

  const accessPages = usePagedResource(ACCESS_LIST, projectId, { startsUnknown: true });
  const search = useMemo(() => (searched === null ? null : { projectId, query: searched }), [projectId, searched]);
  const candidatePages = usePagedResource(ACCESS_CANDIDATES, search, { startsUnknown: true });
  const access = shownPages(accessPages);
  const accessFailure = pagesFailure(accessPages);
  const accessError: 'loadFailed' | 'moreFailed' | null = accessFailure === 'first' ? 'loadFailed' : accessFailure === 'more' ? 'moreFailed' : null;
  const candidates = shownPages(candidatePages);
  const searchFailure = pagesFailure(candidatePages);
  const searchError: 'searchFailed' | 'moreResultsFailed' | null = searchFailure === 'first' ? 'searchFailed' : searchFailure === 'more' ? 'moreResultsFailed' : null;
  const pageRunning = accessPages.loadingMore || candidatePages.loadingMore;
  const busy = writeRunning || pageRunning;

  const writing = useRef(false);
  /** Aborted when the dialog closes or goes: the answers of its writes then count for nothing. */
  const session = useRef<AbortController | null>(null);
  /**
   * The opener's refresh after a write: only the newest one tells its failure, and a write that
   * begins or the dialog closing drops the one running.
   */
  const refreshes = useRef<LatestLoad | null>(null);
  const debounce = useRef<ReturnType<typeof setTimeout> | null>(null);
  const failedRequest = useRef<{ request: ProjectResourceRequest; removed: AccessGrant | null } | null>(null);
  const onChangedRef = useRef(onChanged);
  const settingsRef = useRef(settings);
  useEffect(() => {
    onChangedRef.current = onChanged;
    settingsRef.current = settings;
  });

  /** Whether a write or a further page runs (a write taken in this event counts at once). */
  const isBusy = () => writing.current || pageRunning;
  /** Takes the dialog for a write when it is free; answers whether it did. */
  const takeBusy = () => {
    if (isBusy()) return false;
    writing.current = true;
    setWriteRunning(true);
    return true;
  };
  const releaseBusy = () => {
    writing.current = false;
    setWriteRunning(false);
  };

  /** Loads the access list again from its first page. */
  const loadAccess = () => void accessPages.reload();

  /** The pause of typing stops. */
  const stopTyping = () => {
    if (debounce.current !== null) clearTimeout(debounce.current);
    debounce.current = null;
  };

  /** The signal of the dialog's session: the writes that began under it check it on answering. */
  const sessionSignal = () => {
    session.current ??= new AbortController();
    return session.current.signal;
  };

  /** The session ends: its writes and the search's reads count for nothing. */
  const endSession = () => {
    session.current?.abort();
    refreshes.current?.drop();
    stopTyping();
    setSearched(null);
  };

  const close = () => {
    if (isBusy()) return;
    endSession();
    onClose();
  };

  // Another organization: nothing of this project's sharing applies any more.
  useOrganizationChange(() => {
    endSession();
    onClose();
  });

  useEffect(() => {
    const opened = new AbortController();
    session.current = opened;
    return () => {
      opened.abort();
      refreshes.current?.drop();
      if (debounce.current !== null) clearTimeout(debounce.current);
    };
  }, []);

  const moreAccess = async () => {
    if (isBusy()) return;
    await accessPages.loadMore();
  };

  /** Runs the search of the query from its first page, after the pause of typing. */
  const runSearch = (text: string, { immediately }: { immediately: boolean }) => {
    stopTyping();
    setNotice(null);
    const trimmed = text.trim();
    if (immediately && trimmed !== '' && trimmed === searched) {
      void candidatePages.reload();
      return;
    }
    setSearched(immediately && trimmed !== '' ? trimmed : null);
    if (!immediately && trimmed !== '') debounce.current = setTimeout(() => setSearched(trimmed), SEARCH_DEBOUNCE_MS);
  };

  const setQuery = (text: string) => {
    setQueryText(text);
    setMutationError(null);
    // The main view's results show only for a query; the invite view keeps its list open.
    if (view === 'main') setPopoverOpen(text.trim() !== '');
    else setPopoverOpen(true);
    runSearch(text, { immediately: false });
  };

  const retrySearch = () => runSearch(query, { immediately: true });

  // The page belongs to this search: another query, a retry or closing drops it.
  const moreResults = async () => {
    if (isBusy()) return;
    await candidatePages.loadMore();
  };

  const openPopover = () => {
    if (view === 'invite' || query.trim() !== '') setPopoverOpen(true);
  };

  const choose = (candidate: AccessCandidate) => {
    setInvitees((current) => (current.some((entry) => accessKey(entry) === accessKey(candidate)) ? current : [...current, candidate]));
    setMutationError(null);
    setQueryText('');
    stopTyping();
    setSearched(null);
    setPopoverOpen(false);
    if (view === 'main') setView('invite');
  };

  const setInviteeLevel = (invitee: AccessCandidate, level: string) => {
    const key = accessKey(invitee);
    setInviteeLevels((current) => ({ ...current, [key]: level }));
    setInviteeRoles((current) => Object.fromEntries(Object.entries(current).filter(([entry]) => entry !== key)));
  };

  const setInviteeRole = (invitee: AccessCandidate, roleId: string) => {
    setInviteeRoles((current) => ({ ...current, [accessKey(invitee)]: roleId }));
  };

  const removeInvitee = (invitee: AccessCandidate) => {
    setInvitees((current) => current.filter((entry) => accessKey(entry) !== accessKey(invitee)));
  };

  /** Runs the opener's refresh, whose failure is not told. */
  const reloadOpener = async (): Promise<void> => {
    try {
      await onChangedRef.current();
    } catch {
      // The next change reloads the opener again.
    }
  };

  /**
   * Refreshes the opener after a write, without holding the dialog: a failure is told as such,
   * never as a failed write, unless the dialog closed or another change began since.
   */
  const refresh = () => {
    refreshes.current?.drop();
    const reads = createLatestLoad<unknown>({
      load: () => Promise.resolve(onChangedRef.current()),
      take: () => undefined,
      fail: () => setMutationError({ kind: 'refresh' }),
    });
    refreshes.current = reads;
    void reads.run();
  };

  const sendInvitations = async () => {
    if (invitees.length === 0 || !takeBusy()) return;
    const signal = sessionSignal();
    refreshes.current?.drop();
    setSending(true);
    setMutationError(null);
    setNotice(null);
    failedRequest.current = null;
    const sent = [...invitees];
    let outcomes: PromiseSettledResult<unknown>[];
    try {
      outcomes = await Promise.allSettled(
        sent.map((invitee) => fetchProjectResource(projectId, invitationRequest(invitee, inviteeLevels[accessKey(invitee)], inviteeRoles[accessKey(invitee)]))),
      );
    } finally {
      setSending(false);
      releaseBusy();
    }
    if (signal.aborted) return;
    const failed = sent.filter((_invitee, index) => outcomes[index]?.status === 'rejected');
    const grantedKeys = new Set(sent.filter((invitee) => !failed.includes(invitee)).map(accessKey));
    // The grants stand whatever the opener's reload does; a failed one reloads with the next change.
    if (grantedKeys.size > 0) void reloadOpener();
    if (failed.length === 0) {
      onToast('granted');
      close();
      return;
    }
    setInvitees((current) => current.filter((invitee) => !grantedKeys.has(accessKey(invitee))));
    setMutationError({ kind: 'invite', names: failed.map((invitee) => invitee.name || invitee.email || invitee.id) });
    if (grantedKeys.size > 0) loadAccess();
  };

  /**
   * One write: (path, method, body); success tells its notice, reloads the list and refreshes the
   * opener. The dialog is busy only while the write runs; answers whether it was written.
   */
  const write = async (request: ProjectResourceRequest, removed: AccessGrant | null = null): Promise<boolean> => {
    if (!takeBusy()) return false;
    const signal = sessionSignal();
    refreshes.current?.drop();
    setMutationError(null);
    setNotice(null);
    failedRequest.current = null;
    try {
      await fetchProjectResource(projectId, request);
    } catch {
      if (!signal.aborted) {
        failedRequest.current = { request, removed };
        setMutationError({ kind: 'update' });
      }
      return false;
    } finally {
      releaseBusy();
    }
    if (signal.aborted) return false;
    const told = accessWriteNotice(request.segments, request.method ?? 'GET', removed);
    if (told === 'visibility') onToast('visibilityUpdated');
    else setNotice(told);
    setRemoval(null);
    loadAccess();
    refresh();
    return true;
  };

  /** Shows what was written of the visibility until the opener's project changes. */
  const keepWritten = (changes: VisibilitySettings) =>
    setWritten((current) => ({ basis: settingsRef.current, settings: { ...current?.settings, ...changes } }));

  const retryMutation = async () => {
    if (mutationError?.kind === 'update' && failedRequest.current !== null) {
      const { request, removed } = failedRequest.current;
      await write(request, removed);
    } else if (mutationError?.kind === 'refresh') {
      setMutationError(null);
      refresh();
    } else if (mutationError?.kind === 'invite') {
      await sendInvitations();
    }
  };

  const changeGrant = (grant: AccessGrant, choice: { level: string } | { roleId: string }) =>
    write({ segments: [grant.kind === 'team' ? 'teams' : 'members', grant.id], method: 'PATCH', body: choice });

  const removeGrant = (grant: AccessGrant) => write({ segments: [grant.kind === 'team' ? 'teams' : 'members', grant.id], method: 'DELETE' }, grant);

  const setVisibility = async (visibility: 'private' | 'organization') => {
    if (isBusy()) return;
    setPendingVisibility(visibility);
    try {
      if (await write({ segments: ['visibility'], method: 'PATCH', body: { visibility } })) keepWritten({ visibility });
    } finally {
      setPendingVisibility(null);
    }
  };

  const setOrganizationLevel = async (level: OrganizationAccessLevel) => {
    if (await write({ segments: ['visibility'], method: 'PATCH', body: { organizationAccessLevel: level } })) keepWritten({ organizationAccessLevel: level });
  };

  const showView = (next: AccessView) => {
    if (isBusy()) return;
    if (next === 'main') setMutationError(null);
    setPopoverOpen(false);
    setView(next);
  };

  return {
    view,
    showView,
    access,
    accessError,
    loadAccess,
    moreAccess,
    query,
    setQuery,
    candidates,
    searchError,
    retrySearch,
    moreResults,
    popoverOpen,
    openPopover,
    closePopover: () => setPopoverOpen(false),
    invitees,
    inviteeLevels,
    inviteeRoles,
    choose,
    setInviteeLevel,
    setInviteeRole,
    removeInvitee,
    sendInvitations,
    roles,
    busy,
    sending,
    mutationError,
    retryMutation,
    notice,
    removal,
    askRemoval: (grant: AccessGrant | null) => setRemoval(grant === null ? null : accessKey(grant)),
    changeGrant,
    removeGrant,
    pendingVisibility,
    /** The visibility shown: the one being written, else the one written, else the opener's. */
    visibility: pendingVisibility ?? written?.settings.visibility ?? settings.visibility ?? 'private',
    organizationAccessLevel: written?.settings.organizationAccessLevel ?? settings.organizationAccessLevel ?? 'view',
    setVisibility,
    setOrganizationLevel,
    close,
  };
}

export type AccessDialogWorkflow = ReturnType<typeof useProjectAccessDialog>;
