// The window's own navigation row: search, the sidebar toggle and history steps. The badges only
// show the shortcuts; the frame and the search handle the keys.
import { ArrowLeft, ArrowRight, PanelLeftClose, PanelLeftOpen, Search } from 'lucide-react';
import type { ReactNode } from 'react';
import { useTexts } from '../../platform/i18n';
import {
  CHROME_CONTROL_SIZE_CLASS,
  chromeIconButtonClassName,
  KBD_HINT_CLASS,
  mergeClassNames,
  shortcutHint,
  Tooltip,
  TooltipContent,
  TooltipProvider,
  TooltipTrigger,
} from '../../platform/ui';

export interface TitlebarNavigationProps {
  isSidebarCollapsed: boolean;
  onToggleSidebar: () => void;
  onSidebarHoverChange?: (isHovered: boolean) => void;
  showHistoryControls?: boolean;
  isSearchControlVisible?: boolean;
  onOpenSearch?: () => void;
  controlSizeClassName?: string;
  iconSizeClassName?: string;
  className?: string;
}

function ChromeTooltip({ label, shortcut, children }: { label: string; shortcut?: string; children: ReactNode }) {
  return (
    <Tooltip>
      <TooltipTrigger asChild>{children}</TooltipTrigger>
      <TooltipContent side="bottom">
        {label}
        {shortcut ? <kbd className={KBD_HINT_CLASS}>{shortcut}</kbd> : null}
      </TooltipContent>
    </Tooltip>
  );
}

export function TitlebarNavigation({
  isSidebarCollapsed,
  onToggleSidebar,
  onSidebarHoverChange,
  showHistoryControls = true,
  isSearchControlVisible = false,
  onOpenSearch,
  controlSizeClassName = CHROME_CONTROL_SIZE_CLASS,
  iconSizeClassName,
  className,
}: TitlebarNavigationProps) {
  const { t } = useTexts('sidebar');
  const buttonClass = chromeIconButtonClassName(controlSizeClassName, iconSizeClassName);
  const toggleLabel = isSidebarCollapsed ? t('chrome.openSidebar') : t('chrome.closeSidebar');
  const ToggleIcon = isSidebarCollapsed ? PanelLeftOpen : PanelLeftClose;
  return (
    <TooltipProvider delayDuration={300}>
      <div data-testid="sidebar-titlebar-nav" className={mergeClassNames('flex items-center gap-0.5', className)}>
        {isSearchControlVisible ? (
          <ChromeTooltip label={t('chrome.search')} shortcut={shortcutHint('J')}>
            <button type="button" data-testid="sidebar-search-button" aria-label={t('chrome.search')} className={buttonClass} onClick={onOpenSearch}>
              <Search aria-hidden="true" />
            </button>
          </ChromeTooltip>
        ) : null}
        <ChromeTooltip label={toggleLabel} shortcut={shortcutHint('B')}>
          <button
            type="button"
            data-testid={isSidebarCollapsed ? 'sidebar-expand-button' : 'sidebar-collapse-button'}
            aria-label={toggleLabel}
            className={buttonClass}
            onPointerEnter={() => onSidebarHoverChange?.(true)}
            onPointerLeave={() => onSidebarHoverChange?.(false)}
            onClick={onToggleSidebar}
          >
            <ToggleIcon aria-hidden="true" />
          </button>
        </ChromeTooltip>
        {showHistoryControls ? (
          <>
            <ChromeTooltip label={t('chrome.back')}>
              <button type="button" data-testid="window-nav-back" aria-label={t('chrome.back')} className={buttonClass} onClick={() => window.history.go(-1)}>
                <ArrowLeft aria-hidden="true" />
              </button>
            </ChromeTooltip>
            <ChromeTooltip label={t('chrome.forward')}>
              <button type="button" data-testid="window-nav-forward" aria-label={t('chrome.forward')} className={buttonClass} onClick={() => window.history.go(1)}>
                <ArrowRight aria-hidden="true" />
              </button>
            </ChromeTooltip>
          </>
        ) : null}
      </div>
    </TooltipProvider>
  );
}
