// A project's workspace, with the project's chat when the route has one: the project's name and
// rights from its summary (shown from what is known while it loads), the inventories of the surface
// kinds kept in step with the project's invalidation stream, the kinds' providers, and the
// workspace of the scope. Only when the summary fails and nothing is known of the project does an
// alert take the workspace's place.
import { ProjectThreadsContext, useProjectThreads } from '../../chat';
import { useApiErrorText } from '../../platform/api';
import { BackToProjectsLink } from '../../platform/routing';
import { Alert, AlertDescription } from '../../platform/ui';
import { useProjects } from '../projects/ProjectsContext';
import { useProjectWorkspaceTexts } from '../surfaces/projectWorkspaceTexts';
import { ProjectWorkspace } from './ProjectWorkspace';
import { SurfaceKindProviders, useSurfaceKindHost } from '../surfaces/surfaceKindHost';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import type { SurfaceRef } from '../surfaces/surfaceRefs';
import { useProjectInvalidation } from '../surfaces/useProjectInvalidation';
import { useProjectSummary, type KnownProject } from './useProjectSummary';
import { useSurfaceInventories } from '../surfaces/useSurfaceInventories';
import { chatWorkspaceScope, projectScopeKey } from '../surfaces/workspaceScopes';

export interface ProjectChatWorkspaceProps {
  projectId: string;
  /** The project as the new-chat page named it, while the project list may not have it yet. */
  initialProject?: KnownProject | undefined;
  /** The surface the scope has open as its active one (the App open in it), with its name. */
  activeSurface?: SurfaceRef | undefined;
  activeSurfaceLabel?: string | undefined;
}

export function ProjectChatWorkspace({ projectId, initialProject, activeSurface, activeSurfaceLabel }: ProjectChatWorkspaceProps) {
  const { projects } = useProjects();
  const threads = useProjectThreads(projectId);
  const { summary, error } = useProjectSummary(projectId, initialProject);
  const kinds = useSurfaceKinds();
  const inventories = useSurfaceInventories(projectId, kinds);
  const kindHost = useSurfaceKindHost();
  const errorText = useApiErrorText();
  const texts = useProjectWorkspaceTexts();
  useProjectInvalidation(projectId, kinds, inventories.retry);

  if (error !== null && summary === null) {
    return (
      <div data-testid="project-workspace-error" className="mx-auto flex w-full max-w-xl flex-col gap-4 p-8">
        <BackToProjectsLink />
        <Alert variant="destructive">
          <AlertDescription>{errorText(error)}</AlertDescription>
        </Alert>
      </div>
    );
  }

  const listed = projects?.find((project) => project.id === projectId);
  const nameProject = listed?.name ?? summary?.name ?? texts.projectFallbackName;
  const projectAppearance = listed?.appearance ?? summary?.appearance ?? null;
  const canManageProjectMemory = summary?.canManageAccess ?? listed?.canManageAccess ?? false;
  const chatId = threads.activeThread;
  const workspaceScope = chatId === null ? projectScopeKey(projectId) : chatWorkspaceScope(chatId);
  return (
    <ProjectThreadsContext.Provider value={threads}>
      <SurfaceKindProviders kinds={kinds} projectId={projectId} host={kindHost.host}>
        <div data-testid="project-chat-workspace" className="flex h-full min-h-0 w-full flex-col">
          <ProjectWorkspace
            key={workspaceScope}
            workspaceScope={workspaceScope}
            projectId={projectId}
            nameProject={nameProject}
            projectAppearance={projectAppearance}
            canManageProjectMemory={canManageProjectMemory}
            chatId={chatId}
            activeSurface={activeSurface}
            activeSurfaceLabel={activeSurfaceLabel}
            inventories={inventories}
            kindHost={kindHost}
          />
        </div>
      </SurfaceKindProviders>
    </ProjectThreadsContext.Provider>
  );
}
