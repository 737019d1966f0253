// The start of a contextual panel's tab strip inside the desktop shell while the sidebar is hidden:
// room for the window's own controls, then the sidebar toggle and history buttons.
import { isDesktopShell } from '../../platform/desktop';
import { TRAFFIC_LIGHTS_SPACER_CLASS } from '../../platform/ui';
import { TitlebarNavigation } from './TitlebarNavigation';
import { useWorkspaceLayout } from './workspaceLayoutContext';

/** Inside the desktop shell with the sidebar hidden, the strip starts with the window's own controls. */
export function WindowNavigation({ hasChat }: { hasChat: boolean }) {
  const layout = useWorkspaceLayout();
  if (!isDesktopShell() || !layout.sidebarCollapsed || (hasChat && layout.chatPosition === 'left')) return null;
  return (
    <>
      <div data-testid="desktop-traffic-lights-spacer" className={TRAFFIC_LIGHTS_SPACER_CLASS} />
      <TitlebarNavigation isSidebarCollapsed={layout.sidebarCollapsed} onToggleSidebar={layout.toggleSidebar} />
    </>
  );
}

