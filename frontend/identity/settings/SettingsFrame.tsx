// The two columns of every settings page: on medium and wider windows two columns of the window's
// height that scroll on their own, the sidebar (as wide as the workspace's sidebar was left) and
// the page centred beside it; on narrow windows the sidebar stands above the page. Inside the
// desktop shell both columns leave room at the top for the title bar, which moves the window.
// Light on purpose: the settings routes draw its skeleton while a page's code loads.
import type { ComponentPropsWithRef, CSSProperties, ReactNode } from 'react';
import { isDesktopShell } from '../../platform/desktop';
import { DesktopDragRegion, TITLEBAR_HEIGHT_CLASS, mergeClassNames } from '../../platform/ui';
import { storedSidebarWidth } from '../../workspace/contracts';

export interface SettingsFrameProps extends Omit<ComponentPropsWithRef<'div'>, 'children'> {
  /** What the sidebar column holds. */
  sidebar: ReactNode;
  /** The page, centred in the content column. */
  children?: ReactNode;
}

export function SettingsFrame({ sidebar, children, className, ...props }: SettingsFrameProps) {
  const titleBarRoom = isDesktopShell() ? <div aria-hidden="true" className={mergeClassNames('shrink-0', TITLEBAR_HEIGHT_CLASS)} /> : null;
  const sidebarWidth = { '--settings-sidebar-width': `${String(storedSidebarWidth())}px` } as CSSProperties;
  return (
    <div className={mergeClassNames('flex min-h-dvh flex-col bg-background text-foreground md:h-dvh md:flex-row', className)} {...props}>
      <DesktopDragRegion />
      <aside
        style={sidebarWidth}
        className="flex shrink-0 flex-col border-b border-border bg-sidebar md:w-(--settings-sidebar-width) md:overflow-y-auto md:border-r md:border-b-0"
      >
        {titleBarRoom}
        <div className="flex flex-col gap-4 p-3">{sidebar}</div>
      </aside>
      <main data-slot="settings-content" className="flex min-w-0 flex-1 flex-col md:overflow-y-auto">
        {titleBarRoom}
        <div className="mx-auto flex w-full max-w-3xl flex-col gap-6 px-6 py-8">{children}</div>
      </main>
    </div>
  );
}
