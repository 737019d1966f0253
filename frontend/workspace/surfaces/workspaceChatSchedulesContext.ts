import { createContext, useContext } from 'react';
import type { AgentOpenedSchedule } from './projectWorkspaceState';
import type { WorkspaceChatSchedules } from './useWorkspaceChatSchedules';

/** The chat's schedules as the project workspace knows them, for the schedules' panels. */
export interface ScheduleSurfaces {
  chatSchedules: WorkspaceChatSchedules;
  agentSchedules: Readonly<Record<string, AgentOpenedSchedule>>;
}

export const ScheduleSurfacesContext = createContext<ScheduleSurfaces>({
  chatSchedules: { schedules: null, error: null, retry: () => undefined },
  agentSchedules: {},
});

export function useScheduleSurfaces(): ScheduleSurfaces {
  return useContext(ScheduleSurfacesContext);
}
