// A project's workspace loads when a project's chat is first shown, so the start of the page (the
// new chat page) does not carry it, nor the project's App and automation surfaces.
import { Suspense, lazy } from 'react';
import { OnDemandBoundary } from '../../platform';
import type { ProjectChatWorkspaceProps } from './ProjectChatWorkspace';

const LoadedProjectChatWorkspace = lazy(async () => ({ default: (await import('./ProjectChatWorkspace')).ProjectChatWorkspace }));

export function ProjectChatWorkspaceOnDemand(props: ProjectChatWorkspaceProps) {
  return (
    <OnDemandBoundary>
      <Suspense fallback={null}>
        <LoadedProjectChatWorkspace {...props} />
      </Suspense>
    </OnDemandBoundary>
  );
}
