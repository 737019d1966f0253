// The contents of the contextual panel beside a chat without a project, loaded on demand: its tab
// strip (plan documents, Sources, open sources and open Apps, reordered by drag) with the maximise
// and hide actions, and below it one panel per open App, the active source or Sources, the active
// plan document, or, with nothing open, the project chooser that moves the chat into a project.
// The tabs live in the chat's scope; the chat band keeps them in step with the location's
// "surface". Also here, so that they load with it: the chat menu's pin and "New thread" items.
import { LayoutGrid, Library, Quote } from 'lucide-react';
import { Suspense, useCallback, useEffect, useRef, useState } from 'react';
import { Link, useSearchParams } from 'react-router';
import {
  AnnotatableResourcePanel,
  AnnotateSurfaceToggle,
  ChatPinMenuItem,
  moveChatToProject,
  notifyChatsChanged,
  PlanDocumentTab,
  PlanDocumentTabPanel,
  SessionSourceResolver,
  SessionSourcesInventory,
  usePlanDocuments,
  useSessionSourceOpener,
} from '../../chat';
import { ChatRequestError } from '../../chat/contracts';
import {
  Alert,
  AlertDescription,
  DropdownMenuItem,
  SurfaceTab,
  SurfaceTabStrip,
  useTabReorderDrag,
  useTexts,
} from '../../platform';
import { ProjectPickerChip } from '../projects/ProjectPickerChip';
import { CHAT_BAND_TEXTS } from './chatBandTexts';
import { withoutApp } from './chatActiveApp';
import { ContextualHideButton, ContextualMaximizeToggle } from './ContextualPanelActions';
import { panelViewOf } from './ProjectSurfacePanels';
import { SurfaceActiveContext } from './surfaceActiveContext';
import { useSurfaceKinds } from './SurfaceKindsProvider';
import { parseAppSurface, parsePlanSurface, type SurfaceRef } from './surfaceRefs';
import {
  bandAppIds,
  bandTabOrder,
  closeBandSource,
  isOpenSourceSurface,
  parseSourceSurface,
  readBandSources,
  SOURCES_SURFACE,
  sourceSurface,
  surfaceAfterAppClose,
  withBandTabs,
  withOpenSource,
  type BandSources,
} from './standaloneBandTabs';
import { useWorkspaceLayout } from './workspaceLayoutContext';
import { chatWorkspaceScope, NEW_CHAT_KEY } from './workspaceScopes';
import { readWorkspaceTabs, saveWorkspaceTabs } from './workspaceTabs';

export { StandaloneSessionInfo } from './StandaloneSessionInfo';

const SURFACE_PARAMETER = 'surface';
const APP_PARAMETERS = ['appView', 'appFilters'];

export interface ChatContextualPanelProps {
  /** The chat, or the new chat page's key. */
  chatId: string;
  /** The App active in the chat's scope (its reference), and its loaded name. */
  appId?: string | undefined;
  appName?: string | undefined;
  onCloseApp?: (() => void) | undefined;
  /** The chat that a chosen project takes in; without it the panel offers no chooser. */
  onProjectBound?: ((projectId: string) => void) | undefined;
  /** Hears the tabs' order, which the chat's turns carry. */
  onTabOrderChange: (order: readonly SurfaceRef[]) => void;
}

