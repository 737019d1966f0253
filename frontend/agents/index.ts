// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export { AGENTS_ROUTES } from './routes';
export { fetchProjectAgents, readAgentSummary, type AgentSummary } from './catalog/agentsClient';
export { ScheduledRequestError, fetchChatSchedules, readSchedule, scheduledRequest, type Schedule } from './schedules/schedulesClient';
export { AgentSurface, ScheduledContextPanel } from './surfaces/agentSurfaceStandIns';
