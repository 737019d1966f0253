// The split workspace of a project: beside the project's chat (scope "chat:<chatId>") or, without
// a chat (scope "project:<projectId>"), the contextual panel alone at full width. The panel holds
// the tab strip of the open surfaces, the "Open tab" menu and, with no surface active, the surface
// picker. What each kind of surface shows, lists and does comes from the registry of surface kinds.
import { Check, ChevronDown } from 'lucide-react';
import { useCallback, useEffect, useLayoutEffect, useMemo, useRef, useState, type ReactNode, type RefCallback, type RefObject } from 'react';
import { AnnotateSurfaceToggle, ChatSession, PlanDocumentsProvider, PlanDocumentTab, PlanDocumentTabPanel, SessionInfoPanel, useSessionSourceOpener } from '../../chat';
import type { ClientAction, SurfaceMention } from '../../chat/contracts';
import {
  Alert,
  AlertDescription,
  AUTOMATION_CODE_PANEL_OPENED_EVENT,
  CHROME_CONTROL_SIZE_CLASS,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuItem,
  DropdownMenuTrigger,
  SurfaceTab,
  SurfaceTabStrip,
  chromeIconButtonClassName,
  dispatchWindowEvent,
  onWindowEvent,
  type ProjectAppearance,
  SCHEDULED_CHANGED_EVENT,
  useApiErrorText,
  usePageShown,
  useTabReorderDrag,
  useTexts,
} from '../../platform';
import { ProjectMemoryPanel } from '../documents/ProjectMemoryPanel';
import { ChatBandHeader } from './ChatBandHeader';
import { ProjectCloneStatus } from '../projects/CloneStatusViews';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { ContextualHideButton, ContextualMaximizeToggle } from './ContextualPanelActions';
import { ContextualSurfacePicker } from './ContextualSurfacePicker';
import { openTabsOfKind, tabInfo, type InventoryNames } from './projectWorkspaceTabs';
import { openIds, tabOrder, visibleTabs, type ProjectWorkspaceAction, type ProjectWorkspaceState } from './projectWorkspaceState';
import { useProjectWorkspaceTexts, type ProjectWorkspaceTexts } from './projectWorkspaceTexts';
import { OpenTabMenu } from './OpenTabMenu';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import { ProjectSurfacePanels, panelViewOf, surfacePanelId, type InventoryItems } from './ProjectSurfacePanels';
import type { SurfaceKindTexts, SurfaceWorkspace } from './surfaceKinds';
import { projectWorkspaceOperations, type SurfaceKindHostHandle } from './surfaceKindHost';
import { agentActionSurfaceId, type SurfaceRef } from './surfaceRefs';
import { WindowNavigation } from './WindowNavigation';
import { useWorkspaceChatSchedules, type WorkspaceChatSchedules } from './useWorkspaceChatSchedules';
import type { SurfaceInventories } from './useSurfaceInventories';
import { buildWorkspaceContext } from './workspaceContext';
import { ScheduleSurfacesContext } from './workspaceChatSchedulesContext';
import { WORKSPACE_OWN_KINDS } from './workspaceOwnKinds';
import { persistProjectWorkspace } from './projectWorkspaceStorage';
import { planDocumentStore } from './planDocumentStore';
import { useProjectWorkspace } from './useProjectWorkspace';
import { useProjectWorkspaceEvents } from './useProjectWorkspaceEvents';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { WorkspaceSplit, WorkspaceSplitChat, WorkspaceSplitPanel } from './WorkspaceSplit';

const { scheduled: SCHEDULED, plan: PLAN } = WORKSPACE_OWN_KINDS;

