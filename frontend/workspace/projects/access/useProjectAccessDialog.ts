// The sharing dialog's workflow: the access list with its pages, the debounced search of people and
// groups, the invitees and their choices, and every write. Its state is one reducer
// (projectAccessState), its timer and session a plain object (accessDialogSession), its lists paged
// resources (useProjectAccessPages); this hook runs the requests and tells the reducer. The dialog
// is busy while a write or a further page runs, and lets one of them run at a time. Closing ends
// the dialog's session, which voids its writes. The opener's refresh after a write runs once the
// write is done, without holding the dialog, so a slow or stuck reload of the opener's list never
// leaves the dialog busy; a refresh that failed says so, and its Retry repeats only the refresh.
// What the dialog wrote of the visibility shows until the opener's project changes. Invitations
// are sent one request per invitee, the granted ones leave the list and Retry sends only those
// that failed.
import { useEffect, useReducer, useRef, useState } from 'react';
import { type OrganizationAccessLevel } from '../../../platform/access';
import { useOrganizationChange } from '../../../platform/events';
import { createAccessDialogSession } from './accessDialogSession';
import { accessKey, accessWriteNotice } from './accessLabels';
import { fetchProjectResource, invitationRequest, type AccessCandidate, type AccessGrant, type ProjectResourceRequest } from './projectAccessClient';
import { useProjectAccessPages } from './useProjectAccessPages';
import { INITIAL_ACCESS_DIALOG_STATE, accessDialogReducer, openerOvertook, shownVisibility, type AccessView, type VisibilitySettings } from './projectAccessState';

