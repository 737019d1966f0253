// The organization's custom project roles: their records, the requests that list, save and delete
// them, and the rules of the role form (project.read is always in, permissions in table order).
import { PROJECT_PERMISSIONS, PROJECT_READ_PERMISSION, isProjectPermission, type ProjectPermission } from '../../platform/access';
import { apiRoute, requestApiJson } from '../../platform/api';
import { fieldsOf, isText, readList } from '../../platform/records';

export interface ProjectRole {
  id: string;
  name: string;
  permissions: string[];
  /** How many access grants use the role. */
  grantCount: number;
}

/** What the role form edits: a new role has no id. */
export interface ProjectRoleDraft {
  id?: string;
  name: string;
  permissions: ProjectPermission[];
}

export const PROJECT_ROLE_NAME_MAX = 80;

export const BLANK_PROJECT_ROLE: ProjectRoleDraft = { name: '', permissions: [PROJECT_READ_PERMISSION] };

export function readProjectRole(value: unknown): ProjectRole | null {
  const { id, name, permissions, grantCount } = fieldsOf(value);
  if (!isText(id) || !isText(name)) return null;
  return {
    id,
    name,
    permissions: readList(permissions, (key) => (isText(key) ? key : null)),
    grantCount: typeof grantCount === 'number' && Number.isFinite(grantCount) ? grantCount : 0,
  };
}

/**
 * A request to the roles endpoints: JSON in only when there is a body, a 204 answers nothing, and
 * any other failure raises `ApiRequestError` with the server's error body.
 */
export function fetchRolesJson<T>(segments: string[], parse: (value: unknown) => T, init: { method?: string; body?: unknown; signal?: AbortSignal } = {}): Promise<T> {
  return requestApiJson(apiRoute('organization-project-roles', ...segments), {
    method: init.method,
    ...(init.body === undefined ? {} : { json: init.body }),
    signal: init.signal,
    cache: 'no-store',
    parse,
  });
}

const ignoreAnswer = (): void => undefined;

export function listProjectRoles(signal?: AbortSignal): Promise<ProjectRole[]> {
  return fetchRolesJson([], (value) => readList(fieldsOf(value).items, readProjectRole), { signal });
}

/** PATCH for a role with an id, else POST; the name goes as typed. */
export function saveProjectRole(draft: ProjectRoleDraft): Promise<void> {
  const body = { name: draft.name, permissions: draft.permissions };
  return draft.id === undefined
    ? fetchRolesJson([], ignoreAnswer, { method: 'POST', body })
    : fetchRolesJson([draft.id], ignoreAnswer, { method: 'PATCH', body });
}

export function deleteProjectRole(roleId: string): Promise<void> {
  return fetchRolesJson([roleId], ignoreAnswer, { method: 'DELETE' });
}

/** The form's permissions after a box changed: the checked keys in table order, project.read always among them. */
export function togglePermission(permissions: readonly string[], permission: ProjectPermission, checked: boolean): ProjectPermission[] {
  const chosen = new Set<string>(permissions);
  if (checked) chosen.add(permission);
  else chosen.delete(permission);
  chosen.add(PROJECT_READ_PERMISSION);
  return PROJECT_PERMISSIONS.filter((key) => chosen.has(key));
}

/** The form's draft of a listed role: its known permissions in table order, project.read among them. */
export function draftOfRole(role: ProjectRole): ProjectRoleDraft {
  return { id: role.id, name: role.name, permissions: togglePermission(role.permissions.filter(isProjectPermission), PROJECT_READ_PERMISSION, true) };
}

