// What the sharing dialog holds between renders, as one reducer: the view, the typed query and the
// query searched for once typing paused, the results' popover, the invitees with their choices, the
// write that runs, its error or notice, the grant asked to be removed, and the visibility written.
// The requests, timers and the dialog's session live in the hook; they report here as events.
import type { Project, ProjectAccessSource } from '../projectRecords';
import { accessKey, type AccessWriteNotice } from './accessLabels';
import type { AccessCandidate, AccessGrant, ProjectResourceRequest } from './projectAccessClient';

export type AccessView = 'main' | 'invite' | 'history';

export type MutationError =
  | { kind: 'update' }
  | { kind: 'refresh' }
  /** The invitees that were not granted, by name. */
  | { kind: 'invite'; names: string[] };

export type Notice = { text: 'updated' } | { text: 'groupRemoved' } | { text: 'directRemoved'; sources: readonly ProjectAccessSource[] };

/** The project's visibility and organization level, as the opener shows them. */
export type VisibilitySettings = Partial<Pick<Project, 'visibility' | 'organizationAccessLevel'>>;

/** A write that failed, kept for its Retry. */
export interface FailedWrite {
  request: ProjectResourceRequest;
  removed: AccessGrant | null;
}

export interface AccessDialogState {
  view: AccessView;
  query: string;
  /** The query whose results show, once typing paused; null for none. */
  searched: string | null;
  popoverOpen: boolean;
  invitees: AccessCandidate[];
  inviteeLevels: Record<string, string>;
  inviteeRoles: Record<string, string>;
  writeRunning: boolean;
  /** The write that runs sends invitations. */
  sending: boolean;
  mutationError: MutationError | null;
  failedWrite: FailedWrite | null;
  notice: Notice | null;
  /** The key of the grant whose removal is being asked. */
  removal: string | null;
  pendingVisibility: 'private' | 'organization' | null;
  /** What the dialog wrote of the visibility, over the opener's settings it was written against. */
  written: { basis: VisibilitySettings; settings: VisibilitySettings } | null;
}

export type AccessDialogEvent =
  | { type: 'typed'; text: string }
  /** Typing paused on a query that is not blank. */
  | { type: 'typingPaused'; query: string }
  | { type: 'searchRetried' }
  /** The dialog's session ended: no search shows any more. */
  | { type: 'sessionEnded' }
  | { type: 'popoverOpened' }
  | { type: 'popoverClosed' }
  | { type: 'chosen'; candidate: AccessCandidate }
  | { type: 'inviteeLevelSet'; key: string; level: string }
  | { type: 'inviteeRoleSet'; key: string; roleId: string }
  | { type: 'inviteeRemoved'; key: string }
  | { type: 'viewShown'; view: AccessView }
  | { type: 'removalAsked'; key: string | null }
  | { type: 'writeBegan'; sending: boolean }
  | { type: 'writeEnded' }
  | { type: 'writeFailed'; failed: FailedWrite }
  /** A write landed; a notice other than the visibility's shows in the dialog. */
  | { type: 'writeDone'; notice: AccessWriteNotice }
  /** Some invitations were refused: the granted invitees leave the list. */
  | { type: 'invitationsRefused'; names: string[]; grantedKeys: ReadonlySet<string> }
  | { type: 'refreshFailed' }
  | { type: 'refreshRetried' }
  | { type: 'visibilityPending'; visibility: 'private' | 'organization' | null }
  | { type: 'settingsWritten'; basis: VisibilitySettings; changes: VisibilitySettings }
  /** The opener's settings now; once they differ from what a write was made against, they show. */
  | { type: 'openerSettings'; settings: VisibilitySettings };

export const INITIAL_ACCESS_DIALOG_STATE: AccessDialogState = {
  view: 'main',
  query: '',
  searched: null,
  popoverOpen: false,
  invitees: [],
  inviteeLevels: {},
  inviteeRoles: {},
  writeRunning: false,
  sending: false,
  mutationError: null,
  failedWrite: null,
  notice: null,
  removal: null,
  pendingVisibility: null,
  written: null,
};

