// The sharing dialog's workflow: the access list with its pages, the debounced search of people and
// groups, the invitees and their choices, and every write. One busy flag, tested and set before any
// request, lets one write or page run at a time. Late answers are void: a query change drops the
// search's read, and closing ends the dialog's session, which voids its writes and pages. The
// opener's refresh after a write runs
// once the write is done, without holding the dialog, so a slow or stuck reload of the opener's
// list never leaves the dialog busy; a refresh that failed says so, and its Retry repeats only the
// refresh. What the dialog wrote of the visibility shows until the opener's project changes.
// Invitations are sent one request per invitee, the granted ones leave the list and Retry sends
// only those that failed.
import { useCallback, useEffect, useRef, useState } from 'react';
import { createLatestLoad, useOrganizationChange, type LatestLoad, type OrganizationAccessLevel } from '../../../platform';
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
  type Page,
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
  const [access, setAccess] = useState<ProjectAccess | null>(null);
  const [accessError, setAccessError] = useState<'loadFailed' | 'moreFailed' | null>(null);
  const [query, setQueryText] = useState('');
  const [candidates, setCandidates] = useState<Page<AccessCandidate> | null>(null);
  const [searchError, setSearchError] = useState<'searchFailed' | 'moreResultsFailed' | null>(null);
  const [popoverOpen, setPopoverOpen] = useState(false);
  const [invitees, setInvitees] = useState<AccessCandidate[]>([]);
  const [inviteeLevels, setInviteeLevels] = useState<Record<string, string>>({});
  const [inviteeRoles, setInviteeRoles] = useState<Record<string, string>>({});
  const [roles, setRoles] = useState<AccessRole[]>([]);
  const [busy, setBusy] = useState(false);
  const [sending, setSending] = useState(false);
  const [mutationError, setMutationError] = useState<MutationError | null>(null);
  const [notice, setNotice] = useState<Notice | null>(null);
  const [removal, setRemoval] = useState<string | null>(null);
  const [pendingVisibility, setPendingVisibility] = useState<'private' | 'organization' | null>(null);
  const [written, setWritten] = useState<{ basis: VisibilitySettings; settings: VisibilitySettings } | null>(null);
  // The opener's project changed (its refresh landed): it shows the settings from then on.
  if (written !== null && !sameSettings(written.basis, settings)) setWritten(null);

  const busyRef = useRef(false);
  /** Aborted when the dialog closes or goes: the answers of its writes and pages then count for nothing. */
  const session = useRef<AbortController | null>(null);
  const listLoad = useRef<AbortController | null>(null);
  /** The read of the query's first page; a query change drops it. */
  const searches = useRef<LatestLoad | null>(null);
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

  /** Takes the busy flag when it is free; answers whether it did. */
  const takeBusy = () => {
    if (busyRef.current) return false;
    busyRef.current = true;
    setBusy(true);
    return true;
  };
  const releaseBusy = () => {
    busyRef.current = false;
    setBusy(false);
  };

  const loadAccess = useCallback(() => {
    listLoad.current?.abort();
    const controller = new AbortController();
    listLoad.current = controller;
    setAccess(null);
    setAccessError(null);
    fetchProjectAccess(projectId, null, controller.signal).then(
      (answer) => {
        if (!controller.signal.aborted) setAccess(answer);
      },
      () => {
        if (!controller.signal.aborted) setAccessError('loadFailed');
      },
    );
  }, [projectId]);

  useEffect(() => {
    // The list of this project loads on opening, and anew for another project.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    loadAccess();
    return () => listLoad.current?.abort();
  }, [loadAccess]);

  useEffect(() => {
    // Another project's roles are not offered while this one's load.
    // eslint-disable-next-line react-hooks/set-state-in-effect
    setRoles([]);
    if (!customRolesEnabled) return undefined;
    const controller = new AbortController();
    fetchAccessRoles(projectId, controller.signal).then(
      (items) => {
        if (!controller.signal.aborted) setRoles(items);
      },
      () => undefined,
    );
    return () => controller.abort();
  }, [projectId, customRolesEnabled]);

  /** The search's read in progress and its pause of typing stop; a further page asked for is dropped. */
  const stopSearch = () => {
    searches.current?.drop();
    searches.current = null;
    if (debounce.current !== null) clearTimeout(debounce.current);
  };

  /** The signal of the dialog's session: the writes and pages that began under it check it on answering. */
  const sessionSignal = () => {
    session.current ??= new AbortController();
    return session.current.signal;
  };

  const endSession = () => {
    session.current?.abort();
    refreshes.current?.drop();
    stopSearch();
  };

  const close = () => {
    if (busyRef.current) return;
    endSession();
    listLoad.current?.abort();
    onClose();
  };

  // Another organization: nothing of this project's sharing applies any more.
  useOrganizationChange(() => {
    endSession();
    listLoad.current?.abort();
    onClose();
  });

  useEffect(() => {
    const opened = new AbortController();
    session.current = opened;
    return () => {
      opened.abort();
      refreshes.current?.drop();
      searches.current?.drop();
      searches.current = null;
      if (debounce.current !== null) clearTimeout(debounce.current);
    };
  }, []);

  const moreAccess = async () => {
    const cursor = access?.nextCursor;
    if (!cursor || !takeBusy()) return;
    const signal = sessionSignal();
    try {
      const page = await fetchProjectAccess(projectId, cursor, signal);
      if (signal.aborted) return;
      setAccess((current) => (current === null ? page : { ...current, items: [...current.items, ...page.items], nextCursor: page.nextCursor }));
    } catch {
      if (!signal.aborted) setAccessError('moreFailed');
    } finally {
      releaseBusy();
    }
  };

  /** Runs the search of the query from its first page, after the pause of typing. */
  const search = (text: string, { immediately }: { immediately: boolean }) => {
    stopSearch();
    setCandidates(null);
    setSearchError(null);
    setNotice(null);
    const trimmed = text.trim();
    if (trimmed === '') return;
    const reads = createLatestLoad<Page<AccessCandidate>>({
      load: (signal) => searchAccessCandidates(projectId, trimmed, null, signal),
      take: setCandidates,
      fail: () => setSearchError('searchFailed'),
    });
    searches.current = reads;
    if (immediately) void reads.run();
    else debounce.current = setTimeout(() => void reads.run(), SEARCH_DEBOUNCE_MS);
  };

  const setQuery = (text: string) => {
    setQueryText(text);
    setMutationError(null);
    // The main view's results show only for a query; the invite view keeps its list open.
    if (view === 'main') setPopoverOpen(text.trim() !== '');
    else setPopoverOpen(true);
    search(text, { immediately: false });
  };

  const retrySearch = () => search(query, { immediately: true });

  const moreResults = async () => {
    const cursor = candidates?.nextCursor;
    if (!cursor || !takeBusy()) return;
    // The page belongs to this search: another query, a retry or closing drops it.
    const reads = searches.current;
    try {
      const page = await searchAccessCandidates(projectId, query.trim(), cursor);
      if (reads !== searches.current) return;
      setCandidates((current) => (current === null ? page : { items: [...current.items, ...page.items], nextCursor: page.nextCursor }));
    } catch {
      if (reads === searches.current) setSearchError('moreResultsFailed');
    } finally {
      releaseBusy();
    }
  };

  const openPopover = () => {
    if (view === 'invite' || query.trim() !== '') setPopoverOpen(true);
  };

  const choose = (candidate: AccessCandidate) => {
    setInvitees((current) => (current.some((entry) => accessKey(entry) === accessKey(candidate)) ? current : [...current, candidate]));
    setMutationError(null);
    setQueryText('');
    stopSearch();
    setCandidates(null);
    setSearchError(null);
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
    if (busyRef.current) return;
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
    if (busyRef.current) return;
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
