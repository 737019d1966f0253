// A project's workspace, with the project's chat when the route has one: the project's name and
// rights from its summary (shown from what is known while it loads), its automation list and
// surface inventory kept in step with the project's invalidation stream, and the workspace of the
// scope. Only when the summary fails and nothing is known of the project does an alert take the
// workspace's place.
import { useCallback, useState } from 'react';
import { Link } from 'react-router';
import { ProjectThreadsContext, useProjectThreads } from '../../chat';
import { Alert, AlertDescription, ROUTE_PATHS, useApiErrorText, useTexts } from '../../platform';
import { useProjects } from '../projects/ProjectsContext';
import { PROJECT_WORKSPACE_TEXTS } from './projectWorkspaceTexts';
import { ProjectWorkspace } from './ProjectWorkspace';
import { useProjectAutomations } from './useProjectAutomations';
import { useProjectInvalidation } from './useProjectInvalidation';
import { useProjectSummary, type KnownProject } from './useProjectSummary';
import { useProjectSurfaceInventory } from './useProjectSurfaceInventory';
import { chatWorkspaceScope, projectScopeKey } from './workspaceScopes';

export interface ProjectChatWorkspaceProps {
  projectId: string;
  /** The project as the new-chat page named it, while the project list may not have it yet. */
  initialProject?: KnownProject | undefined;
  appId?: string | undefined;
  appName?: string | undefined;
}

export function ProjectChatWorkspace({ projectId, initialProject, appId, appName }: ProjectChatWorkspaceProps) {
  const { projects } = useProjects();
  const threads = useProjectThreads(projectId);
  const { summary, error } = useProjectSummary(projectId, initialProject);
  const automations = useProjectAutomations(projectId);
  const inventory = useProjectSurfaceInventory(projectId);
  const [, setAutomationRevision] = useState(0);
  const errorText = useApiErrorText();
  const { t } = useTexts('projects');

  const onAutomationsChanged = useCallback(() => setAutomationRevision((revision) => revision + 1), []);
  useProjectInvalidation(projectId, { onAutomationsChanged, reloadInventory: inventory.retry });

  if (error !== null && summary === null) {
    return (
      <div data-testid="project-workspace-error" className="mx-auto flex w-full max-w-xl flex-col gap-4 p-8">
        <Link to={ROUTE_PATHS.projects} className="text-sm text-muted-foreground underline-offset-4 hover:underline">
          {t('surfaces.workspace.backToProjects')}
        </Link>
        <Alert variant="destructive">
          <AlertDescription>{errorText(error)}</AlertDescription>
        </Alert>
      </div>
    );
  }

  const listed = projects?.find((project) => project.id === projectId);
  const nameProject = listed?.name ?? summary?.name ?? PROJECT_WORKSPACE_TEXTS.projectFallbackName;
  const canManageProjectMemory = summary?.canManageAccess ?? listed?.canManageAccess ?? false;
  const chatId = threads.activeThread;
  const workspaceScope = chatId === null ? projectScopeKey(projectId) : chatWorkspaceScope(chatId);
  const { apps, agents, documents, parameterTables } = inventory;
  return (
    <ProjectThreadsContext.Provider value={threads}>
      <div data-testid="project-chat-workspace" className="flex h-full min-h-0 w-full flex-col">
        <ProjectWorkspace
          key={workspaceScope}
          workspaceScope={workspaceScope}
          projectId={projectId}
          nameProject={nameProject}
          canManageProjectMemory={canManageProjectMemory}
          chatId={chatId}
          appId={appId}
          appName={appName}
          automationInventory={automations.inventory}
          retryAutomations={automations.retry}
          inventories={{ apps, agents, documents, parameterTables }}
          retryInventories={inventory.retry}
        />
      </div>
    </ProjectThreadsContext.Provider>
  );
}
