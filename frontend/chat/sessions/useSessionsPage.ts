// The sessions page's workflow: the search with its pause, the project filter, the changes made on
// the page (titles, projects, deletions) that hide themselves until the list reloads with them,
// one project change at a time, and the selection with its bulk deletion.
import { useCallback, useEffect, useMemo, useReducer, useRef } from 'react';
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fixedTexts, useUiLanguage } from '../../platform/i18n';
import { toast } from '../../platform/ui';
import { deleteChat, deleteChats, notifyChatsChanged, renameChat } from './chatOperations';
import { changeChatProject, removeChatProject, type ProjectChangeGate } from './chatProjectChange';
import type { Chat } from './chatRecord';
import { useChatProjectChoices, type ChatProjectOption } from './chatWorkspaceHosts';
import { usePinnedChats } from './pinnedChats';
import { sessionsBody, shownSessions, visibleSessions, type ProjectOverride } from './sessionsView';
import { useSessionsList } from './useSessionsList';

export const SEARCH_PAUSE_MS = 500;
export const SESSIONS_MINIMUM_LOADING_MS = 500;

export interface SessionsPageState {
  projectFilter: string;
  searchText: string;
  appliedSearch: string;
  searching: boolean;
  renameTarget: Chat | null;
  deleteTarget: Chat | null;
  titles: ReadonlyMap<string, string>;
  projects: ReadonlyMap<string, ProjectOverride>;
  deleted: ReadonlySet<string>;
  changingId: string | null;
  selecting: boolean;
  selected: ReadonlySet<string>;
  bulkDeleting: boolean;
  bulkOpen: boolean;
}

export const INITIAL_SESSIONS_PAGE: SessionsPageState = {
  projectFilter: '',
  searchText: '',
  appliedSearch: '',
  searching: false,
  renameTarget: null,
  deleteTarget: null,
  titles: new Map(),
  projects: new Map(),
  deleted: new Set(),
  changingId: null,
  selecting: false,
  selected: new Set(),
  bulkDeleting: false,
  bulkOpen: false,
};

export type SessionsPageAction =
  | { type: 'typed'; text: string }
  | { type: 'searchApplied' }
  | { type: 'filtered'; projectId: string }
  | { type: 'renameTarget'; session: Chat | null }
  | { type: 'deleteTarget'; session: Chat | null }
  | { type: 'renamed'; id: string; title: string }
  | { type: 'moved'; id: string; project: ProjectOverride }
  | { type: 'deleted'; ids: readonly string[] }
  | { type: 'changing'; id: string | null }
  | { type: 'selectionStarted' }
  | { type: 'toggled'; id: string }
  | { type: 'allToggled'; ids: readonly string[] }
  | { type: 'selectionLeft' }
  | { type: 'bulkOpen'; open: boolean }
  | { type: 'bulkDeleting'; deleting: boolean };

export function sessionsPageReducer(state: SessionsPageState, action: SessionsPageAction): SessionsPageState {
  switch (action.type) {
    case 'typed':
      return action.text.trim() === ''
        ? { ...state, searchText: action.text, appliedSearch: '', searching: false }
        : { ...state, searchText: action.text, searching: true };
    case 'searchApplied':
      return { ...state, appliedSearch: state.searchText, searching: false };
    case 'filtered':
      return { ...state, projectFilter: action.projectId, selected: new Set() };
    case 'renameTarget':
      return { ...state, renameTarget: action.session };
    case 'deleteTarget':
      return { ...state, deleteTarget: action.session };
    case 'renamed':
      return { ...state, titles: new Map(state.titles).set(action.id, action.title) };
    case 'moved':
      return { ...state, projects: new Map(state.projects).set(action.id, action.project) };
    case 'deleted':
      return { ...state, deleted: new Set([...state.deleted, ...action.ids]) };
    case 'changing':
      return { ...state, changingId: action.id };
    case 'selectionStarted':
      return { ...state, searchText: '', appliedSearch: '', searching: false, selected: new Set(), selecting: true };
    case 'toggled': {
      if (state.bulkDeleting) return state;
      const selected = new Set(state.selected);
      if (!selected.delete(action.id)) selected.add(action.id);
      return { ...state, selected };
    }
    case 'allToggled': {
      if (state.bulkDeleting) return state;
      const everySelected = action.ids.length > 0 && action.ids.every((id) => state.selected.has(id));
      return { ...state, selected: everySelected ? new Set() : new Set(action.ids) };
    }
    case 'selectionLeft':
      return state.bulkDeleting ? state : { ...state, selecting: false, bulkOpen: false, selected: new Set() };
    case 'bulkOpen':
      return { ...state, bulkOpen: action.open };
    case 'bulkDeleting':
      return { ...state, bulkDeleting: action.deleting };
    default: {
      const unknown: never = action;
      return unknown;
    }
  }
}

