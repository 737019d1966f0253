// The split workspace of a project: beside the project's chat (scope "chat:<chatId>") or, without
// a chat (scope "project:<projectId>"), the contextual panel alone at full width. The panel holds
// the tab strip of the open surfaces, the "Open tab" menu and, with no surface active, the surface
// picker.
import { Check, ChevronDown, FolderOpen, Library, Plus } from 'lucide-react';
import { useEffect, useMemo, useRef, type ReactNode, type RefObject } from 'react';
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import { ChatSession, PlanDocumentsProvider, PlanDocumentTab, PlanDocumentTabPanel } from '../../chat';
import type { ClientAction } from '../../chat/contracts';
import {
  Alert,
  AlertDescription,
  AUTOMATION_CODE_PANEL_OPENED_EVENT,
  CHROME_CONTROL_SIZE_CLASS,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuSeparator,
  DropdownMenuTrigger,
  SurfaceTab,
  SurfaceTabStrip,
  chromeIconButtonClassName,
  invalidateProjectAutomations,
  onWindowEvent,
  toAppDeclarationRef,
  useTabReorderDrag,
} from '../../platform';
import type { Document } from '../documents/documentRecords';
import { AGENTS_UI_ENABLED } from './agentsUi';
import { ChatBandHeader } from './ChatBandHeader';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton } from './ContextualPanelActions';
import { ContextualSurfacePicker } from './ContextualSurfacePicker';
import { tabInfo, type InventoryNames } from './projectWorkspaceTabs';
import { tabOrder, visibleTabs, type ProjectWorkspaceAction, type ProjectWorkspaceState } from './projectWorkspaceState';
import { closeTabLabel, PROJECT_WORKSPACE_TEXTS as TEXTS } from './projectWorkspaceTexts';
import { ResourceSelectorMenus } from './ResourceSelectorMenus';
import { findAutomation } from './automationTabs';
import { agentActionSurfaceId, parseAutomationSurface, parsePlanSurface, type SurfaceRef } from './surfaceRefs';
import type { AutomationInventory } from './useProjectAutomations';
import { persistProjectWorkspace, useProjectWorkspace } from './useProjectWorkspace';
import { useProjectWorkspaceEvents } from './useProjectWorkspaceEvents';
import type { SurfaceInventories } from './useProjectSurfaceInventory';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from './WorkspaceSplit';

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

function inventoryNames(automations: AutomationInventory, tables: SurfaceInventories['parameterTables']): InventoryNames {
  return {
    automations: new Map((automations.automations ?? []).map((automation) => [automation.id.toLowerCase(), automation.name])),
    parameterTables: new Map((tables.items ?? []).map((table) => [table.id, table.name])),
  };
}

interface PanelProps extends ProjectWorkspaceProps {
  state: ProjectWorkspaceState;
  dispatch: (action: ProjectWorkspaceAction) => void;
  isFallbackAlertShown: boolean;
  getTabDragProps: ReturnType<typeof useTabReorderDrag>['getTabDragProps'];
  names: InventoryNames;
}

