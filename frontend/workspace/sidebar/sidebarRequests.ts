// What the sidebar's rows have asked for and the frame shows: the session to rename or delete, the
// item a pin source's dialog is open on, and whether a project change runs (one at a time across all
// rows). The operations that fill and act on it load with the rows (sidebarOperations.ts).
import { useLayoutEffect, useMemo, useRef, useState } from 'react';
import type { ChatProjectOption } from '../../chat';
import type { Chat } from '../../chat/contracts';
import type { PinDialogTarget } from './pinSources';

export interface ProjectChangeGate {
  isChanging: () => boolean;
  setChanging: (next: boolean) => void;
}

export interface SidebarRequestsInput {
  /** The open session's id, if any. */
  openSessionId: string | null;
  projects: readonly ChatProjectOption[] | null;
  projectsError: boolean;
}

export interface SidebarRequests extends Omit<SidebarRequestsInput, 'openSessionId'> {
  /** The open session's id as it is now, for an operation that ends later. */
  openSessionId: () => string | null;
  renameTarget: Chat | null;
  setRenameTarget: (session: Chat | null) => void;
  deleteTarget: Chat | null;
  setDeleteTarget: (session: Chat | null) => void;
  /** The item whose kind's dialog is open. */
  dialogTarget: PinDialogTarget | null;
  setDialogTarget: (target: PinDialogTarget | null) => void;
  isChangingProject: boolean;
  gate: ProjectChangeGate;
}

export function useSidebarRequests({ openSessionId, projects, projectsError }: SidebarRequestsInput): SidebarRequests {
  const [renameTarget, setRenameTarget] = useState<Chat | null>(null);
  const [deleteTarget, setDeleteTarget] = useState<Chat | null>(null);
  const [dialogTarget, setDialogTarget] = useState<PinDialogTarget | null>(null);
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
      renameTarget,
      setRenameTarget,
      deleteTarget,
      setDeleteTarget,
      dialogTarget,
      setDialogTarget,
      isChangingProject,
      gate,
    }),
    [projects, projectsError, renameTarget, deleteTarget, dialogTarget, isChangingProject, gate],
  );
}
