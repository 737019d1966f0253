// The split workspace of a project: beside the project's chat (scope "chat:<chatId>") or, without
// a chat (scope "project:<projectId>"), the contextual panel alone at full width. The panel holds
// the tab strip of the open surfaces, the "Open tab" menu and, with no surface active, the surface
// picker.
import { Check, ChevronDown, FolderOpen, Library, Plus } from 'lucide-react';
import { useCallback, useEffect, useMemo, useRef, useState, type ReactNode, type RefCallback, type RefObject } from 'react';
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import { ChatSession, PlanDocumentsProvider, PlanDocumentTab, PlanDocumentTabPanel, SessionInfoPanel } from '../../chat';
import type { ClientAction, SurfaceMention } from '../../chat/contracts';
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
  dispatchWindowEvent,
  invalidateProjectAutomations,
  isDesktopShell,
  onWindowEvent,
  type ProjectAppearance,
  SCHEDULED_CHANGED_EVENT,
  TRAFFIC_LIGHTS_SPACER_CLASS,
  toAppDeclarationRef,
  useApiErrorText,
  useTabReorderDrag,
} from '../../platform';
import type { Document } from '../documents/documentRecords';
import { ProjectMemoryPanel } from '../documents/ProjectMemoryPanel';
import { AGENTS_UI_ENABLED } from './agentsUi';
import { ChatBandHeader } from './ChatBandHeader';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton, ContextualMaximizeToggle } from './ContextualPanelActions';
import { ContextualSurfacePicker } from './ContextualSurfacePicker';
import { tabInfo, type InventoryNames } from './projectWorkspaceTabs';
import { tabOrder, visibleTabs, type ProjectWorkspaceAction, type ProjectWorkspaceState } from './projectWorkspaceState';
import { useProjectWorkspaceTexts, type ProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { ResourceSelectorMenus } from './ResourceSelectorMenus';
import { findAutomation } from './automationTabs';
import { ProjectSurfacePanels, surfacePanelId, type RenderApp, type RenderAutomation } from './ProjectSurfacePanels';
import { agentActionSurfaceId, parseAppSurface, parseAutomationSurface, parsePlanSurface, parseScheduledSurface } from './surfaceRefs';
import { TitlebarNavigation } from './TitlebarNavigation';
import { useWorkspaceChatSchedules, type WorkspaceChatSchedules } from './useWorkspaceChatSchedules';
import { buildWorkspaceContext } from './workspaceContext';
import type { AutomationInventory } from './useProjectAutomations';
import { persistProjectWorkspace } from './projectWorkspaceStorage';
import { useProjectWorkspace } from './useProjectWorkspace';
import { useProjectWorkspaceEvents } from './useProjectWorkspaceEvents';
import type { SurfaceInventories } from './useProjectSurfaceInventory';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from './WorkspaceSplit';

const NO_AUTOMATIONS: readonly string[] = [];

export interface ProjectWorkspaceProps {
  workspaceScope: string;
  projectId: string;
  nameProject: string;
  /** The project's icon; none draws the default one. */
  projectAppearance?: ProjectAppearance | null | undefined;
  canManageProjectMemory: boolean;
  /** The chat of a chat scope; null in a project scope. */
  chatId: string | null;
  appId?: string | undefined;
  appName?: string | undefined;
  automationInventory: AutomationInventory;
  retryAutomations: () => void;
  inventories: SurfaceInventories;
  retryInventories: () => void;
  renderApp: RenderApp;
  renderAutomation: RenderAutomation;
  /** The agent changed an automation; `reveal` asks to show it. */
  onAutomationChanged: (automationId: string, reveal: boolean) => void;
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
  texts: ProjectWorkspaceTexts;
}

function OpenTabMenu({ state, dispatch, automationInventory, inventories, retryAutomations, retryInventories, texts }: PanelProps) {
  const inventory = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={texts.openTab} title={texts.openTab} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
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
            <span className="flex-1">{texts.sources}</span>
            {state.sourcesOpen && <Check aria-hidden="true" />}
          </DropdownMenuItem>
        )}
        <DropdownMenuItem onSelect={() => dispatch({ type: 'openDocuments' })}>
          <FolderOpen aria-hidden="true" />
          <span className="flex-1">{texts.documents}</span>
          {state.documentsOpen && <Check aria-hidden="true" />}
        </DropdownMenuItem>
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

