import type { ReactNode } from 'react';
import { useLocation } from 'react-router';
import { AnnotationSessionProvider, ChatRunStatusProvider } from '../chat';
import { useAuthSession } from '../identity';
import { ProjectsProvider, SidebarLayout, WorkspaceLayoutProvider } from '../workspace';
import { annotationScopeFor, isInProject, signedInAreaKey, workspaceScopeFor } from './workspaceScope';

export interface WorkspaceProvidersProps {
  children: ReactNode;
}

/**
 * The signed-in layout: the workspace scope of the address, and from the outside in the layout
 * state, the project list, the run statuses, the annotation session and the sidebar frame.
 */
export function WorkspaceProviders({ children }: WorkspaceProvidersProps) {
  const { pathname, search } = useLocation();
  const { data } = useAuthSession();
  const workspaceScope = workspaceScopeFor(pathname);
  const storageOwner = data ? signedInAreaKey(data.user.id, data.session.activeOrganizationId) : undefined;
  return (
    <WorkspaceLayoutProvider workspaceScope={workspaceScope}>
      <ProjectsProvider>
        <ChatRunStatusProvider>
          <AnnotationSessionProvider
            scope={annotationScopeFor(workspaceScope, search)}
            storageOwner={storageOwner}
            activeSurfaceToken={new URLSearchParams(search).get('surface')}
          >
            <SidebarLayout inProject={isInProject(pathname)}>{children}</SidebarLayout>
          </AnnotationSessionProvider>
        </ChatRunStatusProvider>
      </ProjectsProvider>
    </WorkspaceLayoutProvider>
  );
}

/** The signed-in layout goes by both names: it provides the workspace and draws the frame. */
export { WorkspaceProviders as SignedInLayout, type WorkspaceProvidersProps as SignedInLayoutProps };
