// The page of "/projects/:id" and "/projects/:id/automations/:automationId": after its redirects,
// the project workspace when the query asks for the code workspace or names a surface, else the
// project's overview.
import { Navigate, useLocation, useParams } from 'react-router';
import { ProjectChatWorkspace } from './ProjectChatWorkspace';
import { isKnownSurface } from '../surfaces/projectWorkspaceState';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import { useChatActiveApp } from '../surfaces/useChatActiveApp';
import { projectScopeKey } from '../surfaces/workspaceScopes';
import { ProjectHubPage } from '../projectHub/ProjectHubPage';
import { projectRouteRedirect } from '../projects/projectRouteRedirect';

export interface ProjectWorkspacePageProps {
  projectId: string;
}

/** The project's workspace without a chat, with the App open in the project's scope. */
export function ProjectWorkspacePage({ projectId }: ProjectWorkspacePageProps) {
  const { surface, appName } = useChatActiveApp(projectScopeKey(projectId));
  return <ProjectChatWorkspace projectId={projectId} activeSurface={surface} activeSurfaceLabel={appName} />;
}

export function ProjectRoute() {
  const { id = '', automationId } = useParams();
  const location = useLocation();
  const kinds = useSurfaceKinds();
  const redirect = projectRouteRedirect(location, automationId);
  if (redirect !== null) return <Navigate replace to={redirect} />;
  const query = new URLSearchParams(location.search);
  if (query.get('workspace') === 'code' || isKnownSurface(kinds, query.get('surface'))) {
    return <ProjectWorkspacePage key={id} projectId={id} />;
  }
  return <ProjectHubPage />;
}
