// The project roles page's workflow: the list loaded once for an administrator, the form (a new
// role or an edited one), one save or delete at a time, the delete confirmation, the open detail and
// the page's error (the `ApiErrorInfo` of the last failure).
import { useCallback, useEffect, useRef, useState } from 'react';
import { apiErrorInfoOf, toast, type ApiErrorInfo, type ProjectPermission } from '../../platform';
import {
  BLANK_PROJECT_ROLE,
  deleteProjectRole,
  draftOfRole,
  listProjectRoles,
  saveProjectRole,
  togglePermission,
  type ProjectRole,
  type ProjectRoleDraft,
} from './projectRoles';

/** What runs: a save, or the delete of the role with this id. */
export type RoleWork = { kind: 'save' } | { kind: 'delete'; roleId: string };

export interface ProjectRolesWorkflow {
  /** The listed roles; null while they load. */
  roles: ProjectRole[] | null;
  form: ProjectRoleDraft | null;
  running: RoleWork | null;
  error: ApiErrorInfo | null;
  confirmingId: string | null;
  detailId: string | null;
  openForm: (role: ProjectRole | null) => void;
  closeForm: () => void;
  setName: (name: string) => void;
  setPermission: (permission: ProjectPermission, checked: boolean) => void;
  save: () => Promise<void>;
  askDelete: (roleId: string | null) => void;
  confirmDelete: (roleId: string) => Promise<void>;
  toggleDetail: (roleId: string) => void;
  closeDetail: () => void;
}

export interface ProjectRolesToasts {
  saved: string;
  deleted: string;
}

export function useProjectRoles(enabled: boolean, toasts: ProjectRolesToasts): ProjectRolesWorkflow {
  const [roles, setRoles] = useState<ProjectRole[] | null>(null);
  const [form, setForm] = useState<ProjectRoleDraft | null>(null);
  const [running, setRunning] = useState<RoleWork | null>(null);
  const [error, setError] = useState<ApiErrorInfo | null>(null);
  const [confirmingId, setConfirmingId] = useState<string | null>(null);
  const [detailId, setDetailId] = useState<string | null>(null);
  // A ref as well, so that a second press in the same event is refused before React renders.
  const runningRef = useRef<RoleWork | null>(null);

  // Each reload is a new round; the list shown stays until the next one arrives.
  const [round, setRound] = useState(0);
  useEffect(() => {
    if (!enabled) return;
    const controller = new AbortController();
    listProjectRoles(controller.signal).then(
      (listed) => {
        if (!controller.signal.aborted) setRoles(listed);
      },
      (failure: unknown) => {
        if (controller.signal.aborted) return;
        setRoles([]);
        setError(apiErrorInfoOf(failure));
      },
    );
    return () => controller.abort();
  }, [enabled, round]);
  const reload = () => setRound((current) => current + 1);

  const run = useCallback(async (work: RoleWork, action: () => Promise<void>): Promise<boolean> => {
    if (runningRef.current !== null) return false;
    runningRef.current = work;
    setRunning(work);
    setError(null);
    try {
      await action();
      return true;
    } catch (failure) {
      setError(apiErrorInfoOf(failure));
      return false;
    } finally {
      runningRef.current = null;
      setRunning(null);
    }
  }, []);

  const save = async () => {
    const draft = form;
    if (draft === null) return;
    const saved = await run({ kind: 'save' }, () => saveProjectRole(draft));
    if (!saved) return;
    toast.success(toasts.saved);
    setForm(null);
    reload();
  };

  const confirmDelete = async (roleId: string) => {
    const deleted = await run({ kind: 'delete', roleId }, () => deleteProjectRole(roleId));
    setConfirmingId(null);
    if (!deleted) return;
    toast.success(toasts.deleted);
    setDetailId((current) => (current === roleId ? null : current));
    reload();
  };

  return {
    roles,
    form,
    running,
    error,
    confirmingId,
    detailId,
    openForm: (role) => setForm(role === null ? BLANK_PROJECT_ROLE : draftOfRole(role)),
    closeForm: () => setForm(null),
    setName: (name) => setForm((current) => (current === null ? current : { ...current, name })),
    setPermission: (permission, checked) =>
      setForm((current) => (current === null ? current : { ...current, permissions: togglePermission(current.permissions, permission, checked) })),
    save,
    askDelete: setConfirmingId,
    confirmDelete,
    toggleDetail: (roleId) => setDetailId((current) => (current === roleId ? null : roleId)),
    closeDetail: () => setDetailId(null),
  };
}
