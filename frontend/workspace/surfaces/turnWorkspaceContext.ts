import { createContext, useContext } from 'react';
import type { WorkspaceContext } from './workspaceContext';

/**
 * The workspace context a standalone chat's turns carry. The standalone chat band provides it from
 * its open surfaces; a project chat gets its context from the project workspace instead.
 */
export const TurnWorkspaceContext = createContext<WorkspaceContext | undefined>(undefined);

export function useTurnWorkspaceContext(): WorkspaceContext | undefined {
  return useContext(TurnWorkspaceContext);
}
