// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export { AGENTS_ROUTES } from './routes';
export { AGENTS_SETTINGS_ENTRIES } from './settingsEntries';
export { ChatScheduleCard } from './schedules/ChatScheduleCard';
export { ScheduledContextPanel } from './surfaces/agentSurfaceStandIns';
export { agentSurfaceKind } from './surfaces/agentSurfaceKind';
export { ProjectFilterOnDemand } from './schedules/projectFilterOnDemand';
export { useScheduledActions } from './schedules/useScheduledActions';
export { ConnectionFormOnDemand } from './connections/connectionFormOnDemand';
