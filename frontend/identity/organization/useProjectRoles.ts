// The project roles page's workflow: the list loaded on every visit of an administrator, the form (a
// new role or an edited one), one save or delete at a time, the delete confirmation, the open detail
// and the page's error (the `ApiErrorInfo` of the last failure).
import { useCallback, useRef, useState } from 'react';
import { type ProjectPermission } from '../../platform/access';
import { apiErrorInfoOf, type ApiErrorInfo } from '../../platform/api';
import { defineResource, NO_ARGUMENTS, useResource, type NoArguments } from '../../platform/cache';
import { toast } from '../../platform/ui';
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

/** The organization's project roles: read again on every visit, which shows them loading until the answer. */
const PROJECT_ROLES_RESOURCE = defineResource<NoArguments, ProjectRole[]>({
  key: () => 'organization:project-roles',
  load: (_arguments, signal) => listProjectRoles(signal),
  revalidate: true,
});

export interface ProjectRolesToasts {
  saved: string;
  deleted: string;
}

export function useProjectRoles(enabled: boolean, toasts: ProjectRolesToasts): ProjectRolesWorkflow {
  const [form, setForm] = useState<ProjectRoleDraft | null>(null);
  const [running, setRunning] = useState<RoleWork | null>(null);
  const [actionError, setActionError] = useState<ApiErrorInfo | null>(null);
  const [confirmingId, setConfirmingId] = useState<string | null>(null);
  const [detailId, setDetailId] = useState<string | null>(null);
  // A ref as well, so that a second press in the same event is refused before React renders.
  const runningRef = useRef<RoleWork | null>(null);

  // The list shown stays while it reloads; a failed load shows no roles and its error, until the
  // next save or delete starts.
  const list = useResource(PROJECT_ROLES_RESOURCE, enabled ? NO_ARGUMENTS : null, { startsUnknown: true });
  const loadError = list.state.status === 'error' ? list.state.error : list.state.status === 'ready' ? list.state.refreshError : null;
  const roles = list.state.status === 'loading' ? null : loadError !== null ? [] : list.state.status === 'ready' ? list.state.data : null;
  const [dismissedLoadError, setDismissedLoadError] = useState<ApiErrorInfo | null>(null);
  const error = actionError ?? (loadError !== dismissedLoadError ? loadError : null);
  const reload = () => void list.reload();

  const run = useCallback(async (work: RoleWork, action: () => Promise<void>): Promise<boolean> => {
    if (runningRef.current !== null) return false;
    runningRef.current = work;
    setRunning(work);
    setActionError(null);
    setDismissedLoadError(loadError);
    try {
      await action();
      return true;
    } catch (failure) {
      setActionError(apiErrorInfoOf(failure));
      return false;
    } finally {
      runningRef.current = null;
      setRunning(null);
    }
  }, [loadError]);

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
