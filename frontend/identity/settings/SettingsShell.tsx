// The frame of every settings page: on medium and wider windows two columns of the window's height
// that scroll on their own, the sidebar (as wide as the workspace's sidebar was left) and the page
// centred beside it; on narrow windows the sidebar stands above the page. Inside the desktop shell
// both columns leave room at the top for the title bar, which moves the window.
import { ArrowLeft } from 'lucide-react';
import type { CSSProperties, ReactNode } from 'react';
import { Link } from 'react-router';
import { DesktopDragRegion, FOCUS_RING_CLASSES, ROUTE_PATHS, TITLEBAR_HEIGHT_CLASS, isDesktopShell, mergeClassNames, useTexts } from '../../platform';
import { storedSidebarWidth } from '../../workspace/contracts';
import { SettingsNavigation } from './SettingsNavigation';
import type { SettingsNavId } from './settingsNavigation';

export interface SettingsShellProps {
  /** The navigation identifier of the page shown. */
  current: SettingsNavId;
  children?: ReactNode;
}

export function SettingsShell({ current, children }: SettingsShellProps) {
  const { t } = useTexts('common');
  const isDesktop = isDesktopShell();
  const titleBarRoom = isDesktop ? <div aria-hidden="true" className={mergeClassNames('shrink-0', TITLEBAR_HEIGHT_CLASS)} /> : null;
  const sidebarWidth = { '--settings-sidebar-width': `${String(storedSidebarWidth())}px` } as CSSProperties;
  return (
    <div data-slot="settings-shell" data-current={current} className="flex min-h-dvh flex-col bg-background text-foreground md:h-dvh md:flex-row">
      <DesktopDragRegion />
      <aside
        style={sidebarWidth}
        className="flex shrink-0 flex-col border-b border-border bg-sidebar md:w-(--settings-sidebar-width) md:overflow-y-auto md:border-r md:border-b-0"
      >
        {titleBarRoom}
        <div className="flex flex-col gap-4 p-3">
          <Link
            to={ROUTE_PATHS.projects}
            className={mergeClassNames(
              'flex h-8 w-fit items-center gap-2 rounded-md px-2 text-sm text-muted-foreground transition-colors hover:bg-secondary-hover hover:text-foreground',
              FOCUS_RING_CLASSES,
            )}
          >
            <ArrowLeft aria-hidden="true" className="size-4" />
            {t('settingsNav.back')}
          </Link>
          <SettingsNavigation current={current} />
        </div>
      </aside>
      <main data-slot="settings-content" className="flex min-w-0 flex-1 flex-col md:overflow-y-auto">
        {titleBarRoom}
        <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 px-6 py-8">{children}</div>
      </main>
    </div>
  );
}
