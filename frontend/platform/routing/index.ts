// What the route table is made of: route rows and pages and views loaded on demand, the landing path, the
// legacy redirects, the not-found page, the way back to the projects, stand-in pages and the surface pool.
export { BackToProjectsLink, backToProjectsHref, type BackToProjectsLinkProps } from './BackToProjectsLink';
export { DEFAULT_LANDING_PATH } from './landing';
export { LegacyProjectRedirect, LegacyRedirect, type LegacyRedirectProps } from './LegacyRedirect';
export { NotFoundPage } from './NotFoundPage';
export { MainLandmark } from './MainLandmark';
export { RoutePlaceholder, SurfacePlaceholder, type RoutePlaceholderProps, type SurfacePlaceholderProps } from './RoutePlaceholder';
export { onDemand, type RouteAccess, type RouteRow } from './routeRows';
export { OnDemandBoundary, isOnDemandLoadFailure } from './OnDemandBoundary';
export { onDemandModule, whenIdle, type OnDemandModule } from './onDemandModule';
export { ROUTE_PATHS, routePath, type RouteName } from './routePaths';
export {
  PersistentSurface,
  SURFACE_TRANSFER_TIMEOUT_MS,
  SurfacePoolContext,
  SurfacePoolProvider,
  useSurfaceTransfer,
  type PersistentSurfaceProps,
  type SurfaceOwner,
  type SurfacePool,
  type SurfacePoolProviderProps,
} from './surfacePool';