export interface ProjectWorkspaceProps {
  workspaceScope: string;
  projectId: string;
  nameProject: string;
  /** The project's icon; none draws the default one. */
  projectAppearance?: ProjectAppearance | null | undefined;
  canManageProjectMemory: boolean;
  /** The chat of a chat scope; null in a project scope. */
  chatId: string | null;
  /** The surface the scope has open as its active one (its App), with its name. */
  activeSurface?: SurfaceRef | undefined;
  activeSurfaceLabel?: string | undefined;
  inventories: SurfaceInventories;
  /** The project's kinds' providers, which this workspace lends its operations. */
  kindHost: SurfaceKindHostHandle;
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

/** The names and items of each kind's inventory, by surface identifier. */
function inventoryLookups(inventories: SurfaceInventories, kinds: ProjectWorkspaceState['kinds']): { names: InventoryNames; items: InventoryItems } {
  const names = new Map<string, Map<string, string>>();
  const items = new Map<string, Map<string, unknown>>();
  for (const [kind, inventory] of inventories.byKind) {
    const definition = kinds.get(kind);
    const kindNames = new Map<string, string>();
    const kindItems = new Map<string, unknown>();
    for (const item of inventory.items ?? []) {
      const entry = definition?.inventory?.entry(item) ?? null;
      if (entry === null) continue;
      kindNames.set(entry.id, entry.name);
      kindItems.set(entry.id, item);
    }
    names.set(kind, kindNames);
    items.set(kind, kindItems);
  }
  return { names, items };
}

interface PanelProps extends ProjectWorkspaceProps {
  state: ProjectWorkspaceState;
  dispatch: (action: ProjectWorkspaceAction) => void;
  isFallbackAlertShown: boolean;
  getTabDragProps: ReturnType<typeof useTabReorderDrag>['getTabDragProps'];
  names: InventoryNames;
  items: InventoryItems;
  texts: ProjectWorkspaceTexts;
  t: SurfaceKindTexts;
  workspace: SurfaceWorkspace;
}

function ProjectOpenTabMenu({ state, inventories, workspace }: PanelProps) {
  return (
    <OpenTabMenu
      kinds={state.kinds}
      inventories={inventories}
      openIds={(kind) => openIds(state, kind)}
      offersSingle={(definition) => definition.chatOnly !== true || state.hasChat}
      open={workspace.open}
    />
  );
}

/** The menu of a kind's open tabs beyond those the strip shows. */
function OverflowMenu({ kind, state, names, t, workspace }: PanelProps & { kind: string }) {
  const label = state.kinds.get(kind)?.overflow?.label(t) ?? kind;
  return (
    <DropdownMenu modal={false}>
      <DropdownMenuTrigger aria-label={label} title={label} className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}>
        <ChevronDown aria-hidden="true" />
      </DropdownMenuTrigger>
      <DropdownMenuContent align="start" className="w-56">
        {openTabsOfKind(state, kind, names, t).map(({ ref, label: tabLabel }) => (
          <DropdownMenuItem key={ref} onSelect={() => workspace.open(ref)}>
            <span className="flex-1 truncate">{tabLabel}</span>
            {state.active === ref && <Check aria-hidden="true" />}
          </DropdownMenuItem>
        ))}
      </DropdownMenuContent>
    </DropdownMenu>
  );
}

interface SurfacePanelProps extends PanelProps {
  chatSchedules: WorkspaceChatSchedules;
  isPanelVisible: boolean;
}

