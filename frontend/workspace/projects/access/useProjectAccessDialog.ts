// The sharing dialog's workflow: the access list with its pages, the debounced search of people and
// groups, the invitees and their choices, and every write. One busy flag, tested and set before any
// request, lets one write or page run at a time. Two generations make late answers void: the
// search's (every query change) and the writes' (closing). A write that succeeded and whose
// refresh failed says so, and its Retry repeats only the refresh; invitations are sent one request
// per invitee, the granted ones leave the list and Retry sends only those that failed.
import { useCallback, useEffect, useRef, useState } from 'react';
import { ORGANIZATION_CHANGED_EVENT, onWindowEvent } from '../../../platform';
import type { ProjectAccessSource } from '../projectRecords';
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

export interface AccessDialogOptions {
  projectId: string;
  customRolesEnabled: boolean;
  onClose: () => void;
  onChanged: () => unknown;
  /** A successful change that a toast tells: the visibility, the invitations. */
  onToast: (text: 'visibilityUpdated' | 'granted') => void;
}

export function useProjectAccessDialog({ projectId, customRolesEnabled, onClose, onChanged, onToast }: AccessDialogOptions) {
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

  const busyRef = useRef(false);
  const searchGeneration = useRef(0);
  const mutationGeneration = useRef(0);
  const listLoad = useRef<AbortController | null>(null);
  const searchLoad = useRef<AbortController | null>(null);
  const debounce = useRef<ReturnType<typeof setTimeout> | null>(null);
  const failedRequest = useRef<{ request: ProjectResourceRequest; removed: AccessGrant | null } | null>(null);
  const onChangedRef = useRef(onChanged);
  useEffect(() => {
    onChangedRef.current = onChanged;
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

  const close = useCallback(() => {
    if (busyRef.current) return;
    searchGeneration.current += 1;
    mutationGeneration.current += 1;
    listLoad.current?.abort();
    searchLoad.current?.abort();
    if (debounce.current !== null) clearTimeout(debounce.current);
    onClose();
  }, [onClose]);

  // Another organization: nothing of this project's sharing applies any more.
  useEffect(
    () =>
      onWindowEvent(ORGANIZATION_CHANGED_EVENT, () => {
        searchGeneration.current += 1;
        mutationGeneration.current += 1;
        listLoad.current?.abort();
        searchLoad.current?.abort();
        onClose();
      }),
    [onClose],
  );

  useEffect(
    () => () => {
      searchGeneration.current += 1;
      mutationGeneration.current += 1;
      searchLoad.current?.abort();
      if (debounce.current !== null) clearTimeout(debounce.current);
    },
    [],
  );

  const moreAccess = async () => {
    const cursor = access?.nextCursor;
    if (!cursor || !takeBusy()) return;
    const generation = mutationGeneration.current;
    try {
      const page = await fetchProjectAccess(projectId, cursor);
      if (generation !== mutationGeneration.current) return;
      setAccess((current) => (current === null ? page : { ...current, items: [...current.items, ...page.items], nextCursor: page.nextCursor }));
    } catch {
      if (generation === mutationGeneration.current) setAccessError('moreFailed');
    } finally {
      releaseBusy();
    }
  };

  /** Runs the search of the query from its first page, after the pause of typing. */
  const search = (text: string, { immediately }: { immediately: boolean }) => {
    searchGeneration.current += 1;
    const generation = searchGeneration.current;
    searchLoad.current?.abort();
    if (debounce.current !== null) clearTimeout(debounce.current);
    setCandidates(null);
    setSearchError(null);
    setNotice(null);
    const trimmed = text.trim();
    if (trimmed === '') return;
    const run = () => {
      const controller = new AbortController();
      searchLoad.current = controller;
      searchAccessCandidates(projectId, trimmed, null, controller.signal).then(
        (page) => {
          if (generation === searchGeneration.current && !controller.signal.aborted) setCandidates(page);
        },
        () => {
          if (generation === searchGeneration.current && !controller.signal.aborted) setSearchError('searchFailed');
        },
      );
    };
    if (immediately) run();
    else debounce.current = setTimeout(run, SEARCH_DEBOUNCE_MS);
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
    const generation = searchGeneration.current;
    try {
      const page = await searchAccessCandidates(projectId, query.trim(), cursor);
      if (generation !== searchGeneration.current) return;
      setCandidates((current) => (current === null ? page : { items: [...current.items, ...page.items], nextCursor: page.nextCursor }));
    } catch {
      if (generation === searchGeneration.current) setSearchError('moreResultsFailed');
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
    searchGeneration.current += 1;
    searchLoad.current?.abort();
    if (debounce.current !== null) clearTimeout(debounce.current);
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

  /** Awaits the opener's refresh; a failure is told as such, never as a failed write. */
  const refresh = async (generation: number): Promise<boolean> => {
    try {
      await onChangedRef.current();
      return true;
    } catch {
      if (generation === mutationGeneration.current) setMutationError({ kind: 'refresh' });
      return false;
    }
  };

  const sendInvitations = async () => {
    if (invitees.length === 0 || !takeBusy()) return;
    const generation = mutationGeneration.current;
    setSending(true);
    setMutationError(null);
    setNotice(null);
    failedRequest.current = null;
    const sent = [...invitees];
    const outcomes = await Promise.allSettled(
      sent.map((invitee) => fetchProjectResource(projectId, invitationRequest(invitee, inviteeLevels[accessKey(invitee)], inviteeRoles[accessKey(invitee)]))),
    );
    if (generation !== mutationGeneration.current) return;
    const failed = sent.filter((_invitee, index) => outcomes[index]?.status === 'rejected');
    const grantedKeys = new Set(sent.filter((invitee) => !failed.includes(invitee)).map(accessKey));
    try {
      if (failed.length === 0) {
        await refresh(generation);
        if (generation !== mutationGeneration.current) return;
        releaseBusy();
        onToast('granted');
        close();
        return;
      }
      setInvitees((current) => current.filter((invitee) => !grantedKeys.has(accessKey(invitee))));
      setMutationError({ kind: 'invite', names: failed.map((invitee) => invitee.name || invitee.email || invitee.id) });
      if (grantedKeys.size > 0) {
        loadAccess();
        await onChangedRef.current();
      }
    } catch {
      // The grants stand; the list of the opener reloads with the next change.
    } finally {
      setSending(false);
      releaseBusy();
    }
  };

  /** One write: (path, method, body); success tells its notice, reloads the list and the opener. */
  const write = async (request: ProjectResourceRequest, removed: AccessGrant | null = null) => {
    if (!takeBusy()) return;
    const generation = mutationGeneration.current;
    setMutationError(null);
    setNotice(null);
    failedRequest.current = null;
    try {
      try {
        await fetchProjectResource(projectId, request);
      } catch {
        if (generation !== mutationGeneration.current) return;
        failedRequest.current = { request, removed };
        setMutationError({ kind: 'update' });
        return;
      }
      if (generation !== mutationGeneration.current) return;
      const told = accessWriteNotice(request.segments, request.method ?? 'GET', removed);
      if (told === 'visibility') onToast('visibilityUpdated');
      else setNotice(told);
      setRemoval(null);
      loadAccess();
      await refresh(generation);
    } finally {
      releaseBusy();
    }
  };

  const retryMutation = async () => {
    if (mutationError?.kind === 'update' && failedRequest.current !== null) {
      const { request, removed } = failedRequest.current;
      await write(request, removed);
    } else if (mutationError?.kind === 'refresh') {
      if (!takeBusy()) return;
      const generation = mutationGeneration.current;
      setMutationError(null);
      try {
        await refresh(generation);
      } finally {
        releaseBusy();
      }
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
      await write({ segments: ['visibility'], method: 'PATCH', body: { visibility } });
    } finally {
      setPendingVisibility(null);
    }
  };

  const setOrganizationLevel = (level: string) => write({ segments: ['visibility'], method: 'PATCH', body: { organizationAccessLevel: level } });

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
    setVisibility,
    setOrganizationLevel,
    close,
  };
}

export type AccessDialogWorkflow = ReturnType<typeof useProjectAccessDialog>;
