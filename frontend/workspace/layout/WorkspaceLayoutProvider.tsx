import { useMemo, useState, useSyncExternalStore, type ReactNode } from 'react';
import { ChatLayoutContext } from '../../chat';
import type { StorageLike } from '../../platform/storage';
import { WorkspaceLayoutContext, type WorkspaceLayout } from './workspaceLayoutContext';
import { createWorkspaceLayoutStore } from './workspaceLayoutStore';

export interface WorkspaceLayoutProviderProps {
  /** "chat:<chatId>", "project:<projectId>", "chat:new" or "global". */
  workspaceScope: string;
  children: ReactNode;
  /** Stands in for the browser's local storage (tests). */
  storage?: StorageLike | null;
}

/** The layout state of the signed-in client, mounted once around every signed-in page; the chats shown in it see it as their layout. */
export function WorkspaceLayoutProvider({ workspaceScope, children, storage }: WorkspaceLayoutProviderProps) {
  const [store] = useState(() => createWorkspaceLayoutStore(workspaceScope, storage));
  // A new scope reads its own panel visibility and drops maximise before anything draws with it.
  if (store.scope !== workspaceScope) store.enterScope(workspaceScope);
  const snapshot = useSyncExternalStore(store.subscribe, store.getSnapshot, store.getSnapshot);
  const layout = useMemo<WorkspaceLayout>(() => ({ ...snapshot, ...store.operations }), [store, snapshot]);
  return (
    <WorkspaceLayoutContext.Provider value={layout}>
      <ChatLayoutContext.Provider value={layout}>{children}</ChatLayoutContext.Provider>
    </WorkspaceLayoutContext.Provider>
  );
}
