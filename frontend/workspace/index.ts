// Workspace shell and projects: the signed-in layout, sidebar, panel surfaces and projects.
// What this subsystem offers the others is exported from here.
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
  type ProjectPermission,
} from './projects/accessVocabulary';
