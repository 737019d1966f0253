// The frame of the signed-in workspace pages: the sidebar column (expanded, the rail in a browser,
// or hidden inside the desktop shell) and the page in the main area beside it. It owns what is the
// same on all those pages: navigation, the footer with the account menu, the column's width and
// collapse, the workspace shortcuts, the global dialogs and the current project's threads.
import { PanelLeftOpen, Plus, Search, SquarePen, Store } from 'lucide-react';
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type AnimationEvent, type CSSProperties, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import { usePrefersReducedMotion } from '../../platform/appearance';
import { isDesktopShell } from '../../platform/desktop';
import { CHATS_CHANGED_EVENT, dispatchWindowEvent, subscribeGlobalWorkspaceEvents } from '../../platform/events';
import { useTexts } from '../../platform/i18n';
import { MainLandmark, onDemandModule, routePath, ROUTE_PATHS } from '../../platform/routing';
import {
  BrandMark,
  chromeIconButtonClassName,
  DesktopDownloadCard,
  DesktopDragRegion,
  KBD_HINT_CLASS,
  mergeClassNames,
  shortcutHint,
  Skeleton,
  TITLEBAR_HEIGHT_CLASS,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  TooltipVariantContext,
  TRAFFIC_LIGHTS_SPACER_CLASS,
  WindowTopBar,
} from '../../platform/ui';
import { DesktopUpdateButtonOnDemand } from '../../platform/updates';
import { ProjectThreadsContext, useProjectThreads } from '../../chat';
import { AccountMenu } from '../shell/AccountMenu';
import { FeedbackButton, FeedbackDialog, useFeedbackCapture, useFeedbackShortcut } from '../shell/feedback';
import { GlobalSearchDialog } from '../shell/globalSearchOnDemand';
import { TitlebarNavigation } from '../layout/TitlebarNavigation';
import { useWorkspaceLayout } from '../layout/workspaceLayoutContext';
import { useCurrentNavigationTarget } from './currentNavigation';
import { SidebarCollectionsScroll } from './SidebarCollectionsScroll';
import { SidebarMoreNavigation, SidebarNavItem, type SidebarMode } from './SidebarNavigation';
import { SidebarResizeHandle, type SidebarGeometryWriter } from './SidebarResizeHandle';
import { isNewChatPath, mainAreaKind } from './signedInPaths';
import { useSignedInResets } from './signedInResets';
import { contentStateAfterAnimation, contentStateForModeChange, initialContentState } from './sidebarModeTransition';
import { useCurrentProject } from './useCurrentProject';
import { PinnedSection, preloadSidebarLists, ProjectsSection, SessionsSection } from './SidebarCollections';
import { useSidebarCollections } from './useSidebarCollections';
import type { RailCollectionsProps } from './RailCollections';
import { RailCollectionsStandIn } from './RailCollectionsStandIn';
import { useWorkspaceShortcuts } from './workspaceShortcuts';
import './sidebar.css';

const RAIL_WIDTH = '3.5rem';

const sidebarDialogs = onDemandModule(() => import('./sidebarDialogs'));
const SidebarDialogsOnDemand = sidebarDialogs.view((dialogs) => dialogs.SidebarDialogs);
// The rail's popovers load on demand; until they are in, their buttons stand in their place.
const railCollections = onDemandModule(() => import('./RailCollections'));
const RailCollectionsOnDemand = railCollections.view(
  (module) => module.RailCollections,
  (props: RailCollectionsProps) => <RailCollectionsStandIn onPress={(testId) => props.onStandInPress?.(testId)} />,
);
/** How long a content animation may take before the frame moves on without its end event. */
const ANIMATION_FALLBACK_MS = 600;

export interface SidebarLayoutProps {
  children: ReactNode;
  inProject: boolean;
}

const MAIN_AREA_CLASSES = {
  workspace: 'flex flex-col overflow-hidden',
  list: 'flex flex-col overflow-hidden px-6 py-8',
  page: 'overflow-y-auto px-6 py-8',
} as const;