function AutomationOverflowMenu({ state, dispatch, automationInventory, names, texts }: PanelProps) {
  const inventory = automationInventory.status === 'ready' ? (automationInventory.automations ?? []).map((automation) => automation.id) : null;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={texts.openAutomationTabs} title={texts.openAutomationTabs} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <ChevronDown aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="w-56">
        {state.automations.map((automationId) => (
          <DropdownMenuItem key={automationId} onSelect={() => dispatch({ type: 'openAutomation', automationId, inventory })}>
            <span className="flex-1 truncate">{names.automations.get(automationId) ?? texts.automation}</span>
            {state.active === `automation:${automationId}` && <Check aria-hidden="true" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

/** Inside the desktop shell with the sidebar hidden, the strip starts with the window's own controls. */
function WindowNavigation({ hasChat }: { hasChat: boolean }) {
  const layout = useWorkspaceLayout();
  if (!isDesktopShell() || !layout.sidebarCollapsed || (hasChat && layout.chatPosition === 'left')) return null;
  return (
    <>
      <div data-testid="desktop-traffic-lights-spacer" className={TRAFFIC_LIGHTS_SPACER_CLASS} />
      <TitlebarNavigation isSidebarCollapsed={layout.sidebarCollapsed} onToggleSidebar={layout.toggleSidebar} />
    </>
  );
}

interface SurfacePanelProps extends PanelProps {
  chatSchedules: WorkspaceChatSchedules;
  isPanelVisible: boolean;
  buildingAutomationIds: readonly string[];
}

function ProjectSurfacePanel(props: SurfacePanelProps) {
  const { state, dispatch, isFallbackAlertShown, getTabDragProps, names, automationInventory, inventories, retryAutomations, retryInventories } = props;
  const { chatSchedules, isPanelVisible, renderApp, renderAutomation, projectId, nameProject, texts } = props;
  const chatScheduleIds = chatSchedules.schedules?.map((schedule) => schedule.id) ?? null;
  const { tabs, hasAutomationOverflow } = visibleTabs(state, chatScheduleIds);
  const inventory = readyAutomationIds(automationInventory);
  const active = state.active;
  const locationApp = parseAppSurface(state.locationSurface) === null ? null : state.locationSurface;
  return (
    <>
      <SurfaceTabStrip
        label={texts.strip}
        beforeTabs={<WindowNavigation hasChat={state.hasChat} />}
        afterTabs={
          <>
            {hasAutomationOverflow && <AutomationOverflowMenu {...props} />}
            <OpenTabMenu {...props} />
          </>
        }
        actions={
          state.hasChat ? (
            <>
              {active !== null && <ContextualMaximizeToggle />}
              <ContextualHideButton />
            </>
          ) : undefined
        }
      >
        {tabs.map((ref) => {
          const planDocumentId = parsePlanSurface(ref);
          if (planDocumentId !== null) return <PlanDocumentTab key={ref} documentId={planDocumentId} drag={getTabDragProps(ref)} />;
          const { id, label } = tabInfo(state, ref, names, texts);
          return (
            <SurfaceTab
              key={ref}
              id={id}
              testId={id}
              label={label}
              selected={ref === active}
              ariaControls={surfacePanelId(ref, id)}
              closeLabel={texts.closeTab(label)}
              onSelect={() => dispatch({ type: 'activate', surface: ref })}
              onClose={() => dispatch({ type: 'close', surface: ref })}
              drag={getTabDragProps(ref)}
            />
          );
        })}
      </SurfaceTabStrip>
      {isFallbackAlertShown && (
        <Alert variant="destructive" data-testid="contextual-surface-fallback-alert" className="m-2 w-auto">
          <AlertDescription>{texts.fallbackAlert}</AlertDescription>
        </Alert>
      )}
      <div className="relative min-h-0 flex-1">
        {active === null && (
          <div className="absolute inset-0 overflow-auto">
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
          </div>
        )}
        <ProjectSurfacePanels
          state={state}
          dispatch={dispatch}
          names={names}
          texts={texts}
          projectId={projectId}
          nameProject={nameProject}
          scheduleIds={scheduleIdsWithPanels(tabs, active)}
          chatSchedules={chatSchedules}
          isPanelVisible={isPanelVisible}
          renderApp={renderApp}
          renderAutomation={renderAutomation}
          locationApp={locationApp}
          buildingAutomationIds={props.buildingAutomationIds}
        />
        {parsePlanSurface(active) !== null && (
          <div className="absolute inset-0">
            <PlanDocumentTabPanel hidden={!isPanelVisible} />
          </div>
        )}
      </div>
    </>
  );
}

/** The schedules with a panel: those with a tab, and the active one whose list is still loading or failed. */
function scheduleIdsWithPanels(tabs: readonly string[], active: string | null): string[] {
  const ids = tabs.map(parseScheduledSurface).filter((id) => id !== null);
  const activeId = parseScheduledSurface(active);
  return activeId === null || ids.includes(activeId) ? ids : [...ids, activeId];
}

function readyAutomationIds(inventory: AutomationInventory): string[] | null {
  return inventory.status === 'ready' ? (inventory.automations ?? []).map((automation) => automation.id) : null;
}

/**
 * The composer's ref: in a chat, the composer takes the focus when it first appears and nothing else
 * has it (the conversation may still be loading at the first draw).
 */
function useComposerFocusAtStart(hasChat: boolean): RefCallback<HTMLElement> {
  const hasAppeared = useRef(false);
  return useCallback(
    (element: HTMLElement | null) => {
      if (element === null || hasAppeared.current || !hasChat) return;
      hasAppeared.current = true;
      const focused = document.activeElement;
      if (focused === null || focused === document.body) element.focus();
    },
    [hasChat],
  );
}

export function ProjectWorkspace(props: ProjectWorkspaceProps) {
  const { workspaceScope, projectId, nameProject, chatId, appId, appName, automationInventory, inventories, onAutomationChanged } = props;
  const layout = useWorkspaceLayout();
  const splitRef = useRef<HTMLDivElement>(null);
  const texts = useProjectWorkspaceTexts();
  useNarrowChatForCodePanel(splitRef, chatId !== null);
  const composerRef = useComposerFocusAtStart(chatId !== null);
  const { state, dispatch, isFallbackAlertShown } = useProjectWorkspace({
    workspaceScope,
    projectId,
    chatId,
    appId,
    appName,
    automationInventory,
    tableInventory: inventories.parameterTables,
  });
  useProjectWorkspaceEvents(projectId, dispatch);
  const [isSessionInfoOpen, setSessionInfoOpen] = useState(false);
  const [isMemoryOpen, setMemoryOpen] = useState(false);
  // The automations the chat's current run is building.
  const [buildingAutomationIds, setBuildingAutomationIds] = useState<readonly string[]>(NO_AUTOMATIONS);
  const errorText = useApiErrorText();
  const chatSchedules = useWorkspaceChatSchedules(chatId, isSessionInfoOpen || parseScheduledSurface(state.locationSurface) !== null);
  const { schedules } = chatSchedules;
  useEffect(() => {
    if (schedules !== null) dispatch({ type: 'schedulesKnown', schedules });
  }, [schedules, dispatch]);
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
  const readyAutomations = readyAutomationIds(automationInventory);
  // The agent's client actions that concern this workspace's surfaces.
  const handleClientAction = (action: ClientAction) => {
    if (action.type === 'automation_workspace_updated') {
      if (action.projectId !== projectId) return;
      onAutomationChanged(action.automationId, action.reveal);
      if (readyAutomations === null || findAutomation(readyAutomations.map((id) => ({ id })), action.automationId) === null) {
        invalidateProjectAutomations(projectId);
        if (action.reveal) dispatch({ type: 'revealAutomation', automationId: action.automationId });
        return;
      }
      if (action.reveal) dispatch({ type: 'openAutomation', automationId: action.automationId, inventory: readyAutomations });
      return;
    }
    if (action.type !== 'open_surface' && action.type !== 'close_surface') return;
    const surface = agentActionSurfaceId(action.surface);
    if (surface === null) return;
    const verb = action.type === 'open_surface' ? 'open' : 'close';
    const automationId = parseAutomationSurface(surface);
    if (verb === 'open' && automationId !== null) onAutomationChanged(automationId, true);
    dispatch({ type: 'agentSurface', verb, surface, inventory: readyAutomations });
    const scheduleId = parseScheduledSurface(surface);
    if (verb === 'open' && scheduleId !== null) dispatchWindowEvent(SCHEDULED_CHANGED_EVENT, { id: scheduleId, deleted: false });
  };
  const names = useMemo(() => inventoryNames(automationInventory, inventories.parameterTables), [automationInventory, inventories.parameterTables]);
  const panelProps: SurfacePanelProps = {
    ...props,
    state,
    dispatch,
    isFallbackAlertShown,
    getTabDragProps: drag.getTabDragProps,
    names,
    texts,
    chatSchedules,
    isPanelVisible: chatId === null || layout.contextualVisible,
    buildingAutomationIds,
  };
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

  const workspaceContext = buildWorkspaceContext<SurfaceMention>({
    activeSurface: state.active,
    openSurfaceOrder: tabOrder(state),
    mapOpen: false,
    openAutomationIds: state.automations,
    openAppIds: state.apps,
    openPlanIds: state.plans,
    openParameterTableIds: state.tables,
  });
  return withPlanDocuments(
    <WorkspaceSplit ref={splitRef} className="h-full min-h-0 text-foreground" hasActiveSurface={state.active !== null}>
      <WorkspaceSplitChat data-testid="chat-band" aria-label={CHAT_BAND_TEXTS.conversation}>
        <ChatSession
          projectId={projectId}
          nameProject={nameProject}
          projectAppearance={props.projectAppearance}
          composerRef={composerRef}
          workspaceContext={workspaceContext}
          mapaVisible={layout.contextualVisible}
          onToggleMapa={() => layout.setContextualVisible(true)}
          onClientAction={handleClientAction}
          onAutomationBuildsChange={setBuildingAutomationIds}
          onOpenProjectMemory={() => setMemoryOpen(true)}
          sessionInfoAction={
            <>
              <SessionInfoPanel
                chatId={chatId}
                scheduled={chatSchedules.schedules}
                scheduledError={chatSchedules.error === null ? null : errorText(chatSchedules.error)}
                onRetryScheduled={chatSchedules.retry}
                onOpenScheduled={(schedule) => dispatch({ type: 'openSchedule', scheduleId: schedule.id, label: schedule.title })}
                onViewAll={() => dispatch({ type: 'openSources' })}
                onOpenSource={(source) => dispatch({ type: 'openSource', sourceId: source.id, label: source.name })}
                onOpenChange={setSessionInfoOpen}
              />
              <ProjectMemoryPanel projectId={projectId} chatId={chatId} canManage={props.canManageProjectMemory} open={isMemoryOpen} onOpenChange={setMemoryOpen} />
            </>
          }
          BandHeader={ChatBandHeader}
        />
      </WorkspaceSplitChat>
      <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={panelSurface}>
        <ProjectSurfacePanel {...panelProps} />
      </WorkspaceSplitPanel>
    </WorkspaceSplit>,
  );
}