const sameSettings = (one: VisibilitySettings, other: VisibilitySettings) =>
  one.visibility === other.visibility && one.organizationAccessLevel === other.organizationAccessLevel;

const without = (record: Record<string, string>, key: string) => Object.fromEntries(Object.entries(record).filter(([entry]) => entry !== key));

export function accessDialogReducer(state: AccessDialogState, event: AccessDialogEvent): AccessDialogState {
  switch (event.type) {
    case 'typed':
      return {
        ...state,
        query: event.text,
        mutationError: null,
        notice: null,
        searched: null,
        // The main view's results show only for a query; the invite view keeps its list open.
        popoverOpen: state.view === 'main' ? event.text.trim() !== '' : true,
      };
    case 'typingPaused':
      return { ...state, searched: event.query };
    case 'searchRetried': {
      const trimmed = state.query.trim();
      return { ...state, notice: null, searched: trimmed === '' ? null : trimmed };
    }
    case 'sessionEnded':
      return state.searched === null ? state : { ...state, searched: null };
    case 'popoverOpened':
      return state.view === 'invite' || state.query.trim() !== '' ? { ...state, popoverOpen: true } : state;
    case 'popoverClosed':
      return { ...state, popoverOpen: false };
    case 'chosen': {
      const key = accessKey(event.candidate);
      return {
        ...state,
        invitees: state.invitees.some((entry) => accessKey(entry) === key) ? state.invitees : [...state.invitees, event.candidate],
        mutationError: null,
        query: '',
        searched: null,
        popoverOpen: false,
        view: state.view === 'main' ? 'invite' : state.view,
      };
    }
    case 'inviteeLevelSet':
      return { ...state, inviteeLevels: { ...state.inviteeLevels, [event.key]: event.level }, inviteeRoles: without(state.inviteeRoles, event.key) };
    case 'inviteeRoleSet':
      return { ...state, inviteeRoles: { ...state.inviteeRoles, [event.key]: event.roleId } };
    case 'inviteeRemoved':
      return { ...state, invitees: state.invitees.filter((entry) => accessKey(entry) !== event.key) };
    case 'viewShown':
      return { ...state, view: event.view, popoverOpen: false, mutationError: event.view === 'main' ? null : state.mutationError };
    case 'removalAsked':
      return { ...state, removal: event.key };
    case 'writeBegan':
      return { ...state, writeRunning: true, sending: event.sending, mutationError: null, failedWrite: null, notice: null };
    case 'writeEnded':
      return { ...state, writeRunning: false, sending: false };
    case 'writeFailed':
      return { ...state, mutationError: { kind: 'update' }, failedWrite: event.failed };
    case 'writeDone':
      return { ...state, notice: event.notice === 'visibility' ? state.notice : event.notice, removal: null };
    case 'invitationsRefused':
      return { ...state, invitees: state.invitees.filter((invitee) => !event.grantedKeys.has(accessKey(invitee))), mutationError: { kind: 'invite', names: event.names } };
    case 'refreshFailed':
      return { ...state, mutationError: { kind: 'refresh' } };
    case 'refreshRetried':
      return { ...state, mutationError: null };
    case 'visibilityPending':
      return { ...state, pendingVisibility: event.visibility };
    case 'settingsWritten':
      return { ...state, written: { basis: event.basis, settings: { ...state.written?.settings, ...event.changes } } };
    case 'openerSettings':
      return openerOvertook(state, event.settings) ? { ...state, written: null } : state;
    default: {
      const unknown: never = event;
      return unknown;
    }
  }
}

/** Whether the opener's settings changed since the dialog wrote the visibility, so they show again. */
export function openerOvertook(state: AccessDialogState, settings: VisibilitySettings): boolean {
  return state.written !== null && !sameSettings(state.written.basis, settings);
}

/** The visibility shown: the one being written, else the one written, else the opener's. */
export function shownVisibility(state: AccessDialogState, settings: VisibilitySettings): 'private' | 'organization' {
  return state.pendingVisibility ?? state.written?.settings.visibility ?? settings.visibility ?? 'private';
}