export function SidebarLayout({ children, inProject }: SidebarLayoutProps) {
  const { t } = useTexts('common');
  const { pathname } = useLocation();
  const layout = useWorkspaceLayout();
  const { sidebarCollapsed, sidebarWidth, toggleSidebar, setSidebarCollapsed } = layout;
  const isDesktop = isDesktopShell();
  const reducedMotion = usePrefersReducedMotion();
  const mode: SidebarMode = sidebarCollapsed ? 'rail' : 'expanded';

  const rootRef = useRef<HTMLDivElement>(null);
  const columnRef = useRef<HTMLElement>(null);
  const spacerRef = useRef<HTMLDivElement>(null);
  const accountTriggerRef = useRef<HTMLButtonElement>(null);
  const [isDragging, setDragging] = useState(false);
  const [isSearchOpen, setSearchOpen] = useState(false);
  const feedback = useFeedbackCapture();

  useSignedInResets();

  // The chat list changes the server announces reach every view that follows "chats-changed".
  useLayoutEffect(
    () =>
      subscribeGlobalWorkspaceEvents(
        ['chats'],
        () => {
          dispatchWindowEvent(CHATS_CHANGED_EVENT);
          return Promise.resolve();
        },
        { isImmediate: false },
      ),
    [],
  );

  useWorkspaceShortcuts({ onToggleSidebar: toggleSidebar, onOpenSearch: () => setSearchOpen(true) });
  useFeedbackShortcut({ onOpen: feedback.open, isCapturing: feedback.isCapturing, isOpen: feedback.isOpen });

  // Content transition between modes.
  const context = useMemo(() => ({ isDesktop, reducedMotion }), [isDesktop, reducedMotion]);
  const [content, setContent] = useState(() => initialContentState(mode, context));
  const [shownMode, setShownMode] = useState(mode);
  if (shownMode !== mode) {
    setShownMode(mode);
    setContent(contentStateForModeChange(mode, context));
  }
  const advance = useCallback(() => setContent((current) => contentStateAfterAnimation(current, mode, context)), [mode, context]);
  useLayoutEffect(() => {
    if (content.phase === 'idle') return undefined;
    const timer = setTimeout(advance, ANIMATION_FALLBACK_MS);
    return () => clearTimeout(timer);
  }, [content, advance]);
  const onContentAnimationEnd = (event: AnimationEvent<HTMLDivElement>) => {
    if (event.target === event.currentTarget) advance();
  };

  // Widths are written to the elements directly, so a drag preview and the stored state share one
  // writer and a drag re-renders nothing.
  const writeWidth = useCallback(
    (collapsed: boolean, width: number) => {
      const column = columnRef.current;
      const root = rootRef.current;
      if (!column || !root) return;
      if (!isDesktop && collapsed) {
        column.style.width = RAIL_WIDTH;
        root.style.setProperty('--workspace-sidebar-inset', RAIL_WIDTH);
        return;
      }
      const value = collapsed ? '0px' : `${String(width)}px`;
      column.style.width = value;
      if (spacerRef.current) spacerRef.current.style.width = value;
      root.style.setProperty('--workspace-sidebar-inset', value);
    },
    [isDesktop],
  );
  useLayoutEffect(() => writeWidth(sidebarCollapsed, sidebarWidth), [writeWidth, sidebarCollapsed, sidebarWidth]);
  const latest = useRef({ sidebarCollapsed, sidebarWidth });
  useLayoutEffect(() => {
    latest.current = { sidebarCollapsed, sidebarWidth };
  });
  const geometry = useMemo<SidebarGeometryWriter>(
    () => ({
      preview: (width) => writeWidth(false, width),
      restore: () => writeWidth(latest.current.sidebarCollapsed, latest.current.sidebarWidth),
      setDragging,
    }),
    [writeWidth],
  );

  const currentProject = useCurrentProject(pathname);
  const projectThreads = useProjectThreads(currentProject);
  const target = useCurrentNavigationTarget();
  const collections = useSidebarCollections(target);
  const { requests } = collections;
  useLayoutEffect(() => preloadSidebarLists(), []);
  // The rail's popovers load when the page is idle; a button pressed before they are in opens its popover once they are.
  const [railRequest, setRailRequest] = useState<string | null>(null);
  useLayoutEffect(() => railCollections.preloadWhenIdle(), []);
  const newChatHref = currentProject === null ? ROUTE_PATHS.newChat : `${ROUTE_PATHS.newChat}?project=${encodeURIComponent(currentProject)}`;

  const renderedMode = content.renderedMode;
  const isRail = renderedMode === 'rail';
  const isHiddenInShell = isDesktop && sidebarCollapsed;
  const area = mainAreaKind(pathname);
  const transitionClass = isDragging || reducedMotion ? '' : 'transition-[width] duration-(--dur-base) ease-out';

  return (
    <TooltipProvider delayDuration={300}>
      <ProjectThreadsContext.Provider value={projectThreads}>
        <div
          ref={rootRef}
          data-slot="signed-in-layout"
          data-testid="sidebar-layout"
          data-in-project={inProject}
          className="relative flex h-screen min-h-0 w-full overflow-hidden bg-background"
          style={{ '--workspace-sidebar-inset': sidebarCollapsed ? (isDesktop ? '0px' : RAIL_WIDTH) : `${String(sidebarWidth)}px` } as CSSProperties}
        >
          {isDesktop ? <div ref={spacerRef} data-testid="sidebar-spacer" aria-hidden="true" className={mergeClassNames('h-full shrink-0', transitionClass)} /> : null}
          <aside
            ref={columnRef}
            data-testid="sidebar"
            data-mode={mode}
            data-rendered-mode={renderedMode}
            aria-hidden={isHiddenInShell || undefined}
            inert={isHiddenInShell || undefined}
            className={mergeClassNames(
              'h-full shrink-0 bg-sidebar',
              isDesktop ? 'fixed inset-y-0 left-0 z-30' : 'relative',
              isHiddenInShell ? 'pointer-events-none overflow-hidden border-r-0' : 'border-r border-border',
              transitionClass,
            )}
          >
            <TooltipVariantContext.Provider value="sidebar">
              <div
                data-slot="sidebar-content"
                data-animation={content.animation ?? undefined}
                onAnimationEnd={onContentAnimationEnd}
                className="grid h-full min-w-0 grid-cols-[minmax(0,1fr)] grid-rows-[auto_minmax(0,1fr)_auto] overflow-hidden"
              >
                <header className="flex min-w-0 flex-col gap-1 pb-2">
                  {isDesktop ? (
                    <WindowTopBar testId="sidebar-top-bar" contentClassName="gap-1 pr-2">
                      <div id="desktop-traffic-lights-spacer" className={TRAFFIC_LIGHTS_SPACER_CLASS} />
                      <TitlebarNavigation isSidebarCollapsed={sidebarCollapsed} onToggleSidebar={toggleSidebar} />
                    </WindowTopBar>
                  ) : null}
                  {isRail ? (
                    <div className="flex flex-col items-center gap-1 px-2 pt-3">
                      {content.phase === 'exit' ? (
                        <Skeleton className="size-8 rounded-md" />
                      ) : (
                        <BrandMark format="isotype" accessibleName={t('shell.brand')} data-testid="sidebar-brand" className="size-8" />
                      )}
                      <RailButton label={t('shell.openSidebar')} shortcut={shortcutHint('B')} testId="sidebar-expand-button" onClick={() => setSidebarCollapsed(false)}>
                        <PanelLeftOpen aria-hidden="true" />
                      </RailButton>
                      <RailButton label={t('shell.search')} shortcut={shortcutHint('J')} testId="sidebar-search-button" onClick={() => setSearchOpen(true)}>
                        <Search aria-hidden="true" />
                      </RailButton>
                      <hr className="my-1 w-6 border-border" />
                    </div>
                  ) : (
                    <div className={mergeClassNames('flex min-w-0 items-center justify-between gap-2 px-3', isDesktop ? 'pt-1' : 'pt-3')}>
                      <span className="flex min-w-0 items-center gap-2">
                        {content.phase === 'exit' ? (
                          <Skeleton className="h-6 w-28 rounded-md" />
                        ) : (
                          <BrandMark format="signature" treatment="color" accessibleName={t('shell.brand')} data-testid="sidebar-brand" className="h-6 w-auto" />
                        )}
                        <span className="rounded-sm bg-primary/10 px-1.5 py-0.5 text-[0.625rem] font-semibold tracking-wide text-primary-ink">{t('shell.brandBadge')}</span>
                      </span>
                      {isDesktop ? null : (
                        <TitlebarNavigation
                          isSidebarCollapsed={false}
                          onToggleSidebar={toggleSidebar}
                          showHistoryControls={false}
                          isSearchControlVisible
                          onOpenSearch={() => setSearchOpen(true)}
                        />
                      )}
                    </div>
                  )}
                  <nav aria-label={t('shell.mainNavigation')} className={mergeClassNames('flex flex-col gap-0.5 px-2', isRail ? 'items-center' : 'pt-2')}>
                    <SidebarNavItem
                      to={newChatHref}
                      testId="sidebar-nav-new"
                      isActive={target.kind === 'new-session'}
                      icon={<SquarePen aria-hidden="true" />}
                      hoverIcon={<Plus aria-hidden="true" />}
                      label={t('shell.nav.new')}
                      collapsedTooltip={t('shell.nav.newSession')}
                      mode={renderedMode}
                    />
                    <SidebarNavItem
                      to={routePath('marketplaces')}
                      testId="sidebar-nav-marketplaces"
                      isActive={target.kind === 'list' && target.list === 'marketplaces'}
                      icon={<Store aria-hidden="true" />}
                      label={t('shell.nav.marketplaces')}
                      mode={renderedMode}
                    />
                    <SidebarMoreNavigation mode={renderedMode} />
                    {isRail ? <RailCollectionsOnDemand state={collections} openFirst={railRequest} onStandInPress={setRailRequest} /> : null}
                  </nav>
                </header>
                <SidebarCollectionsScroll className="min-h-0">
                  {isRail ? null : (
                    <>
                      <PinnedSection state={collections} />
                      <ProjectsSection state={collections} />
                      <SessionsSection state={collections} />
                    </>
                  )}
                </SidebarCollectionsScroll>
                <footer className={mergeClassNames('flex flex-col gap-2 border-t border-border p-2', isRail && 'items-center')}>
                  {isDesktop ? null : <DesktopDownloadCard isCollapsed={isRail} onDismiss={() => accountTriggerRef.current?.focus()} />}
                  {isRail ? (
                    <>
                      <FeedbackButton isCapturing={feedback.isCapturing} onOpen={feedback.open} />
                      <AccountMenu mode="rail" onOpenFeedback={feedback.open} triggerRef={accountTriggerRef} />
                    </>
                  ) : (
                    <div className="flex min-w-0 items-center gap-1">
                      <AccountMenu mode="expanded" triggerRef={accountTriggerRef} />
                      {isDesktop ? <DesktopUpdateButtonOnDemand /> : null}
                      <FeedbackButton isCapturing={feedback.isCapturing} onOpen={feedback.open} />
                    </div>
                  )}
                </footer>
              </div>
              {isDesktop && sidebarCollapsed ? null : <SidebarResizeHandle geometry={geometry} />}
            </TooltipVariantContext.Provider>
          </aside>
          <MainLandmark
            data-testid="main-area"
            data-area={area}
            className={mergeClassNames('relative min-h-0 min-w-0 flex-1', MAIN_AREA_CLASSES[area], isDesktop && 'flex flex-col', isNewChatPath(pathname) && 'flex flex-col')}
          >
            {children}
          </MainLandmark>
          {isHiddenInShell ? (
            <>
              <DesktopUpdateButtonOnDemand isCompact className="fixed bottom-3 left-3 z-40" />
              {inProject ? null : (
                <>
                  <DesktopDragRegion />
                  <div className={mergeClassNames('fixed top-0 left-0 z-50 flex items-center', TITLEBAR_HEIGHT_CLASS)}>
                    <div className={TRAFFIC_LIGHTS_SPACER_CLASS} />
                    <RailButton label={t('shell.openSidebar')} shortcut={shortcutHint('B')} testId="sidebar-floating-open" onClick={() => setSidebarCollapsed(false)}>
                      <PanelLeftOpen aria-hidden="true" />
                    </RailButton>
                  </div>
                </>
              )}
            </>
          ) : null}
          <GlobalSearchDialog isOpen={isSearchOpen} onOpenChange={setSearchOpen} />
          <FeedbackDialog open={feedback.isOpen} screenshot={feedback.screenshot} onClose={feedback.close} />
          {requests.renameTarget || requests.deleteTarget || requests.dialogTarget ? <SidebarDialogsOnDemand requests={requests} /> : null}
        </div>
      </ProjectThreadsContext.Provider>
    </TooltipProvider>
  );
}


interface RailButtonProps {
  label: string;
  shortcut: string;
  testId: string;
  onClick: () => void;
  children: ReactNode;
}

function RailButton({ label, shortcut, testId, onClick, children }: RailButtonProps) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>
        <button type="button" data-testid={testId} aria-label={label} className={chromeIconButtonClassName('size-8')} onClick={onClick}>
          {children}
        </button>
      </TooltipTrigger>
      <TooltipContent side="right">
        {label}
        <kbd className={KBD_HINT_CLASS}>{shortcut}</kbd>
      </TooltipContent>
    </Tooltip>
  );
}
