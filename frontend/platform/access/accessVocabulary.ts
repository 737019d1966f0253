// The access vocabulary of projects: four cumulative access levels, thirteen permissions, the least
// level that includes each permission, and their display texts. The sharing dialog, the
// organization's role pages, the client-side checks and the error texts all use this one module.
// It lives in the platform because the error texts need it; the workspace offers it to the others.

export const ACCESS_LEVELS = ['view', 'operate', 'edit', 'admin'] as const;
export type AccessLevel = (typeof ACCESS_LEVELS)[number];

/** The levels an organization-visible project can give to every organization member. */
export const ORGANIZATION_ACCESS_LEVELS = ['view', 'operate', 'edit'] as const satisfies readonly AccessLevel[];
export type OrganizationAccessLevel = (typeof ORGANIZATION_ACCESS_LEVELS)[number];

export const DEFAULT_ACCESS_LEVEL: AccessLevel = 'view';

export const PROJECT_PERMISSIONS = [
  'project.read',
  'run.trigger',
  'file.upload',
  'quarantine.resolve',
  'reconciliation.manual',
  'automation.edit',
  'automation.publish',
  'paramtable.edit',
  'app.edit',
  'agent.edit',
  'document.edit',
  'access.manage',
  'project.manage',
] as const;
export type ProjectPermission = (typeof PROJECT_PERMISSIONS)[number];

export const PROJECT_READ_PERMISSION: ProjectPermission = 'project.read';

/** The least access level that includes each permission. */
export const PERMISSION_MIN_LEVEL: Readonly<Record<ProjectPermission, AccessLevel>> = {
  'project.read': 'view',
  'run.trigger': 'operate',
  'file.upload': 'operate',
  'quarantine.resolve': 'operate',
  'reconciliation.manual': 'operate',
  'automation.edit': 'edit',
  'automation.publish': 'edit',
  'paramtable.edit': 'edit',
  'app.edit': 'edit',
  'agent.edit': 'edit',
  'document.edit': 'edit',
  'access.manage': 'admin',
  'project.manage': 'admin',
};

/** The text key of each permission's label in the `members` namespace. */
export const PERMISSION_LABEL_KEYS = {
  'project.read': 'projectRoles.permissions.projectRead',
  'run.trigger': 'projectRoles.permissions.runTrigger',
  'file.upload': 'projectRoles.permissions.fileUpload',
  'quarantine.resolve': 'projectRoles.permissions.quarantineResolve',
  'reconciliation.manual': 'projectRoles.permissions.reconciliationManual',
  'automation.edit': 'projectRoles.permissions.automationEdit',
  'automation.publish': 'projectRoles.permissions.automationPublish',
  'paramtable.edit': 'projectRoles.permissions.paramtableEdit',
  'app.edit': 'projectRoles.permissions.appEdit',
  'agent.edit': 'projectRoles.permissions.agentEdit',
  'document.edit': 'projectRoles.permissions.documentEdit',
  'access.manage': 'projectRoles.permissions.accessManage',
  'project.manage': 'projectRoles.permissions.projectManage',
} as const satisfies Readonly<Record<ProjectPermission, string>>;

export type PermissionLabelKey = (typeof PERMISSION_LABEL_KEYS)[ProjectPermission];

/** Level labels inside error texts; English in every interface language. */
export const ACCESS_LEVEL_LABELS: Readonly<Record<AccessLevel, string>> = {
  view: 'View',
  operate: 'Operate',
  edit: 'Edit',
  admin: 'Admin',
};

/** A translate function of the `members` texts, for the permission labels. */
export type NamespaceTranslate = (key: PermissionLabelKey) => string;

export function isAccessLevel(value: unknown): value is AccessLevel {
  return typeof value === 'string' && (ACCESS_LEVELS as readonly string[]).includes(value);
}

/** The level's position in `ACCESS_LEVELS` (0 to 3), or -1 for any other value. */
export function accessLevelRank(level: unknown): number {
  return isAccessLevel(level) ? ACCESS_LEVELS.indexOf(level) : -1;
}

export function isProjectPermission(value: unknown): value is ProjectPermission {
  return typeof value === 'string' && Object.hasOwn(PERMISSION_MIN_LEVEL, value);
}

/** True when the level includes the permission; an unknown level or permission includes nothing. */
export function levelIncludes(level: unknown, permission: unknown): boolean {
  if (!isProjectPermission(permission)) return false;
  const rank = accessLevelRank(level);
  return rank >= 0 && rank >= accessLevelRank(PERMISSION_MIN_LEVEL[permission]);
}

/** The label of a known permission through a `members` translate function; any other key as it is. */
export function permissionLabel(translate: NamespaceTranslate, permission: string): string {
  return isProjectPermission(permission) ? translate(PERMISSION_LABEL_KEYS[permission]) : permission;
}

/**
 * The labels of a role's permissions in the given order, joined by ", ". "project.read" is part of
 * every role, so it is named only when it is the role's only permission.
 */
export function rolePermissionsSummary(translate: NamespaceTranslate, permissions: readonly string[]): string {
  const shown = permissions.length === 1 ? permissions : permissions.filter((key) => key !== PROJECT_READ_PERMISSION);
  return shown.map((key) => permissionLabel(translate, key)).join(', ');
}
