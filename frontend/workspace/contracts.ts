// The workspace's types, constants and pure helpers for the other subsystems. The access
// vocabulary of projects is built in the platform (the error texts need it) and offered here too.
export {
  ACCESS_LEVELS,
  ACCESS_LEVEL_LABELS,
  DEFAULT_ACCESS_LEVEL,
  ORGANIZATION_ACCESS_LEVELS,
  PERMISSION_LABEL_KEYS,
  PERMISSION_MIN_LEVEL,
  PROJECT_PERMISSIONS,
  PROJECT_READ_PERMISSION,
  accessLevelRank,
  isAccessLevel,
  isProjectPermission,
  levelIncludes,
  permissionLabel,
  rolePermissionsSummary,
  type AccessLevel,
  type NamespaceTranslate,
  type OrganizationAccessLevel,
  type PermissionLabelKey,
  type ProjectPermission,
} from '../platform';