function ProjectSurfacePanel(props: SurfacePanelProps) {
  const { state, dispatch, isFallbackAlertShown, getTabDragProps, names, items, inventories, texts, t, workspace } = props;
  const { chatSchedules, isPanelVisible, projectId, nameProject } = props;
  const chatScheduleIds = chatSchedules.schedules?.map((schedule) => schedule.id) ?? null;
  const { tabs, overflowing } = visibleTabs(state, chatScheduleIds);
  const active = state.active;
  return (
    <>
      <SurfaceTabStrip
        label={texts.strip}
        beforeTabs={<WindowNavigation hasChat={state.hasChat} />}
        afterTabs={
          <>
            {overflowing.map((kind) => (
              <OverflowMenu key={kind} kind={kind} {...props} />
            ))}
            <ProjectOpenTabMenu {...props} />
          </>
        }
        actions={
          state.hasChat ? (
            <>
              {active !== null && <ContextualMaximizeToggle />}
              <AnnotateSurfaceToggle isEnabled={isPanelVisible && active !== null} />
              <ContextualHideButton />
            </>
          ) : undefined
        }
      >
        {tabs.map((ref) => {
          const of = state.kinds.surfaceOf(ref);
          if (of?.definition.kind === PLAN) return <PlanDocumentTab key={ref} documentId={of.id} drag={getTabDragProps(ref)} />;
          const { id, label } = tabInfo(state, ref, names, t);
          return (
            <SurfaceTab
              key={ref}
              id={id}
              testId={id}
              label={label}
              selected={ref === active}
              ariaControls={surfacePanelId(state, ref)}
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
              kinds={state.kinds}
              inventories={inventories}
              onOpen={({ definition, entry }) => workspace.open(definition.ref(entry.id), entry.label)}
            />
          </div>
        )}
        <ScheduleSurfacesContext.Provider value={{ chatSchedules, agentSchedules: state.agentSchedules }}>
          <ProjectSurfacePanels
            state={state}
            items={items}
            projectId={projectId}
            nameProject={nameProject}
            scheduleIds={scheduleIdsWithPanels(state, tabs)}
            isPanelVisible={isPanelVisible}
            workspace={workspace}
          />
        </ScheduleSurfacesContext.Provider>
        {state.kinds.surfaceOf(active)?.definition.kind === PLAN && (
          <div className="absolute inset-0">
            <PlanDocumentTabPanel hidden={!isPanelVisible} />
          </div>
        )}
      </div>
    </>
  );
}

/** The schedules with a panel: those with a tab, and the active one whose list is still loading or failed. */
function scheduleIdsWithPanels(state: ProjectWorkspaceState, tabs: readonly SurfaceRef[]): string[] {
  const scheduleOf = (ref: SurfaceRef | null) => {
    const of = state.kinds.surfaceOf(ref);
    return of?.definition.kind === SCHEDULED ? of.id : null;
  };
  const ids = tabs.map(scheduleOf).filter((id) => id !== null);
  const activeId = scheduleOf(state.active);
  return activeId === null || ids.includes(activeId) ? ids : [...ids, activeId];
}

/**
 * The composer's ref: in a chat, the composer takes the focus when it first appears on the shown page
 * and nothing else has it (the conversation may still be loading at the first draw). On a covered
 * page the focus would be refused; the callback changes when the page is shown, so React calls it
 * again then.
 */
function useComposerFocusAtStart(hasChat: boolean): RefCallback<HTMLElement> {
  const hasAppeared = useRef(false);
  const shown = usePageShown();
  return useCallback(
    (element: HTMLElement | null) => {
      if (element === null || hasAppeared.current || !hasChat || !shown) return;
      hasAppeared.current = true;
      const focused = document.activeElement;
      if (focused === null || focused === document.body) element.focus();
    },
    [hasChat, shown],
  );
}

export function ProjectWorkspace(props: ProjectWorkspaceProps) {
  const { workspaceScope, projectId, nameProject, chatId, inventories, kindHost } = props;
  const layout = useWorkspaceLayout();
  const splitRef = useRef<HTMLDivElement>(null);
  const texts = useProjectWorkspaceTexts();
  const { t } = useTexts('projects');
  useNarrowChatForCodePanel(splitRef, chatId !== null);
  const composerRef = useComposerFocusAtStart(chatId !== null);
  const kinds = useSurfaceKinds();
  const { state, dispatch, isFallbackAlertShown } = useProjectWorkspace({
    kinds,
    workspaceScope,
    projectId,
    chatId,
    activeSurface: props.activeSurface,
    activeSurfaceLabel: props.activeSurfaceLabel,
    inventories,
  });
  useProjectWorkspaceEvents(projectId, dispatch);
  // A source the chat asks to show (an opened file, a published artifact, a cited chat file) takes its tab.
  useSessionSourceOpener(chatId, (source) => dispatch({ type: 'open', surface: `${WORKSPACE_OWN_KINDS.source}:${source.id}`, label: source.name }));
  const [isSessionInfoOpen, setSessionInfoOpen] = useState(false);
  const [isMemoryOpen, setMemoryOpen] = useState(false);
  const errorText = useApiErrorText();
  const scheduleOfLocation = kinds.surfaceOf(state.locationSurface)?.definition.kind === SCHEDULED;
  const chatSchedules = useWorkspaceChatSchedules(chatId, isSessionInfoOpen || scheduleOfLocation);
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

  const { names, items } = useMemo(() => inventoryLookups(inventories, kinds), [inventories, kinds]);
  const nameOf = useCallback(
    (surface: SurfaceRef) => {
      const of = kinds.surfaceOf(surface);
      return of === null ? undefined : names.get(of.definition.kind)?.get(of.id);
    },
    [kinds, names],
  );
  const workspace = useMemo<SurfaceWorkspace>(
    () => ({
      open: (surface, label) => dispatch({ type: 'open', surface, label }),
      close: (surface) => dispatch({ type: 'close', surface }),
      nameOf,
      rename: (surface, name) => dispatch({ type: 'rename', surface, name }),
    }),
    [dispatch, nameOf],
  );
  // The kinds' providers act through this workspace while it shows.
  const current = useRef(state);
  useLayoutEffect(() => {
    current.current = state;
  });
  useLayoutEffect(() => kindHost.attach(projectWorkspaceOperations(dispatch, () => current.current, nameOf)), [kindHost, dispatch, nameOf]);
  // The panels of the open kinds load while the page is idle, so a tab shows its surface at once.
  const openKinds = kinds.list.filter((definition) => openIds(state, definition.kind).length > 0).map((definition) => definition.kind).join(' ');
  useEffect(() => {
    for (const kind of openKinds.split(' ')) {
      const definition = kinds.get(kind);
      if (definition?.panel !== undefined) panelViewOf(definition, definition.panel);
    }
  }, [kinds, openKinds]);

  // The agent's client actions: the kinds' providers hear them all; those that open or close a
  // surface of this workspace are the workspace's.
  const handleClientAction = (action: ClientAction) => {
    kindHost.emit(action);
    if (action.type !== 'open_surface' && action.type !== 'close_surface') return;
    const surface = agentActionSurfaceId(action.surface);
    if (surface === null) return;
    const verb = action.type === 'open_surface' ? 'open' : 'close';
    dispatch({ type: 'agentSurface', verb, surface });
    const of = kinds.surfaceOf(surface);
    if (verb === 'open' && of?.definition.kind === SCHEDULED) dispatchWindowEvent(SCHEDULED_CHANGED_EVENT, { id: of.id, deleted: false });
  };
  const panelProps: SurfacePanelProps = {
    ...props,
    state,
    dispatch,
    isFallbackAlertShown,
    getTabDragProps: drag.getTabDragProps,
    names,
    items,
    texts,
    t,
    workspace,
    chatSchedules,
    isPanelVisible: chatId === null || layout.contextualVisible,
  };
  const panelSurface = state.active ?? 'map';
  const planDocuments = useMemo(() => planDocumentStore(workspaceScope), [workspaceScope]);
  const withPlanDocuments = (content: ReactNode) => (
    <PlanDocumentsProvider
      store={planDocuments}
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

  const workspaceContext = buildWorkspaceContext<SurfaceMention>({ activeSurface: state.active, openSurfaceOrder: tabOrder(state), mapOpen: false }, state.kinds);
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
          onAutomationBuildsChange={kindHost.reportBuilding}
          onOpenProjectMemory={() => setMemoryOpen(true)}
          sessionInfoAction={
            <>
              <SessionInfoPanel
                chatId={chatId}
                scheduled={chatSchedules.schedules}
                scheduledError={chatSchedules.error === null ? null : errorText(chatSchedules.error)}
                onRetryScheduled={chatSchedules.retry}
                onOpenScheduled={(schedule) => dispatch({ type: 'open', surface: `${SCHEDULED}:${schedule.id}`, label: schedule.title })}
                onViewAll={() => dispatch({ type: 'open', surface: WORKSPACE_OWN_KINDS.sources })}
                onOpenSource={(source) => dispatch({ type: 'open', surface: `${WORKSPACE_OWN_KINDS.source}:${source.id}`, label: source.name })}
                onOpenChange={setSessionInfoOpen}
              />
              <ProjectMemoryPanel projectId={projectId} chatId={chatId} canManage={props.canManageProjectMemory} open={isMemoryOpen} onOpenChange={setMemoryOpen} />
            </>
          }
          BandHeader={ChatBandHeader}
          afterProjectTitle={<ProjectCloneStatus projectId={projectId} inline />}
        />
      </WorkspaceSplitChat>
      <WorkspaceSplitPanel data-testid="map-band" aria-label={CHAT_BAND_TEXTS.contextualPanel} data-surface={panelSurface}>
        <ProjectSurfacePanel {...panelProps} />
      </WorkspaceSplitPanel>
    </WorkspaceSplit>,
  );
}
