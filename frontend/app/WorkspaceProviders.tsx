import type { ReactNode } from 'react';
import { useLocation } from 'react-router';
import { AnnotationSessionProvider, ChatRunStatusProvider } from '../chat';
import { useAuthSession } from '../identity';
import { ProjectsProvider, SignedInLayout, WorkspaceLayoutProvider } from '../workspace';
import { annotationScopeFor, isInProject, signedInAreaKey, workspaceScopeFor } from './workspaceScope';

export interface WorkspaceProvidersProps {
  children: ReactNode;
}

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
            activeSurface={new URLSearchParams(search).get('surface')}
          >
            <SignedInLayout inProject={isInProject(pathname)}>{children}</SignedInLayout>
          </AnnotationSessionProvider>
        </ChatRunStatusProvider>
      </ProjectsProvider>
    </WorkspaceLayoutProvider>
  );
}
