// A project's workspace, with the project's chat when the route has one: the project's name and
// rights from its summary (shown from what is known while it loads), its automation list and
// surface inventory kept in step with the project's invalidation stream, and the workspace of the
// scope. Only when the summary fails and nothing is known of the project does an alert take the
// workspace's place.
import { useCallback, useState } from 'react';
import { Link, useLocation } from 'react-router';
import { PersistentAppSurface } from '../../apps';
import { PersistentAutomationSurface } from '../../automations';
import { ProjectThreadsContext, useProjectThreads } from '../../chat';
import { Alert, AlertDescription, PersistentSurface, ROUTE_PATHS, invalidateCachedResource, useApiErrorText, useTexts } from '../../platform';
import { useProjects } from '../projects/ProjectsContext';
import { useProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { ProjectWorkspace } from './ProjectWorkspace';
import type { RenderApp, RenderAutomation } from './ProjectSurfacePanels';
import { parseAutomationSurface } from './surfaceRefs';
import { projectAutomationsKey, useProjectAutomations } from './useProjectAutomations';
import { useProjectInvalidation } from './useProjectInvalidation';
import { useProjectSummary, type KnownProject } from './useProjectSummary';
import { useProjectSurfaceInventory } from './useProjectSurfaceInventory';
import { surfaceInstanceKey } from './workspaceLocation';
import { chatWorkspaceScope, projectScopeKey } from './workspaceScopes';

/** Per automation: how often the agent changed it, and how often it asked to show it. */
type AutomationRevisions = Readonly<Record<string, { revision: number; reveal: number }>>;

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
  const [automationRevision, setAutomationRevision] = useState(0);
  const [revisions, setRevisions] = useState<AutomationRevisions>({});
  const location = useLocation();
  const errorText = useApiErrorText();
  const { t } = useTexts('projects');
  const texts = useProjectWorkspaceTexts();

  const onAutomationsChanged = useCallback(() => setAutomationRevision((revision) => revision + 1), []);
  useProjectInvalidation(projectId, { onAutomationsChanged, reloadInventory: inventory.retry });
  const onAutomationChanged = useCallback(
    (automationId: string, reveal: boolean) => {
      invalidateCachedResource(projectAutomationsKey(projectId));
      const id = automationId.toLowerCase();
      setRevisions((current) => {
        const { revision = 0, reveal: reveals = 0 } = current[id] ?? {};
        return { ...current, [id]: { revision: revision + 1, reveal: reveals + (reveal ? 1 : 0) } };
      });
    },
    [projectId],
  );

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
  const nameProject = listed?.name ?? summary?.name ?? texts.projectFallbackName;
  const canManageProjectMemory = summary?.canManageAccess ?? listed?.canManageAccess ?? false;
  const chatId = threads.activeThread;
  const workspaceScope = chatId === null ? projectScopeKey(projectId) : chatWorkspaceScope(chatId);
  const { apps, agents, documents, parameterTables } = inventory;
  const query = new URLSearchParams(location.search);
  const renderApp: RenderApp = (reference, active) => (
    <PersistentSurface instanceKey={surfaceInstanceKey('app', reference, projectId)}>
      <PersistentAppSurface reference={reference} active={active} />
    </PersistentSurface>
  );
  const renderAutomation: RenderAutomation = (automationId, openReconciliation, openParameterTable, openApp) => {
    const listed = automations.inventory.automations?.find((automation) => automation.id.toLowerCase() === automationId);
    const isNamed = parseAutomationSurface(query.get('surface')) === automationId;
    const own = revisions[automationId];
    return (
      <PersistentSurface instanceKey={surfaceInstanceKey('automation', automationId, projectId)}>
        <PersistentAutomationSurface
          projectId={projectId}
          automationId={automationId}
          requestedNode={isNamed ? (query.get('node') ?? undefined) : undefined}
          requestedTable={isNamed ? (query.get('table') ?? undefined) : undefined}
          revision={automationRevision + (own?.revision ?? 0)}
          revealRevision={own?.reveal ?? 0}
          enabled={listed?.enabled ?? true}
          automationName={listed?.name ?? texts.automation}
          onOpenReconciliation={openReconciliation}
          onOpenParameterTable={openParameterTable}
          onOpenApp={openApp}
        />
      </PersistentSurface>
    );
  };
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
          renderApp={renderApp}
          renderAutomation={renderAutomation}
          onAutomationChanged={onAutomationChanged}
        />
      </div>
    </ProjectThreadsContext.Provider>
  );
}
