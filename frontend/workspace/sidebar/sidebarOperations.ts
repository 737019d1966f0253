// The operations the sidebar's rows and dialogs run: renaming, deleting and moving sessions (one
// project change at a time across all rows), pinning them, unpinning automations and saving their
// details, with their toasts. They load with the rows; what they fill in (the dialogs' targets, the
// project change gate) is the frame's (sidebarRequests.ts).
import { useCallback, useMemo } from 'react';
import { useNavigate } from 'react-router';
import { changeChatProject, deleteChat, notifyChatsChanged, removeChatProject, renameChat, usePinnedChats } from '../../chat';
import type { AutomationDetails, AutomationSummary, PinnedAutomation } from '../../automations/contracts';
import { CHAT_PINS_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { fixedTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { toast } from '../../platform/ui';
import type { SidebarRequests } from './sidebarRequests';
import type { SessionRowOperations } from './sidebarRowMenus';

/** The error's own message, else the fallback. */
export function messageOr(failure: unknown, fallback: string): string {
  return failure instanceof Error && failure.message.trim() !== '' ? failure.message : fallback;
}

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

/** Unpins an automation from its row's menu, with a toast either way. */
export function unpinAutomation(requests: SidebarRequests, automation: PinnedAutomation): void {
  const t = fixedTexts('sidebar');
  requests.automations.unpin(automation).then(
    () => toast.success(t('automationToasts.unpinned')),
    (failure: unknown) => toast.error(t('automationToasts.notUnpinned'), messageOr(failure, t('automationToasts.tryAgain'))),
  );
}

/** Pins or unpins an automation from a project's tree, with a toast either way. */
export function toggleAutomationPin(requests: SidebarRequests, automation: AutomationSummary & { projectId: string }, pinned: boolean): void {
  const t = fixedTexts('sidebar');
  requests.automations.setPinned(automation, pinned).then(
    () => toast.success(t(pinned ? 'automationToasts.pinned' : 'automationToasts.unpinned')),
    (failure: unknown) => toast.error(t(pinned ? 'automationToasts.notPinned' : 'automationToasts.notUnpinned'), messageOr(failure, t('automationToasts.tryAgain'))),
  );
}

/** What the sidebar's dialogs run when the member confirms them. */
export function useSidebarDialogOperations(requests: SidebarRequests) {
  const navigate = useNavigate();
  const pins = usePinnedChats();
  const { openSessionId, detailsTarget, updateAutomationDetails } = requests;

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

  const saveAutomationDetails = useCallback(
    async (id: string, details: AutomationDetails) => {
      const t = fixedTexts('sidebar');
      if (detailsTarget?.id !== id) throw new Error(t('automationToasts.unavailable'));
      await updateAutomationDetails(detailsTarget.projectId, id, details);
      toast.success(t('automationToasts.detailsUpdated'));
    },
    [detailsTarget, updateAutomationDetails],
  );

  return { renameSession, deleteSession, saveAutomationDetails };
}
