// The project workspace's state in a component: the reducer started from the stored tabs and the
// location, one effect that carries out the location write the reducer asks for and one that
// follows the location, and one that tells the reducer each change of the kinds' inventories.
// `persistProjectWorkspace` (projectWorkspaceStorage.ts) stores the tabs.
import { useEffect, useReducer, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { isKnownSurface, projectWorkspaceReducer, startWorkspace, type ProjectWorkspaceAction, type ProjectWorkspaceState } from './projectWorkspaceState';
import type { SurfaceKindRegistry } from './surfaceKinds';
import type { SurfaceRef } from './surfaceRefs';
import type { SurfaceInventories, SurfaceInventoryView } from './useSurfaceInventories';
import { cleanWorkspaceParams, projectSurfaceHref } from './workspaceLinks';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { chatWorkspaceScope } from './workspaceScopes';
import { readWorkspaceTabs } from './workspaceTabs';

/** How long the fallback alert shows. */
export const FALLBACK_ALERT_MS = 3000;

export interface ProjectWorkspaceInput {
  kinds: SurfaceKindRegistry;
  workspaceScope: string;
  projectId: string;
  chatId: string | null;
  /** The surface the scope has open as its active one (its App), with its name. */
  activeSurface?: SurfaceRef | undefined;
  activeSurfaceLabel?: string | undefined;
  inventories: SurfaceInventories;
}

export interface ProjectWorkspaceModel {
  state: ProjectWorkspaceState;
  dispatch: (action: ProjectWorkspaceAction) => void;
  isFallbackAlertShown: boolean;
}

export function useProjectWorkspace(input: ProjectWorkspaceInput): ProjectWorkspaceModel {
  const { kinds, workspaceScope, projectId, chatId, inventories } = input;
  const location = useLocation();
  const navigate = useNavigate();
  const layout = useWorkspaceLayout();
  const [state, dispatch] = useReducer(projectWorkspaceReducer, undefined, () => {
    const query = new URLSearchParams(location.search);
    return startWorkspace({
      kinds,
      hasChat: chatId !== null,
      chatId,
      requested: query.get('surface'),
      isCodeWorkspace: query.get('workspace') === 'code',
      stored: readWorkspaceTabs(workspaceScope),
      chatStored: chatId === null ? null : readWorkspaceTabs(chatWorkspaceScope(chatId)),
      given: input.activeSurface === undefined ? undefined : { surface: input.activeSurface, label: input.activeSurfaceLabel },
      hasThread: query.has('thread'),
    });
  });

  // The one writer of the location. A correction replaces the entry as it is: its navigation state
  // (a chat just created, its project's name) and its fragment stay.
  const current = useRef(location);
  useEffect(() => {
    current.current = location;
  });
  const { write } = state;
  useEffect(() => {
    if (write === null) return;
    const { search, hash } = current.current;
    const entryState: unknown = current.current.state;
    const options = write.mode === 'replace' ? { replace: true, state: entryState } : {};
    const kept = write.mode === 'replace' ? hash : '';
    const params = new URLSearchParams(search);
    if (chatId === null) {
      const query = cleanWorkspaceParams(params, isKnownSurface(kinds, params.get('surface')));
      // Without a surface the project's address shows its overview; the picker needs the code workspace.
      if (write.surface === null) query.set('workspace', 'code');
      void navigate(`${projectSurfaceHref(projectId, write.surface, query, kinds)}${kept}`, options);
      return;
    }
    const query = cleanWorkspaceParams(params, false);
    if (write.surface !== null) query.set('surface', write.surface);
    void navigate({ search: query.toString(), hash: kept }, options);
    // Each write is carried out once, by its sequence number.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [write?.sequence]);

  const query = new URLSearchParams(location.search);
  const surface = query.get('surface');
  const hasThread = query.has('thread');
  // The start already read the first location.
  const hasFollowed = useRef(false);
  useEffect(() => {
    if (!hasFollowed.current) {
      hasFollowed.current = true;
      return;
    }
    dispatch({ type: 'location', surface, hasThread });
  }, [surface, hasThread]);

  // Each kind's inventory, as it becomes ready (its identifiers) or not (null). Only a changed list
  // is told; the requested surface is read as it stands then.
  const toldInventories = useRef(new Map<string, SurfaceInventoryView>());
  const { byKind } = inventories;
  useEffect(() => {
    for (const [kind, inventory] of byKind) {
      const told = toldInventories.current.get(kind);
      if (told?.status === inventory.status && told.items === inventory.items) continue;
      toldInventories.current.set(kind, inventory);
      const ids = inventory.status === 'ready' ? inventory.entries.map((entry) => entry.id) : null;
      dispatch({ type: 'inventory', kind, ids, requestedSurface: surface });
    }
    // Only a changed inventory is followed.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [byKind]);

  const { setContextualVisible } = layout;
  useEffect(() => {
    if (state.showPanel > 0) setContextualVisible(true);
  }, [state.showPanel, setContextualVisible]);

  // The alert of each fallback shows until its time is up.
  const [expiredAlert, setExpiredAlert] = useState(0);
  const { fallbackAlert } = state;
  useEffect(() => {
    if (fallbackAlert === 0) return undefined;
    const timer = setTimeout(() => setExpiredAlert(fallbackAlert), FALLBACK_ALERT_MS);
    return () => clearTimeout(timer);
  }, [fallbackAlert]);

  return { state, dispatch, isFallbackAlertShown: fallbackAlert > 0 && expiredAlert !== fallbackAlert };
}
