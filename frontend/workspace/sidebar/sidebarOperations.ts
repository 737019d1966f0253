// The operations every sidebar row asks for, held by the frame: renaming, deleting and moving
// sessions (one project change at a time across all rows), pinning them, unpinning automations and
// editing their details, with the dialogs' targets and the toasts.
import { useCallback, useLayoutEffect, useMemo, useRef, useState } from 'react';
import { useNavigate } from 'react-router';
import { changeChatProject, deleteChat, notifyChatsChanged, removeChatProject, renameChat, usePinnedChats, type ChatProjectOption } from '../../chat';
import type { PinnedAutomation, PinnedAutomations, AutomationDetails } from '../../automations/contracts';
import type { Chat } from '../../chat/contracts';
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent, fixedTexts, ROUTE_PATHS, toast } from '../../platform';
import type { SessionRowOperations } from './sidebarRowMenus';

export interface AutomationDetailsTarget {
  id: string;
  projectId: string;
  name: string;
  description: string;
}

/** The error's own message, else the fallback. */
export function messageOr(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}

export interface SidebarOperationsInput {
  /** The open session's id, if any. */
  openSessionId: string | null;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  automations: PinnedAutomations;
  updateAutomationDetails: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown>;
}

export function useSidebarOperations({ openSessionId, projects, projectsError, automations, updateAutomationDetails }: SidebarOperationsInput) {
  const navigate = useNavigate();
  const pins = usePinnedChats();
  const [renameTarget, setRenameTarget] = useState<Chat | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<Chat | null>(null);
  const [detailsTarget, setDetailsTarget] = useState<AutomationDetailsTarget | null>(null);
  const [isChangingProject, setChangingProject] = useState(false);
  const changing = useRef(false);
  const openSession = useRef(openSessionId);
  useLayoutEffect(() => {
    openSession.current = openSessionId;
  });

  const gate = useMemo(
    () => ({
      isChanging: () => changing.current,
      setChanging: (next: boolean) => {
        changing.current = next;
        setChangingProject(next);
      },
    }),
    [],
  );

  const sessionOperations = useMemo<SessionRowOperations>(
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
    [pins, projects, projectsError, isChangingProject, gate],
  );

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
      if (openSession.current === id) void navigate(ROUTE_PATHS.sessions, { replace: true });
    },
    [navigate],
  );

  const unpinAutomation = useCallback(
    (automation: PinnedAutomation) => {
      const t = fixedTexts('sidebar');
      automations.unpin(automation).then(
        () => toast.success(t('automationToasts.unpinned')),
        (failure: unknown) => toast.error(t('automationToasts.notUnpinned'), messageOr(failure, t('automationToasts.tryAgain'))),
      );
    },
    [automations],
  );

  const saveAutomationDetails = useCallback(
    async (id: string, details: AutomationDetails) => {
      const t = fixedTexts('sidebar');
      if (detailsTarget?.id !== id) throw new Error(t('automationToasts.unavailable'));
      await updateAutomationDetails(detailsTarget.projectId, id, details);
      toast.success(t('automationToasts.detailsUpdated'));
    },
    [detailsTarget, updateAutomationDetails],
  );

  return {
    sessionOperations,
    renameTarget,
    closeRename: () => setRenameTarget(null),
    renameSession,
    deleteTarget,
    closeDelete: () => setDeleteTarget(null),
    deleteSession,
    detailsTarget,
    editAutomationDetails: setDetailsTarget,
    closeDetails: () => setDetailsTarget(null),
    saveAutomationDetails,
    unpinAutomation,
  };
}
