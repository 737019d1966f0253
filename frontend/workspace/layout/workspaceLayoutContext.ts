import { createContext, useContext } from 'react';
import type { WorkspaceLayoutOperations, WorkspaceLayoutSnapshot } from './workspaceLayoutStore';

export type WorkspaceLayout = WorkspaceLayoutSnapshot & WorkspaceLayoutOperations;

export const WorkspaceLayoutContext = createContext<WorkspaceLayout | null>(null);

export const WORKSPACE_LAYOUT_MISSING = 'useWorkspaceLayout must be used within WorkspaceLayoutProvider';

export function useWorkspaceLayout(): WorkspaceLayout {
  const layout = useContext(WorkspaceLayoutContext);
  if (layout === null) throw new Error(WORKSPACE_LAYOUT_MISSING);
  return layout;
}

/** The layout, or null outside its provider (views that also render without a workspace). */
export function useOptionalWorkspaceLayout(): WorkspaceLayout | null {
  return useContext(WorkspaceLayoutContext);
}