function OpenTabMenu({ state, dispatch, automationInventory, inventories, retryAutomations, retryInventories }: PanelProps) {
  const inventory = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={TEXTS.openTab} title={TEXTS.openTab} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <Plus aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" data-testid="contextual-panel-add-menu" className="w-56">
        <ResourceSelectorMenus
          automationInventory={automationInventory}
          appInventory={inventories.apps}
          agentInventory={inventories.agents}
          parameterTableInventory={inventories.parameterTables}
          openAutomationIds={[...state.automations]}
          openAppIds={[...state.apps]}
          openAgentIds={[...state.agents]}
          openParameterTableIds={[...state.tables]}
          onOpenAutomation={(automationId) => dispatch({ type: 'openAutomation', automationId, inventory })}
          onOpenApp={(app) => dispatch({ type: 'openApp', reference: toAppDeclarationRef(app.appId), label: app.name })}
          onOpenAgent={(agent) => dispatch({ type: 'openAgent', agentId: agent.id, label: agent.name })}
          onOpenParameterTable={(table) => dispatch({ type: 'openParameterTable', tableId: table.id })}
          onRetryAutomations={retryAutomations}
          onRetryProjectResources={retryInventories}
          showAgents={AGENTS_UI_ENABLED}
        />
        <DropdownMenuSeparator />
        {state.hasChat && (
          <DropdownMenuItem onSelect={() => dispatch({ type: 'openSources' })}>
            <Library aria-hidden="true" />
            <span className="flex-1">{TEXTS.sources}</span>
            {state.sourcesOpen && <Check aria-hidden="true" />}
          </DropdownMenuItem>
        )}
        <DropdownMenuItem onSelect={() => dispatch({ type: 'openDocuments' })}>
          <FolderOpen aria-hidden="true" />
          <span className="flex-1">{TEXTS.documents}</span>
          {state.documentsOpen && <Check aria-hidden="true" />}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function AutomationOverflowMenu({ state, dispatch, automationInventory, names }: PanelProps) {
  const inventory = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={TEXTS.openAutomationTabs} title={TEXTS.openAutomationTabs} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <ChevronDown aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="w-56">
        {state.automations.map((automationId) => (
          <DropdownMenuItem key={automationId} onSelect={() => dispatch({ type: 'openAutomation', automationId, inventory })}>
            <span className="flex-1 truncate">{names.automations.get(automationId) ?? TEXTS.automation}</span>
            {state.active === `automation:${automationId}` && <Check aria-hidden="true" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** The surface in the panel; the surfaces of later work stand in with their name until then. */
function SurfaceContent({ surface, label }: { surface: SurfaceRef; label: string }) {
  return (
    <div className="p-6">
      <h2 className="text-base font-medium">{label}</h2>
      <p className="mt-1 text-sm text-muted-foreground">{parseAutomationSurface(surface) === null ? surface : TEXTS.automation}</p>
    </div>
  );
}

function ProjectSurfacePanel(props: PanelProps) {
  const { state, dispatch, isFallbackAlertShown, getTabDragProps, names, automationInventory, inventories, retryAutomations, retryInventories } = props;
  const { tabs, hasAutomationOverflow } = visibleTabs(state, null);
  const inventory = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  const active = state.active;
  return (
    <>
      <SurfaceTabStrip
        label={TEXTS.surfaces}
        afterTabs={
          <>
            {hasAutomationOverflow && <AutomationOverflowMenu {...props} />}
            <OpenTabMenu {...props} />
          </>
        }
        actions={state.hasChat ? <ContextualHideButton /> : undefined}
      >
        {tabs.map((ref) => {
          const planDocumentId = parsePlanSurface(ref);
          if (planDocumentId !== null) return <PlanDocumentTab key={ref} documentId={planDocumentId} drag={getTabDragProps(ref)} />;
          const { id, label } = tabInfo(state, ref, names);
          return (
            <SurfaceTab
              key={ref}
              id={id}
              testId={id}
              label={label}
              selected={ref === active}
              ariaControls={`contextual-panel-${id}`}
              closeLabel={closeTabLabel(label)}
              onSelect={() => dispatch({ type: 'activate', surface: ref })}
              onClose={() => dispatch({ type: 'close', surface: ref })}
              drag={getTabDragProps(ref)}
            />
          );
        })}
      </SurfaceTabStrip>
      {isFallbackAlertShown && (
        <Alert variant="destructive" data-testid="contextual-surface-fallback-alert" className="m-2 w-auto">
          <AlertDescription>{TEXTS.fallbackAlert}</AlertDescription>
        </Alert>
      )}
      <div className="relative min-h-0 flex-1 overflow-auto">
        {active === null ? (
          <ContextualSurfacePicker
            automationInventory={automationInventory}
            appInventory={inventories.apps}
            agentInventory={inventories.agents}
            documentInventory={inventories.documents}
            parameterTableInventory={inventories.parameterTables}
            onOpenAutomation={(automation) => dispatch({ type: 'openAutomation', automationId: automation.id, inventory })}
            onOpenApp={(app: AppSummary & { appId: string }) => dispatch({ type: 'openApp', reference: toAppDeclarationRef(app.appId), label: app.name })}
            onOpenAgent={(agent: AgentSummary) => dispatch({ type: 'openAgent', agentId: agent.id, label: agent.name })}
            onOpenDocument={(document: Document) => dispatch({ type: 'openDocument', documentId: document.id, label: document.name })}
            onOpenParameterTable={(table: ParameterTableListItem) => dispatch({ type: 'openParameterTable', tableId: table.id })}
            onRetryAutomations={retryAutomations}
            onRetryProjectResources={retryInventories}
            showAgents={AGENTS_UI_ENABLED}
          />
        ) : parsePlanSurface(active) !== null ? (
          <PlanDocumentTabPanel />
        ) : (
          <div role="tabpanel" id={`contextual-panel-${tabInfo(state, active, names).id}`} aria-labelledby={tabInfo(state, active, names).id}>
            <SurfaceContent surface={active} label={tabInfo(state, active, names).label} />
          </div>
        )}
      </div>
    </>
  );
}

export function ProjectWorkspace(props: ProjectWorkspaceProps) {
  const { workspaceScope, projectId, nameProject, chatId, appId, appName, automationInventory, inventories } = props;
  const layout = useWorkspaceLayout();
  const splitRef = useRef<HTMLDivElement>(null);
  useNarrowChatForCodePanel(splitRef, chatId !== null);
  const { state, dispatch, isFallbackAlertShown } = useProjectWorkspace({ workspaceScope, projectId, chatId, appId, appName, automationInventory });
  useProjectWorkspaceEvents(projectId, dispatch);
  const drag = useTabReorderDrag(tabOrder(state), (order) => dispatch({ type: 'reorder', order }));
  // Every change is stored at once, except during a tab drag: then once it ends.
  useEffect(() => {
    if (!drag.isReordering) persistProjectWorkspace(workspaceScope, state);
  }, [workspaceScope, state, drag.isReordering]);
  // In a chat, closing the last open surface hides the panel; without a chat it always shows.
  const openCount = tabOrder(state).length;
  const previousOpenCount = useRef(openCount);
  const { setContextualVisible } = layout;
  useEffect(() => {
    if (chatId !== null && previousOpenCount.current > 0 && openCount === 0) setContextualVisible(false);
    previousOpenCount.current = openCount;
  }, [chatId, openCount, setContextualVisible]);
  const readyAutomations = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  // The agent's client actions that concern this workspace's surfaces.
  const handleClientAction = (action: ClientAction) => {
    if (action.type === 'automation_workspace_updated') {
      if (action.projectId !== projectId) return;
      if (readyAutomations !== null && findAutomation(readyAutomations.map((id) => ({ id })), action.automationId) === null) {
        invalidateProjectAutomations(projectId);
        return;
      }
      if (action.reveal) dispatch({ type: 'openAutomation', automationId: action.automationId, inventory: readyAutomations });
      return;
    }
    if (action.type !== 'open_surface' && action.type !== 'close_surface') return;
    const surface = agentActionSurfaceId(action.surface);
    if (surface === null) return;
    dispatch({ type: 'agentSurface', verb: action.type === 'open_surface' ? 'open' : 'close', surface, inventory: readyAutomations });
  };
  const names = useMemo(() => inventoryNames(automationInventory, inventories.parameterTables), [automationInventory, inventories.parameterTables]);
  const panelProps: PanelProps = { ...props, state, dispatch, isFallbackAlertShown, getTabDragProps: drag.getTabDragProps, names };
  const panelSurface = state.active ?? 'map';
  const withPlanDocuments = (content: ReactNode) => (
    <PlanDocumentsProvider
      scope={workspaceScope}
      chatId={chatId}
      currentSurface={state.active}
      onActivateSurface={(surface) => dispatch(surface === null ? { type: 'clear' } : { type: 'activate', surface })}
      onOpenDocumentsChange={(planIds) => dispatch({ type: 'plans', planIds })}
    >
      {content}
    </PlanDocumentsProvider>
  );

  if (chatId === null) {
    return withPlanDocuments(
      <section
        data-testid="map-band"
        aria-label={CHAT_BAND_TEXTS.contextualPanel}
        data-surface={panelSurface}
        className="flex h-full min-h-0 w-full flex-col bg-background text-foreground"
      >
        <ProjectSurfacePanel {...panelProps} />
      </section>,
    );
  }

  return withPlanDocuments(
    <WorkspaceSplit ref={splitRef} className="h-full min-h-0 text-foreground" hasActiveSurface={state.active !== null}>
      <WorkspaceSplitChat data-testid="chat-band" aria-label={CHAT_BAND_TEXTS.conversation}>
        <ChatSession
          projectId={projectId}
          nameProject={nameProject}
          mapaVisible={layout.contextualVisible}
          onToggleMapa={() => layout.setContextualVisible(true)}
          onClientAction={handleClientAction}
          BandHeader={ChatBandHeader}
        />
      </WorkspaceSplitChat>
      <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={panelSurface}>
        <ProjectSurfacePanel {...panelProps} />
      </WorkspaceSplitPanel>
    </WorkspaceSplit>,
  );
}
