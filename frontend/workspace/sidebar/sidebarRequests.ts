// What the sidebar's rows have asked for and the frame shows: the session to rename or delete, the
// automation whose details are edited, and whether a project change runs (one at a time across all
// rows). The operations that fill and act on it load with the rows (sidebarOperations.ts).
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { AutomationDetails, PinnedAutomations } from '../../automations/contracts';
import type { ChatProjectOption } from '../../chat';
import type { Chat } from '../../chat/contracts';

export interface AutomationDetailsTarget {
  id: string;
  projectId: string;
  name: string;
  description: string;
}

export interface ProjectChangeGate {
  isChanging: () => boolean;
  setChanging: (next: boolean) => void;
}

export interface SidebarRequestsInput {
  /** The open session's id, if any. */
  openSessionId: string | null;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
  automations: PinnedAutomations;
  updateAutomationDetails: (projectId: string, automationId: string, details: AutomationDetails) => Promise<unknown>;
}

export interface SidebarRequests extends Omit<SidebarRequestsInput, 'openSessionId'> {
  /** The open session's id as it is now, for an operation that ends later. */
  openSessionId: () => string | null;
  renameTarget: Chat | null;
  setRenameTarget: (session: Chat | null) => void;
  deleteTarget: Chat | null;
  setDeleteTarget: (session: Chat | null) => void;
  detailsTarget: AutomationDetailsTarget | null;
  setDetailsTarget: (automation: AutomationDetailsTarget | null) => void;
  isChangingProject: boolean;
  gate: ProjectChangeGate;
}

export function useSidebarRequests({ openSessionId, projects, projectsError, automations, updateAutomationDetails }: SidebarRequestsInput): SidebarRequests {
  const [renameTarget, setRenameTarget] = useState<Chat | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<Chat | null>(null);
  const [detailsTarget, setDetailsTarget] = useState<AutomationDetailsTarget | null>(null);
  const [isChangingProject, setChangingProject] = useState(false);
  const changing = useRef(false);
  const openSession = useRef(openSessionId);
  useLayoutEffect(() => {
    openSession.current = openSessionId;
  });
  const gate = useMemo<ProjectChangeGate>(
    () => ({
      isChanging: () => changing.current,
      setChanging: (next) => {
        changing.current = next;
        setChangingProject(next);
      },
    }),
    [],
  );
  return useMemo(
    () => ({
      openSessionId: () => openSession.current,
      projects,
      projectsError,
      automations,
      updateAutomationDetails,
      renameTarget,
      setRenameTarget,
      deleteTarget,
      setDeleteTarget,
      detailsTarget,
      setDetailsTarget,
      isChangingProject,
      gate,
    }),
    [projects, projectsError, automations, updateAutomationDetails, renameTarget, deleteTarget, detailsTarget, isChangingProject, gate],
  );
}
