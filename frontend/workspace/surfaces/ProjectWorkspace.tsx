// The split workspace of a project: beside the project's chat (scope "chat:<chatId>") or, without
// a chat (scope "project:<projectId>"), the contextual panel alone at full width. Without an open
// surface the panel shows the surface picker; choosing a surface goes to its address.
import { useEffect, useRef, type RefObject } from 'react';
import { useNavigate, useSearchParams } from 'react-router';
import type { AutomationSummary } from '../../automations';
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import { ChatSession } from '../../chat';
import { AUTOMATION_CODE_PANEL_OPENED_EVENT, onWindowEvent, toAppDeclarationRef } from '../../platform';
import type { Document } from '../documents/documentRecords';
import { ChatBandHeader } from './ChatBandHeader';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ChatContextualPanel } from './ChatContextualPanel';
import { ContextualSurfacePicker } from './ContextualSurfacePicker';
import { AGENTS_UI_ENABLED } from './agentsUi';
import { PROJECT_WORKSPACE_TEXTS } from './projectWorkspaceTexts';
import { isWorkspaceSurfaceId, type SurfaceRef } from './surfaceRefs';
import type { AutomationInventory } from './useProjectAutomations';
import type { SurfaceInventories } from './useProjectSurfaceInventory';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { projectSurfaceHref } from './workspaceLinks';
import { WorkspaceSplit, WorkspaceSplitChat } from './WorkspaceSplit';

export interface ProjectWorkspaceProps {
  workspaceScope: string;
  projectId: string;
  nameProject: string;
  canManageProjectMemory: boolean;
  /** The chat of a chat scope; null in a project scope. */
  chatId: string | null;
  appId?: string | undefined;
  appName?: string | undefined;
  automationInventory: AutomationInventory;
  retryAutomations: () => void;
  inventories: SurfaceInventories;
  retryInventories: () => void;
}

/** While an automation's code panel is open the chat narrows to its smallest width. */
function useNarrowChatForCodePanel(splitRef: RefObject<HTMLDivElement | null>, isEnabled: boolean): void {
  const { minimizeChatToAllowedWidth } = useWorkspaceLayout();
  useEffect(() => {
    if (!isEnabled) return undefined;
    return onWindowEvent(AUTOMATION_CODE_PANEL_OPENED_EVENT, () => {
      minimizeChatToAllowedWidth(splitRef.current?.getBoundingClientRect().width ?? 0);
    });
  }, [isEnabled, minimizeChatToAllowedWidth, splitRef]);
}

export function ProjectWorkspace(props: ProjectWorkspaceProps) {
  const { projectId, nameProject, chatId, appId, automationInventory, retryAutomations, inventories, retryInventories } = props;
  const layout = useWorkspaceLayout();
  const navigate = useNavigate();
  const [searchParams] = useSearchParams();
  const splitRef = useRef<HTMLDivElement>(null);
  useNarrowChatForCodePanel(splitRef, chatId !== null);

  const requested = searchParams.get('surface');
  const activeSurface: SurfaceRef | null = isWorkspaceSurfaceId(requested) && requested !== 'map' ? requested : null;
  const activate = (surface: SurfaceRef) => {
    void navigate(projectSurfaceHref(projectId, surface, searchParams));
  };
  const picker = (
    <ContextualSurfacePicker
      automationInventory={automationInventory}
      appInventory={inventories.apps}
      agentInventory={inventories.agents}
      documentInventory={inventories.documents}
      parameterTableInventory={inventories.parameterTables}
      onOpenAutomation={(automation: AutomationSummary) => activate(`automation:${automation.id.toLowerCase()}`)}
      onOpenApp={(app: AppSummary & { appId: string }) => activate(`app:${toAppDeclarationRef(app.appId)}`)}
      onOpenAgent={(agent: AgentSummary) => activate(`agent:${agent.id}`)}
      onOpenDocument={(document: Document) => activate(`document:${document.id}`)}
      onOpenParameterTable={(table: ParameterTableListItem) => activate(`parameter-table:${table.id}`)}
      onRetryAutomations={retryAutomations}
      onRetryProjectResources={retryInventories}
      showAgents={AGENTS_UI_ENABLED}
    />
  );

  if (chatId === null) {
    return (
      <section
        data-testid="map-band"
        aria-label={CHAT_BAND_TEXTS.contextualPanel}
        data-surface={activeSurface ?? 'map'}
        className="flex h-full min-h-0 w-full flex-col bg-background text-foreground"
      >
        <div role="tablist" aria-label={PROJECT_WORKSPACE_TEXTS.surfaces} className="flex h-11 shrink-0 items-center border-b border-border px-2" />
        <div className="relative min-h-0 flex-1 overflow-auto">{picker}</div>
      </section>
    );
  }

  const panelSurface = activeSurface ?? (appId ? `app:${appId}` : 'empty');
  return (
    <WorkspaceSplit ref={splitRef} className="h-full min-h-0 text-foreground" hasActiveSurface={panelSurface !== 'empty'}>
      <WorkspaceSplitChat data-testid="chat-band" aria-label={CHAT_BAND_TEXTS.conversation}>
        <ChatSession
          projectId={projectId}
          nameProject={nameProject}
          mapaVisible={layout.contextualVisible}
          onToggleMapa={() => layout.setContextualVisible(true)}
          BandHeader={ChatBandHeader}
        />
      </WorkspaceSplitChat>
      <ChatContextualPanel surface={panelSurface} />
    </WorkspaceSplit>
  );
}
