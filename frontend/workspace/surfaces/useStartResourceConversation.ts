// "Start Session" of the resource workspace: a new chat in the resource's project that opens with
// the trail's tabs beside it and takes over their live surfaces. One start runs at a time; a chat
// created after the user moved on is announced instead of shown.
import { useEffect, useRef, useState } from 'react';
import { useLocation, useNavigate } from 'react-router';
import { createChat, notifyChatsChanged } from '../../chat';
import { toast, useSurfaceTransfer, useTexts } from '../../platform';
import { upsertResourceTrailEntry, workspaceTabsFromResources, type ResourceTrailEntry } from './resourceTrail';
import { chatFromResourceHref } from './workspaceLinks';
import { resourceKindLabel, surfaceInstanceKey, type WorkspaceResource } from './workspaceLocation';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { contextualVisibleStorageKey, storeLayoutValue } from './workspaceLayoutStorage';
import { chatWorkspaceScope } from './workspaceScopes';
import { saveWorkspaceTabs } from './workspaceTabs';
import type { SurfaceKindRegistry } from './surfaceKinds';

export interface StartResourceConversation {
  creating: boolean;
  start: (resource: WorkspaceResource, trail: readonly ResourceTrailEntry[]) => void;
}

export function useStartResourceConversation(kinds: SurfaceKindRegistry): StartResourceConversation {
  const { t } = useTexts('panels');
  const location = useLocation();
  const navigate = useNavigate();
  const transfer = useSurfaceTransfer();
  const { setSidebarCollapsed } = useWorkspaceLayout();
  const [creating, setCreating] = useState(false);
  const running = useRef(false);
  const mounted = useRef(true);
  const currentHref = useRef('');
  const href = `${location.pathname}${location.search}${location.hash}`;
  useEffect(() => {
    currentHref.current = href;
  });
  useEffect(() => {
    mounted.current = true;
    return () => {
      mounted.current = false;
    };
  }, []);

  const start = (resource: WorkspaceResource, trail: readonly ResourceTrailEntry[]) => {
    if (running.current) return;
    const { projectId } = resource;
    if (projectId === null) {
      toast.error(t('resourceWorkspace.chooseProjectFirst'));
      return;
    }
    running.current = true;
    setCreating(true);
    const notedHref = href;
    const notedSearch = location.search;
    const entries = upsertResourceTrailEntry(trail, { resource, href: notedHref, label: resourceKindLabel(resource.kind, kinds) }, kinds);
    const tabs = workspaceTabsFromResources(entries, resource, kinds);
    void (async () => {
      try {
        const chat = await createChat({ projectId });
        const scope = chatWorkspaceScope(chat.id);
        saveWorkspaceTabs(scope, tabs);
        storeLayoutValue(contextualVisibleStorageKey(scope), true);
        notifyChatsChanged();
        if (!mounted.current) return;
        if (currentHref.current !== notedHref) {
          toast.success(t('resourceWorkspace.created'), t('resourceWorkspace.createdDescription'));
          return;
        }
        const destination = chatFromResourceHref(chat.id, resource, notedSearch, kinds);
        const keys = entries.map((entry) => surfaceInstanceKey(entry.resource.kind, entry.resource.id, entry.resource.projectId, kinds));
        transfer?.(keys, `/chats/${encodeURIComponent(chat.id)}`);
        setSidebarCollapsed(true);
        void navigate(destination, { state: { createdChat: chat, sessionPanelEntry: 'resource' } });
      } catch {
        if (mounted.current) toast.error(t('resourceWorkspace.startFailed'), t('resourceWorkspace.tryAgain'));
      } finally {
        running.current = false;
        if (mounted.current) setCreating(false);
      }
    })();
  };
  return { creating, start };
}
