// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export { AGENTS_ROUTES } from './routes';
export { ChatScheduleCard } from './schedules/ChatScheduleCard';
export { ScheduledContextPanel } from './surfaces/agentSurfaceStandIns';
export { agentSurfaceKind } from './surfaces/agentSurfaceKind';
export { ProjectFilterOnDemand } from './schedules/projectFilterOnDemand';
export { useScheduledActions } from './schedules/useScheduledActions';
export { connectionRequestThreadCard } from './connections/connectionRequestThreadCard';
