// The operations the sidebar's rows and dialogs run: renaming, deleting and moving sessions (one
// project change at a time across all rows) and pinning them, with their toasts. They load with the
// rows; what they fill in (the dialogs' targets, the project change gate) is the frame's
// (sidebarRequests.ts).
import { useCallback, useMemo } from 'react';
import { useNavigate } from 'react-router';
import { changeChatProject, deleteChat, notifyChatsChanged, removeChatProject, renameChat, usePinnedChats } from '../../chat';
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { toast } from '../../platform/ui';
import type { SidebarRequests } from './sidebarRequests';
import type { SessionRowOperations } from './sidebarRowMenus';

/** What a session row's menu runs. */
export function useSessionRowOperations(requests: SidebarRequests): SessionRowOperations {
  const pins = usePinnedChats();
  const { projects, projectsError, isChangingProject, gate, setRenameTarget, setDeleteTarget } = requests;
  return useMemo<SessionRowOperations>(
    () => ({
      pinning: pins.pinning,
      togglePin: (session, pinned) => void pins.setPinned(session.id, pinned),
      rename: setRenameTarget,
      remove: setDeleteTarget,
      projects,
      projectsError,
      isChangingProject,
      changeProject: (session, project) => void changeChatProject(gate, session.id, session.projectId ?? null, project),
      removeFromProject: (session) => void removeChatProject(gate, session.id, session.projectId ?? null, () => undefined),
    }),
    [pins, projects, projectsError, isChangingProject, gate, setRenameTarget, setDeleteTarget],
  );
}

/** What the sidebar's dialogs run when the member confirms them. */
export function useSidebarDialogOperations(requests: SidebarRequests) {
  const navigate = useNavigate();
  const pins = usePinnedChats();
  const { openSessionId } = requests;

  const renameSession = useCallback(
    async (id: string, title: string) => {
      await renameChat(id, title);
      notifyChatsChanged();
      void pins.refresh();
      toast.success(fixedTexts('sessions')('toasts.renamed'));
    },
    [pins],
  );

  const deleteSession = useCallback(
    async (id: string) => {
      await deleteChat(id);
      dispatchWindowEvent(CHAT_PINS_CHANGED_EVENT);
      notifyChatsChanged();
      toast.success(fixedTexts('sessions')('toasts.deleted'));
      // The deleted session leaves no history entry behind.
      if (openSessionId() === id) void navigate(ROUTE_PATHS.sessions, { replace: true });
    },
    [navigate, openSessionId],
  );

  return { renameSession, deleteSession };
}