function ChooseProjectState({ chatId, onProjectBound }: { chatId: string; onProjectBound: (projectId: string) => void }) {
  const [assigning, setAssigning] = useState(false);
  const [error, setError] = useState<string | null>(null);
  const assign = async (projectId: string | null) => {
    if (projectId === null || assigning) return;
    setAssigning(true);
    setError(null);
    try {
      await moveChatToProject(chatId, projectId);
      notifyChatsChanged();
      onProjectBound(projectId);
    } catch (failure) {
      setError(failure instanceof ChatRequestError && failure.message !== '' ? failure.message : CHAT_BAND_TEXTS.assignProjectFailed);
    } finally {
      setAssigning(false);
    }
  };
  return (
    <div data-testid="contextual-choose-project" className="flex flex-col items-start gap-3 p-6">
      <h2 className="text-sm font-medium">{CHAT_BAND_TEXTS.chooseProjectHeading}</h2>
      <p className="text-sm text-muted-foreground">{CHAT_BAND_TEXTS.chooseProjectText}</p>
      <fieldset disabled={assigning} aria-busy={assigning || undefined} className="flex items-center gap-2">
        <ProjectPickerChip projectId={null} onChange={(projectId) => void assign(projectId)} />
        {assigning ? (
          <span role="status" className="text-sm text-muted-foreground">
            {CHAT_BAND_TEXTS.assigningProject}
          </span>
        ) : null}
      </fieldset>
      {error !== null ? (
        <Alert variant="destructive" data-testid="contextual-choose-project-error">
          <AlertDescription>{error}</AlertDescription>
        </Alert>
      ) : null}
    </div>
  );
}

/** The panel of each open App, kept mounted while another tab shows; its view is the App kind's. */
function AppPanels({ chatId, appIds, activeApp, isPanelVisible }: { chatId: string; appIds: readonly string[]; activeApp: SurfaceRef | null; isPanelVisible: boolean }) {
  const kinds = useSurfaceKinds();
  return appIds.map((reference) => {
    const surface = `app:${reference}`;
    const of = kinds.surfaceOf(surface);
    const View = of?.definition.panel === undefined ? null : panelViewOf(of.definition, of.definition.panel);
    const isActive = activeApp === surface;
    return (
      <div key={surface} data-testid="contextual-app-panel" data-app-id={reference} hidden={!isActive} className="absolute inset-0 overflow-auto">
        <SurfaceActiveContext.Provider value={isActive && isPanelVisible}>
          {View === null ? null : (
            <View
              id={reference}
              surface={surface}
              isShown={isActive && isPanelVisible}
              isNamed={isActive}
              projectId=""
              projectName=""
              chatId={chatId === NEW_CHAT_KEY ? null : chatId}
              item={undefined}
              workspace={{ open: () => undefined, close: () => undefined, nameOf: () => undefined }}
            />
          )}
        </SurfaceActiveContext.Provider>
      </div>
    );
  });
}

/** Sets or removes the "surface" parameter; choosing another App drops the App's own parameters. */
/** The element id of a surface's tab, which also labels its panel. */
function contextualTabId(ref: SurfaceRef): string {
  return `contextual-tab-${ref.replace(/[^\w-]/g, '-')}`;
}

function withSurface(current: URLSearchParams, next: SurfaceRef | null): URLSearchParams {
  const query = new URLSearchParams(current);
  if (next !== null && parseAppSurface(next) !== null && next !== current.get(SURFACE_PARAMETER)) {
    for (const name of APP_PARAMETERS) query.delete(name);
  }
  if (next === null) query.delete(SURFACE_PARAMETER);
  else query.set(SURFACE_PARAMETER, next);
  return query;
}