export function useSessionsPage() {
  const list = useSessionsList({ minimumLoadingDurationMs: SESSIONS_MINIMUM_LOADING_MS });
  const pins = usePinnedChats();
  const projectChoices = useChatProjectChoices();
  const locale = useUiLanguage();
  const [state, dispatch] = useReducer(sessionsPageReducer, INITIAL_SESSIONS_PAGE);
  const changing = useRef(false);
  const bulkRunning = useRef(false);

  useEffect(() => {
    if (!state.searching) return;
    const timer = setTimeout(() => dispatch({ type: 'searchApplied' }), SEARCH_PAUSE_MS);
    return () => clearTimeout(timer);
  }, [state.searchText, state.searching]);

  const shown = useMemo(
    () => shownSessions(list.sessions, { titles: state.titles, projects: state.projects, deleted: state.deleted }),
    [list.sessions, state.titles, state.projects, state.deleted],
  );
  const visible = useMemo(
    () => (shown === null ? [] : visibleSessions(shown, state.projectFilter, state.appliedSearch, locale)),
    [shown, state.projectFilter, state.appliedSearch, locale],
  );
  const body = sessionsBody({
    error: list.error,
    shown,
    searching: state.searching,
    isLoading: list.isLoading,
    searchText: state.searchText,
    visibleCount: visible.length,
  });

  const gateFor = useCallback(
    (id: string): ProjectChangeGate => ({
      isChanging: () => changing.current,
      setChanging: (next) => {
        changing.current = next;
        dispatch({ type: 'changing', id: next ? id : null });
      },
    }),
    [],
  );

  const actions = useMemo(() => {
    const t = () => fixedTexts('sessions');
    return {
      type: (text: string) => dispatch({ type: 'typed', text }),
      filter: (projectId: string) => dispatch({ type: 'filtered', projectId }),
      askRename: (session: Chat | null) => dispatch({ type: 'renameTarget', session }),
      askDelete: (session: Chat | null) => dispatch({ type: 'deleteTarget', session }),
      rename: async (id: string, title: string) => {
        const renamed = await renameChat(id, title);
        dispatch({ type: 'renamed', id, title: renamed.title ?? title.trim() });
        notifyChatsChanged();
        toast.success(t()('toasts.renamed'));
      },
      remove: async (id: string) => {
        await deleteChat(id);
        dispatch({ type: 'deleted', ids: [id] });
        dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
        notifyChatsChanged();
        toast.success(t()('toasts.deleted'));
      },
      changeProject: (session: Chat, project: ChatProjectOption) =>
        void changeChatProject(gateFor(session.id), session.id, session.projectId ?? null, project, {
          announcePins: false,
          onMoved: () => dispatch({ type: 'moved', id: session.id, project: { projectId: project.id, projectName: project.name } }),
        }),
      removeFromProject: (session: Chat) =>
        void removeChatProject(gateFor(session.id), session.id, session.projectId ?? null, () =>
          dispatch({ type: 'moved', id: session.id, project: { projectId: null, projectName: null } }),
        ),
      togglePin: (session: Chat, pinned: boolean) => void pins.setPinned(session.id, !pinned),
      startSelection: () => dispatch({ type: 'selectionStarted' }),
      toggle: (id: string) => dispatch({ type: 'toggled', id }),
      toggleAll: (ids: readonly string[]) => dispatch({ type: 'allToggled', ids }),
      leaveSelection: () => {
        if (!bulkRunning.current) dispatch({ type: 'selectionLeft' });
      },
      openBulk: (open: boolean) => dispatch({ type: 'bulkOpen', open }),
    };
  }, [gateFor, pins]);

  const selected = state.selected;
  const bulkDelete = useCallback(async () => {
    const ids = [...selected];
    if (ids.length === 0 || bulkRunning.current) return;
    bulkRunning.current = true;
    dispatch({ type: 'bulkDeleting', deleting: true });
    try {
      const deletedIds = await deleteChats(ids);
      dispatch({ type: 'deleted', ids: deletedIds });
      dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
      notifyChatsChanged();
      bulkRunning.current = false;
      dispatch({ type: 'bulkDeleting', deleting: false });
      dispatch({ type: 'selectionLeft' });
      toast.success(fixedTexts('sessions')('toasts.deletedMany', { count: deletedIds.length }));
    } finally {
      bulkRunning.current = false;
      dispatch({ type: 'bulkDeleting', deleting: false });
    }
  }, [selected]);

  return { state, list, pins, projectChoices, shown, visible, body, actions, bulkDelete };
}