export const SEARCH_DEBOUNCE_MS = 200;
export const LINK_COPIED_MS = 2000;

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
  const [state, dispatch] = useReducer(accessDialogReducer, INITIAL_ACCESS_DIALOG_STATE);
  const { view, query, searched, invitees, inviteeLevels, inviteeRoles, mutationError, failedWrite } = state;
  // The opener's project changed (its refresh landed): it shows the settings from then on.
  if (openerOvertook(state, settings)) dispatch({ type: 'openerSettings', settings });
  const { roles, accessPages, access, accessError, candidatePages, candidates, searchError, pageRunning } = useProjectAccessPages(projectId, searched, customRolesEnabled);
  const busy = state.writeRunning || pageRunning;

  const [session] = useState(() => createAccessDialogSession(SEARCH_DEBOUNCE_MS));
  const onChangedRef = useRef(onChanged);
  const settingsRef = useRef(settings);
  useEffect(() => {
    onChangedRef.current = onChanged;
    settingsRef.current = settings;
  });

  /** Whether a write or a further page runs (a write taken in this event counts at once). */
  const isBusy = () => session.isWriting() || pageRunning;
  /** Takes the dialog for a write when it is free; answers whether it did. */
  const takeBusy = (sending: boolean) => {
    if (pageRunning || !session.takeWrite()) return false;
    // A write drops the opener's refresh that runs, whose failure no longer counts.
    session.dropRefresh();
    dispatch({ type: 'writeBegan', sending });
    return true;
  };
  const releaseBusy = () => {
    session.releaseWrite();
    dispatch({ type: 'writeEnded' });
  };

  /** Loads the access list again from its first page. */
  const loadAccess = () => void accessPages.reload();

  /** The session ends: its writes and the search's reads count for nothing. */
  const endSession = () => {
    session.end();
    dispatch({ type: 'sessionEnded' });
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
    session.begin();
    return session.end;
  }, [session]);

  const moreAccess = async () => {
    if (isBusy()) return;
    await accessPages.loadMore();
  };

  const setQuery = (text: string) => {
    session.stopTyping();
    dispatch({ type: 'typed', text });
    const trimmed = text.trim();
    if (trimmed !== '') session.typed(() => dispatch({ type: 'typingPaused', query: trimmed }));
  };

  /** Runs the search of the query from its first page at once; the same search loads anew. */
  const retrySearch = () => {
    session.stopTyping();
    const trimmed = query.trim();
    if (trimmed !== '' && trimmed === searched) void candidatePages.reload();
    dispatch({ type: 'searchRetried' });
  };

  // The page belongs to this search: another query, a retry or closing drops it.
  const moreResults = async () => {
    if (isBusy()) return;
    await candidatePages.loadMore();
  };

  const choose = (candidate: AccessCandidate) => {
    session.stopTyping();
    dispatch({ type: 'chosen', candidate });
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
  const refresh = () =>
    session.refresh(
      () => onChangedRef.current(),
      () => dispatch({ type: 'refreshFailed' }),
    );

  const sendInvitations = async () => {
    if (invitees.length === 0 || !takeBusy(true)) return;
    const signal = session.signal();
    const sent = [...invitees];
    let outcomes: PromiseSettledResult<unknown>[];
    try {
      outcomes = await Promise.allSettled(
        sent.map((invitee) => fetchProjectResource(projectId, invitationRequest(invitee, inviteeLevels[accessKey(invitee)], inviteeRoles[accessKey(invitee)]))),
      );
    } finally {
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
    dispatch({ type: 'invitationsRefused', names: failed.map((invitee) => invitee.name || invitee.email || invitee.id), grantedKeys });
    if (grantedKeys.size > 0) loadAccess();
  };

  /**
   * One write: (path, method, body); success tells its notice, reloads the list and refreshes the
   * opener. The dialog is busy only while the write runs; answers whether it was written.
   */
  const write = async (request: ProjectResourceRequest, removed: AccessGrant | null = null): Promise<boolean> => {
    if (!takeBusy(false)) return false;
    const signal = session.signal();
    try {
      await fetchProjectResource(projectId, request);
    } catch {
      if (!signal.aborted) dispatch({ type: 'writeFailed', failed: { request, removed } });
      return false;
    } finally {
      releaseBusy();
    }
    if (signal.aborted) return false;
    const told = accessWriteNotice(request.segments, request.method ?? 'GET', removed);
    if (told === 'visibility') onToast('visibilityUpdated');
    dispatch({ type: 'writeDone', notice: told });
    loadAccess();
    refresh();
    return true;
  };

  /** Shows what was written of the visibility until the opener's project changes. */
  const keepWritten = (changes: VisibilitySettings) => dispatch({ type: 'settingsWritten', basis: settingsRef.current, changes });

  const retryMutation = async () => {
    if (mutationError?.kind === 'update' && failedWrite !== null) {
      await write(failedWrite.request, failedWrite.removed);
    } else if (mutationError?.kind === 'refresh') {
      dispatch({ type: 'refreshRetried' });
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
    dispatch({ type: 'visibilityPending', visibility });
    try {
      if (await write({ segments: ['visibility'], method: 'PATCH', body: { visibility } })) keepWritten({ visibility });
    } finally {
      dispatch({ type: 'visibilityPending', visibility: null });
    }
  };

  const setOrganizationLevel = async (level: OrganizationAccessLevel) => {
    if (await write({ segments: ['visibility'], method: 'PATCH', body: { organizationAccessLevel: level } })) keepWritten({ organizationAccessLevel: level });
  };

  const showView = (next: AccessView) => {
    if (!isBusy()) dispatch({ type: 'viewShown', view: next });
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
    popoverOpen: state.popoverOpen,
    openPopover: () => dispatch({ type: 'popoverOpened' }),
    closePopover: () => dispatch({ type: 'popoverClosed' }),
    invitees,
    inviteeLevels,
    inviteeRoles,
    choose,
    setInviteeLevel: (invitee: AccessCandidate, level: string) => dispatch({ type: 'inviteeLevelSet', key: accessKey(invitee), level }),
    setInviteeRole: (invitee: AccessCandidate, roleId: string) => dispatch({ type: 'inviteeRoleSet', key: accessKey(invitee), roleId }),
    removeInvitee: (invitee: AccessCandidate) => dispatch({ type: 'inviteeRemoved', key: accessKey(invitee) }),
    sendInvitations,
    roles,
    busy,
    sending: state.sending,
    mutationError,
    retryMutation,
    notice: state.notice,
    removal: state.removal,
    askRemoval: (grant: AccessGrant | null) => dispatch({ type: 'removalAsked', key: grant === null ? null : accessKey(grant) }),
    changeGrant,
    removeGrant,
    pendingVisibility: state.pendingVisibility,
    visibility: shownVisibility(state, settings),
    organizationAccessLevel: state.written?.settings.organizationAccessLevel ?? settings.organizationAccessLevel ?? 'view',
    setVisibility,
    setOrganizationLevel,
    close,
  };
}

export type AccessDialogWorkflow = ReturnType<typeof useProjectAccessDialog>;
