// The switch between the routed page and the resource workspace: a location that names a resource
// (a surface whose kind has a full-width route) shows the resource workspace in the page's place.
// Each user, organization and group of opened resources gets a workspace of its own.
import { Outlet, useLocation, type Location } from 'react-router';
import { useAuthSession } from '../identity';
import { ResourceWorkspaceOnDemand } from './surfaces/resourceWorkspaceOnDemand';
import { useLoadedSurfaceKinds } from './surfaces/SurfaceKindsProvider';
import { resourceFromLocation, resourcePanelKey } from './surfaces/workspaceLocation';

// What may name a resource before the kinds are read: a location outside the chats with
// "?surface=", or a path of two or more parts (a kind's own path, or one below a project). Other
// locations never read the kinds. Until the kinds are in (they load at idle), a location that may
// name a resource shows nothing, unless it is a plain page's ("/projects/<id>"), which shows.
const CHATS = /^\/chats?\//i;
const TWO_PARTS = /^\/[^/]+\/[^/]+/;

function mayNameResource({ pathname, search }: Location): boolean {
  return !CHATS.test(pathname) && (TWO_PARTS.test(pathname) || new URLSearchParams(search).has('surface'));
}

const PLAIN_PAGE = /^\/[^/]+\/[^/]+\/?$/;

/** The resource workspace for a location that names a resource (nothing while the session is unknown), else the page. */
export function ResourceWorkspaceSwitch() {
  const location = useLocation();
  const { data } = useAuthSession();
  const mayName = mayNameResource(location);
  const kinds = useLoadedSurfaceKinds(mayName);
  if (mayName && kinds === null) return PLAIN_PAGE.test(location.pathname) && !new URLSearchParams(location.search).has('surface') ? <Outlet /> : null;
  const resource = kinds === null ? null : resourceFromLocation(location, kinds);
  if (resource === null || kinds === null) return <Outlet />;
  if (!data) return null;
  const key = [data.user.id, data.session.activeOrganizationId ?? '', resourcePanelKey(resource, location.search, kinds)].join(':');
  return <ResourceWorkspaceOnDemand key={key} resource={resource} />;
}
