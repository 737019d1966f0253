import { createContext, useContext, type RefObject } from 'react';
import type { ChatPosition } from './workspaceLayout';
import type { WorkspaceSplitStyles } from './workspaceSplitStyles';

export interface WorkspaceSplitState {
  rootRef: RefObject<HTMLDivElement | null>;
  styles: WorkspaceSplitStyles;
  chatPosition: ChatPosition;
  isVisible: boolean;
  isMaximized: boolean;
  setResizing: (resizing: boolean) => void;
}

export const WorkspaceSplitContext = createContext<WorkspaceSplitState | null>(null);

/** The split around a chat column, panel or divider. */
export function useWorkspaceSplit(): WorkspaceSplitState {
  const split = useContext(WorkspaceSplitContext);
  if (split === null) throw new Error('WorkspaceSplit parts must be used within WorkspaceSplit');
  return split;
}
