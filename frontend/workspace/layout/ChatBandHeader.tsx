// The header bar of a chat band: in the desktop shell with the sidebar collapsed the window
// controls' spacer and the window's navigation come first (in a project's chat only while the chat
// is on the left, since the panel's tab strip has them otherwise); for a project's
// chat, the way back to the project (outside the shell, whose window has its own) and the project's
// icon; then the title the band gives; at the right its extra controls, the chat menu and, while the panel is hidden,
// "Open panel".
import { Ellipsis, PanelRightOpen } from 'lucide-react';
import { useEffect, useRef, type ReactNode } from 'react';
import { isDesktopShell } from '../../platform/desktop';
import { useTexts } from '../../platform/i18n';
import { BackToProjectsLinkOnDemand } from '../../platform/routing';
import {
  Button,
  CHROME_CONTROL_SIZE_CLASS,
  chromeIconButtonClassName,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuTrigger,
  ProjectIcon,
  type ProjectAppearance,
  TRAFFIC_LIGHTS_SPACER_CLASS,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
  WindowTopBar,
} from '../../platform/ui';
import { TitlebarNavigation } from './TitlebarNavigation';
import { useWorkspaceLayout } from './workspaceLayoutContext';

/** The project a chat belongs to, as its header shows it. */
export interface ChatBandProject {
  id: string;
  name: string;
  appearance: ProjectAppearance | null;
}

export interface ChatBandHeaderProps {
  /** The chat's project: its way back and its icon come before the title. */
  project?: ChatBandProject | undefined;
  /** The title part: icons, titles, separators. */
  children: ReactNode;
  /** Controls placed before the menu. */
  actions?: ReactNode;
  /** The chat menu's items. */
  menuItems: ReactNode;
  /**
   * The window's controls and navigation whatever the chat's side (a chat without a project, whose
   * panel does not carry them); otherwise only while the chat is on the left.
   */
  windowControlsOnEitherSide?: boolean;
  /** Whether "Open panel" is offered while the panel is hidden. */
  canOpenPanel?: boolean;
  onOpenPanel?: () => void;
}

export function ChatBandHeader({ project, children, actions, menuItems, windowControlsOnEitherSide = false, canOpenPanel = true, onOpenPanel }: ChatBandHeaderProps) {
  const { t } = useTexts('common');
  const layout = useWorkspaceLayout();
  const openPanelRef = useRef<HTMLButtonElement>(null);
  // When the panel hides with the focus in it (or lost), the focus goes to "Open panel".
  const wasVisible = useRef(layout.contextualVisible);
  useEffect(() => {
    const active = document.activeElement;
    const focusWasInPanel = active === null || active === document.body || active.closest('[data-slot="workspace-split-panel"]') !== null;
    if (wasVisible.current && !layout.contextualVisible && focusWasInPanel) openPanelRef.current?.focus({ preventScroll: true });
    wasVisible.current = layout.contextualVisible;
  }, [layout.contextualVisible]);
  const isDesktop = isDesktopShell();
  const showsWindowNavigation = isDesktop && layout.sidebarCollapsed && (windowControlsOnEitherSide || layout.chatPosition === 'left');
  return (
    <WindowTopBar testId="chat-band-header" className="border-b border-border" contentClassName="gap-1.5 px-2">
      {showsWindowNavigation ? (
        <>
          <div data-testid="desktop-traffic-lights-spacer" className={TRAFFIC_LIGHTS_SPACER_CLASS} />
          <TitlebarNavigation isSidebarCollapsed={layout.sidebarCollapsed} onToggleSidebar={layout.toggleSidebar} />
        </>
      ) : null}
      {project && !isDesktop ? <BackToProjectsLinkOnDemand variant="icon" projectId={project.id} projectName={project.name} /> : null}
      <div className="flex min-w-0 flex-1 items-center gap-1.5">
        {project ? <ProjectIcon appearance={project.appearance} /> : null}
        {children}
      </div>
      {actions}
      <DropdownMenu>
        <DropdownMenuTrigger asChild>
          <Button
            type="button"
            variant="ghost"
            size="icon"
            data-testid="chat-band-menu-button"
            aria-label={t('chatExport.options')}
            className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}
          >
            <Ellipsis aria-hidden="true" />
          </Button>
        </DropdownMenuTrigger>
        <DropdownMenuContent align="end" data-testid="chat-band-menu">
          {menuItems}
        </DropdownMenuContent>
      </DropdownMenu>
      {canOpenPanel && !layout.contextualVisible ? (
        <TooltipProvider delayDuration={300}>
          <Tooltip>
            <TooltipTrigger asChild>
              <button
                ref={openPanelRef}
                type="button"
                data-testid="map-visibility-toggle"
                aria-label={t('chatBand.openPanel')}
                className={chromeIconButtonClassName(CHROME_CONTROL_SIZE_CLASS)}
                onClick={() => (onOpenPanel ? onOpenPanel() : layout.setContextualVisible(true))}
              >
                <PanelRightOpen aria-hidden="true" />
              </button>
            </TooltipTrigger>
            <TooltipContent side="bottom">{t('chatBand.openPanel')}</TooltipContent>
          </Tooltip>
        </TooltipProvider>
      ) : null}
    </WindowTopBar>
  );
}
