// The slots the app fills for the subsystems: what an earlier subsystem shows of a later one. The
// chat shows its chats in the workspace's workspaces, the later subsystems' parts in its views and
// their cards for their tools in its thread;
// the workspace shows the kinds of surfaces that each subsystem defines, the pinned items of the
// kinds its Pinned list lists, and the agents' schedule panel in a schedule's tab.
import type { ReactNode } from 'react';
import { ChatSlotsContext, ChatWorkspaceHostsContext, ThreadCardsProvider } from '../chat';
import { onDemandModule } from '../platform/routing';
import { PinSourcesProvider, SurfaceKindsProvider, WorkspacePartsContext, type OnDemandSurfaceKinds } from '../workspace';
import { CHAT_SLOTS } from './chatSlots';
import { CHAT_WORKSPACE_HOSTS } from './chatWorkspaceHosts';
import { PIN_SOURCES } from './pinSources';
import { THREAD_CARDS } from './threadCards';
import { WORKSPACE_PARTS } from './workspaceParts';

// The kinds of surfaces load on demand: only a project's workspace shows them.
const surfaceKindsModule = onDemandModule(() => import('./surfaceKinds'));
const SURFACE_KINDS_ON_DEMAND: OnDemandSurfaceKinds = {
  load: () => surfaceKindsModule.load().then((module) => module.SURFACE_KINDS),
  preloadWhenIdle: surfaceKindsModule.preloadWhenIdle,
};

export function SubsystemSlots({ children }: { children: ReactNode }) {
  return (
    <ChatWorkspaceHostsContext.Provider value={CHAT_WORKSPACE_HOSTS}>
      <ChatSlotsContext.Provider value={CHAT_SLOTS}>
        <ThreadCardsProvider cards={THREAD_CARDS}>
          <WorkspacePartsContext.Provider value={WORKSPACE_PARTS}>
            <PinSourcesProvider entries={PIN_SOURCES}>
              <SurfaceKindsProvider kinds={SURFACE_KINDS_ON_DEMAND}>{children}</SurfaceKindsProvider>
            </PinSourcesProvider>
          </WorkspacePartsContext.Provider>
        </ThreadCardsProvider>
      </ChatSlotsContext.Provider>
    </ChatWorkspaceHostsContext.Provider>
  );
}
