// The access vocabulary: the roles, rights and their texts that pages and error texts share.
export {
  type AccessLevel,
  isAccessLevel,
  isProjectPermission,
  levelIncludes,
  ORGANIZATION_ACCESS_LEVELS,
  type OrganizationAccessLevel,
  permissionLabel,
  PROJECT_PERMISSIONS,
  PROJECT_READ_PERMISSION,
  type ProjectPermission,
  rolePermissionsSummary,
} from './accessVocabulary';
