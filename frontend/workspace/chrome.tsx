// The switch between the routed page and the resource workspace: a location that names a resource
// (an automation, an App, a document, …) shows the resource workspace in the page's place. Each
// user, organization and group of opened resources gets a workspace of its own.
import { Outlet, useLocation } from 'react-router';
import { useAuthSession } from '../identity';
import { ResourceWorkspaceOnDemand } from './surfaces/resourceWorkspaceOnDemand';
import { resourceFromLocation, resourcePanelKey } from './surfaces/workspaceLocation';

/** The resource workspace for a location that names a resource (nothing while the session is unknown), else the page. */
export function ResourceWorkspaceSwitch() {
  const location = useLocation();
  const { data } = useAuthSession();
  const resource = resourceFromLocation(location);
  if (resource === null) return <Outlet />;
  if (!data) return null;
  const key = [data.user.id, data.session.activeOrganizationId ?? '', resourcePanelKey(resource, location.search)].join(':');
  return <ResourceWorkspaceOnDemand key={key} resource={resource} />;
}
