// Client routes: the route table, the signed-in area, the surface pool and the legacy redirects.
export { AppRoutes } from './AppRoutes';
export { DEFAULT_LANDING_PATH } from './landing';
export { LegacyProjectRedirect, LegacyRedirect, type LegacyRedirectProps } from './LegacyRedirect';
export { NotFoundPage } from './NotFoundPage';
export { ORGANIZATION_CHANGED_EVENT, ProjectOrganizationFollower } from './ProjectOrganizationFollower';
export { RoutePlaceholder, type RoutePlaceholderProps } from './RoutePlaceholder';
export { SignedInArea } from './SignedInArea';
export { WorkspaceProviders, type WorkspaceProvidersProps } from './WorkspaceProviders';
export * from './surfacePool';