export function ChatContextualPanel({ chatId, appId, appName, onCloseApp, onProjectBound, onTabOrderChange }: ChatContextualPanelProps) {
  const scope = chatWorkspaceScope(chatId);
  const { t } = useTexts('projects');
  const layout = useWorkspaceLayout();
  const plans = usePlanDocuments();
  const [params, setParams] = useSearchParams();
  const surface = params.get(SURFACE_PARAMETER);
  const stored = readWorkspaceTabs(scope);
  const [sources, setSources] = useState<BandSources>(() => readBandSources(stored, surface));
  const [order, setOrder] = useState<readonly SurfaceRef[]>(() => stored.openSurfaceOrder);
  // The open sources' names: the stored ones, then each as it is opened or resolved.
  const [sourceLabels, setSourceLabels] = useState<Readonly<Record<string, string>>>(() => stored.sourceLabels);
  // Bumped after the band writes the stored Apps, so the render reads them again.
  const [, setAppsVersion] = useState(0);
  if (surface === SOURCES_SURFACE && !sources.sourcesOpen) setSources({ ...sources, sourcesOpen: true });

  const openDocuments = plans?.openDocuments ?? [];
  const appIds = bandAppIds(stored, appId);
  const tabOrder = bandTabOrder(
    order,
    openDocuments.map((document) => document.id),
    sources,
    appIds,
  );
  const orderKey = tabOrder.join('\n');
  const isPlanActive = parsePlanSurface(surface) !== null && plans?.activeDocument != null;
  const activeSource = isOpenSourceSurface(surface, sources) ? surface : null;
  const activeApp = appId !== undefined && !isPlanActive && activeSource === null ? `app:${appId}` : null;

  const show = useCallback(
    (next: SurfaceRef | null, replace = false) => {
      setParams((current) => withSurface(current, next), { replace });
      if (next !== null && !layout.contextualVisible) layout.setContextualVisible(true);
    },
    [setParams, layout],
  );

  const openSource = useCallback(
    (source: { id: string; name: string }) => {
      setSources((current) => withOpenSource(current, source.id));
      setSourceLabels((labels) => ({ ...labels, [source.id]: source.name }));
      show(sourceSurface(source.id));
    },
    [show],
  );

  // A source that another part of the chat opens (a file, a published artifact, a cited chat file) takes its tab here.
  useSessionSourceOpener(chatId, openSource);

  // The stored Sources or source shows in the location when it names nothing; a source that is not
  // open leaves it.
  const startSurface = useRef(surface === null && isOpenSourceSurface(stored.activeSurface, sources) ? stored.activeSurface : null);
  useEffect(() => {
    if (startSurface.current !== null) show(startSurface.current, true);
    startSurface.current = null;
  }, [show]);
  const isStaleSource = parseSourceSurface(surface) !== null && activeSource === null;
  useEffect(() => {
    if (isStaleSource) show(null, true);
  }, [isStaleSource, show]);

  // An active App or plan document shows the panel.
  const showsContent = activeApp !== null || isPlanActive;
  useEffect(() => {
    if (showsContent && !layout.contextualVisible) layout.setContextualVisible(true);
  }, [showsContent, layout]);

  const drag = useTabReorderDrag(tabOrder, setOrder);
  const isReordering = drag.isReordering;
  // The band's part of the stored tabs, after each change but the first and not while a tab moves.
  const isFirstRun = useRef(true);
  useEffect(() => {
    if (isFirstRun.current) {
      isFirstRun.current = false;
      return;
    }
    if (isReordering) return;
    const current = readWorkspaceTabs(scope);
    saveWorkspaceTabs(scope, withBandTabs(current, sources, sourceLabels, orderKey === '' ? [] : orderKey.split('\n'), surface));
  }, [scope, sources, sourceLabels, orderKey, surface, isReordering]);
  useEffect(() => onTabOrderChange(orderKey === '' ? [] : orderKey.split('\n')), [orderKey, onTabOrderChange]);

  const closeApp = (app: SurfaceRef) => {
    const wasActive = app === activeApp;
    saveWorkspaceTabs(scope, withoutApp(readWorkspaceTabs(scope), app));
    setAppsVersion((version) => version + 1);
    if (!wasActive) return;
    const next = surfaceAfterAppClose(tabOrder, app, sources.sourcesOpen);
    if (next === null) onCloseApp?.();
    else show(next);
  };

  const closeSource = (closing: SurfaceRef) => {
    const closed = closeBandSource(sources, closing);
    setSources(closed.sources);
    if (surface === closing) show(closed.next);
  };

  const appLabel = (reference: string) => (`app:${reference}` === activeApp ? appName : undefined) ?? stored.appLabels[reference] ?? t('surfaces.workspace.app');
  const tabOf = (ref: SurfaceRef) => {
    const planId = parsePlanSurface(ref);
    if (planId !== null) return <PlanDocumentTab key={ref} documentId={planId} drag={drag.getTabDragProps(ref)} />;
    const sourceId = parseSourceSurface(ref);
    const reference = parseAppSurface(ref);
    const label =
      ref === SOURCES_SURFACE
        ? t('surfaces.workspace.sources')
        : sourceId !== null
          ? (sourceLabels[sourceId] ?? t('surfaces.workspace.source'))
          : appLabel(reference ?? '');
    const Icon = ref === SOURCES_SURFACE ? Library : sourceId !== null ? Quote : LayoutGrid;
    const isApp = reference !== null;
    const id = contextualTabId(ref);
    return (
      <SurfaceTab
        key={ref}
        id={id}
        testId={isApp ? 'contextual-app-tab' : sourceId !== null ? 'contextual-source-tab' : 'contextual-sources-tab'}
        label={label}
        icon={<Icon aria-hidden="true" />}
        selected={isApp ? ref === activeApp : ref === activeSource}
        ariaControls={isApp ? undefined : 'contextual-source-panel'}
        closeLabel={t('surfaces.workspace.closeTab', { label })}
        onSelect={() => show(ref)}
        onClose={() => (isApp ? closeApp(ref) : closeSource(ref))}
        drag={drag.getTabDragProps(ref)}
      />
    );
  };

  const activeSourceId = parseSourceSurface(activeSource);
  const hasChat = chatId !== NEW_CHAT_KEY;
  const offersProjects = onProjectBound !== undefined && activeApp === null && !isPlanActive && activeSource === null;
  const isAnnotatable = layout.contextualVisible && (activeSource !== null || isPlanActive);
  return (
    <>
      <SurfaceTabStrip
        label={CHAT_BAND_TEXTS.contextualSurfaces}
        emptyText={CHAT_BAND_TEXTS.noSurfaces}
        actions={
          <>
            {(activeApp !== null || activeSource !== null || isPlanActive) && <ContextualMaximizeToggle />}
            <AnnotateSurfaceToggle isEnabled={layout.contextualVisible && (activeApp !== null || activeSource !== null || isPlanActive)} />
            <ContextualHideButton />
          </>
        }
      >
        {tabOrder.map(tabOf)}
      </SurfaceTabStrip>
      <div className="relative min-h-0 flex-1">
        <Suspense fallback={null}>
          <AppPanels chatId={chatId} appIds={appIds} activeApp={activeApp} isPanelVisible={layout.contextualVisible} />
        </Suspense>
        {activeApp === null ? (
          <div className="absolute inset-0 overflow-auto">
            <AnnotatableResourcePanel chatId={hasChat ? chatId : null} resourceKey={isPlanActive ? surface : activeSource} active={isAnnotatable}>
              {isPlanActive ? (
                <PlanDocumentTabPanel />
              ) : activeSource !== null ? (
                <div role="tabpanel" id="contextual-source-panel" aria-labelledby={contextualTabId(activeSource)} data-surface={activeSource} className="h-full">
                  {activeSourceId === null ? (
                    <SessionSourcesInventory chatId={chatId} projectId={null} projectName={null} onOpenSource={openSource} />
                  ) : hasChat ? (
                    <SessionSourceResolver
                      key={activeSourceId}
                      chatId={chatId}
                      sourceId={activeSourceId}
                      onResolved={(name) => setSourceLabels((labels) => (labels[activeSourceId] === name ? labels : { ...labels, [activeSourceId]: name }))}
                      onUnavailable={() => closeSource(activeSource)}
                    />
                  ) : null}
                </div>
              ) : offersProjects ? (
                <ChooseProjectState chatId={chatId} onProjectBound={onProjectBound} />
              ) : (
                <p className="p-6 text-sm text-muted-foreground">{CHAT_BAND_TEXTS.emptyPanel}</p>
              )}
            </AnnotatableResourcePanel>
          </div>
        ) : null}
      </div>
    </>
  );
}

/** The chat menu's pin toggle and its way to a new chat. */
export function StandaloneChatMenuItems({ chatId }: { chatId: string }) {
  return (
    <>
      <ChatPinMenuItem chatId={chatId} />
      <DropdownMenuItem asChild data-testid="chat-new-thread-menu-item">
        <Link to="/chat/new">{CHAT_BAND_TEXTS.newThread}</Link>
      </DropdownMenuItem>
    </>
  );
}
