// The workspace pages: projects, and the snapshot page that renders one surface alone.
import { LegacyProjectRedirect, LegacyRedirect, ROUTE_PATHS, onDemand, type RouteRow } from '../platform/routing';

// One element for both of a project's addresses, so opening an automation (which moves to its own
// address) keeps the page mounted instead of drawing it anew.
const projectRoute = onDemand(() => import('./projectWorkspace/ProjectRoute'), (m) => m.ProjectRoute);

export const WORKSPACE_ROUTES: readonly RouteRow[] = [
  {
    path: ROUTE_PATHS.surfaceSnapshot,
    access: 'open',
    element: onDemand(() => import('./surfaces/SurfaceSnapshotPage'), (m) => m.SurfaceSnapshotPage),
  },
  { path: ROUTE_PATHS.legacyProjects, access: 'open', element: <LegacyRedirect to={ROUTE_PATHS.projects} /> },
  { path: ROUTE_PATHS.legacyProject, access: 'open', element: <LegacyProjectRedirect /> },
  { path: ROUTE_PATHS.projects, access: 'signed-in', element: onDemand(() => import('./projectsPage/ProjectsPage'), (m) => m.ProjectsPage) },
  { path: ROUTE_PATHS.project, access: 'signed-in', element: projectRoute },
  { path: ROUTE_PATHS.projectAutomation, access: 'signed-in', element: projectRoute },
];
