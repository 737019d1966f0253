// Routes: the route table, pages loaded on demand, landings and the pages every area shares.
export { GlobalTruncationTooltip, Toaster } from './pageOverlaysOnDemand';
export { DEFAULT_LANDING_PATH } from './landing';
export { LegacyProjectRedirect, LegacyRedirect } from './LegacyRedirect';
export { notFoundPageElement } from './notFoundPageOnDemand';
export { onDemand, type RouteAccess, type RouteRow } from './routeRows';
export { OnDemandBoundary, isOnDemandLoadFailure } from './OnDemandBoundary';
export { holdIdleWork, holdIdleWorkUntilDrawn, onDemandModule, whenIdle } from './onDemandModule';
export { wakeUrgentlyAfter } from './urgentWake';
export { afterNextPaint } from './afterNextPaint';
export { PersistentSurface } from './surfacePool/PersistentSurface';
export { useSurfaceTransfer } from './surfacePool/surfacePoolContext';
export { ROUTE_PATHS, routePath } from './routePaths';
export { MainLandmark } from './MainLandmark';
export { CoverablePage, usePageShown, usePageShownNow, useWhenPageShown } from './CoverablePage';
export { RoutePlaceholder, SurfacePlaceholder } from './RoutePlaceholder';
export { SurfacePoolProvider } from './surfacePool/SurfacePoolProvider';
export { BackToProjectsLink } from './BackToProjectsLink';
export { BackToProjectsLinkOnDemand } from './backToProjectsLinkOnDemand';
