// The authentication client, its records and stores, and the organization look-ups and roles.
export {
  authBaseUrl,
  authClient,
  createQuarlentAuthClient,
  currentAuthSession,
  readAuthStore,
  refetchSession,
  resetAuthStoresForTesting,
  useActiveOrganization,
  useAuthSession,
  useListOrganizations,
  type AuthSession,
  type AuthStoreState,
  type Organization,
  type OrganizationInvitation,
  type OrganizationMember,
  type OrganizationMembership,
  type OrganizationSummary,
  type QuarlentAuthClient,
} from './authClient';
export { fetchMyOrganizations, fetchOrganizationForProject, useMyOrganizations } from './myOrganizations';
export {
  dispatchOrganizationChanged,
  readActiveOrganization,
  refetchActiveOrganization,
  refetchOrganizationList,
  setActiveOrganization,
} from './organizationChanged';
export {
  initialsOf,
  isAdministratorRole,
  organizationRoleMap,
  organizationSubtitle,
  primaryRole,
  roleLabel,
  type RoleLabels,
} from './organizationRoles';
export { useIsOrganizationAdmin } from './useIsOrganizationAdmin';
