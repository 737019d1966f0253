import { createContext, useContext } from 'react';
import type { WorkspaceContext } from '../runs/agentRunTypes';

/**
 * The workspace context a standalone chat's turns carry. The workspace that hosts the chat (the
 * standalone chat band) provides it from its open surfaces; a project chat gets its context from
 * the project workspace as a prop instead.
 */
export const TurnWorkspaceContext = createContext<WorkspaceContext | undefined>(undefined);

export function useTurnWorkspaceContext(): WorkspaceContext | undefined {
  return useContext(TurnWorkspaceContext);
}
