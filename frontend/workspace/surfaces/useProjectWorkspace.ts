// The project workspace's state in a component: the reducer started from the stored tabs and the
// location, one effect that carries out the location write the reducer asks for and one that
// follows the location. `persistProjectWorkspace` (projectWorkspaceStorage.ts) stores the tabs.
import { useEffect, useReducer, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import type { ParameterTableListItem } from '../../apps';
import type { AutomationInventory } from './useProjectAutomations';
import type { Inventory } from './useProjectSurfaceInventory';
import { projectWorkspaceReducer, startWorkspace, type ProjectWorkspaceAction, type ProjectWorkspaceState } from './projectWorkspaceState';
import { isWorkspaceSurfaceId } from './surfaceRefs';
import { cleanWorkspaceParams, projectSurfaceHref } from './workspaceLinks';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { chatWorkspaceScope } from './workspaceScopes';
import { readWorkspaceTabs } from './workspaceTabs';

/** How long the fallback alert shows. */
export const FALLBACK_ALERT_MS = 3000;

export interface ProjectWorkspaceInput {
  workspaceScope: string;
  projectId: string;
  chatId: string | null;
  appId?: string | undefined;
  appName?: string | undefined;
  automationInventory: AutomationInventory;
  tableInventory: Inventory<ParameterTableListItem>;
}

export interface ProjectWorkspaceModel {
  state: ProjectWorkspaceState;
  dispatch: (action: ProjectWorkspaceAction) => void;
  isFallbackAlertShown: boolean;
}

export function useProjectWorkspace(input: ProjectWorkspaceInput): ProjectWorkspaceModel {
  const { workspaceScope, projectId, chatId, automationInventory } = input;
  const location = useLocation();
  const navigate = useNavigate();
  const layout = useWorkspaceLayout();
  const [state, dispatch] = useReducer(projectWorkspaceReducer, undefined, () => {
    const query = new URLSearchParams(location.search);
    return startWorkspace({
      hasChat: chatId !== null,
      chatId,
      requested: query.get('surface'),
      isCodeWorkspace: query.get('workspace') === 'code',
      stored: readWorkspaceTabs(workspaceScope),
      chatStored: chatId === null ? null : readWorkspaceTabs(chatWorkspaceScope(chatId)),
      appId: input.appId,
      appName: input.appName,
    });
  });

  // The one writer of the location.
  const search = useRef(location.search);
  useEffect(() => {
    search.current = location.search;
  });
  const { write } = state;
  useEffect(() => {
    if (write === null) return;
    const replace = write.mode === 'replace';
    const current = new URLSearchParams(search.current);
    if (chatId === null) {
      const query = cleanWorkspaceParams(current, isWorkspaceSurfaceId(current.get('surface')));
      // Without a surface the project's address shows its overview; the picker needs the code workspace.
      if (write.surface === null) query.set('workspace', 'code');
      void navigate(projectSurfaceHref(projectId, write.surface, query), { replace });
      return;
    }
    const query = cleanWorkspaceParams(current, false);
    if (write.surface !== null) query.set('surface', write.surface);
    void navigate({ search: query.toString() }, { replace });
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

  const { status, automations } = automationInventory;
  useEffect(() => {
    if (status !== 'ready' || automations === null) return;
    dispatch({ type: 'automationsReady', inventory: automations.map((automation) => automation.id), requestedSurface: surface });
    // Only a new list is followed; the requested surface is read as it stands then.
    // eslint-disable-next-line react-hooks/exhaustive-deps
  }, [status, automations]);

  const { status: tableStatus, items: tables } = input.tableInventory;
  useEffect(() => {
    if (tableStatus === 'ready' && tables !== null) dispatch({ type: 'tablesReady', tableIds: tables.map((table) => table.id) });
  }, [tableStatus, tables]);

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
