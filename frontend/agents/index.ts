// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export { AGENTS_ROUTES } from './routes';
export { fetchProjectAgents, readAgentSummary, type AgentSummary } from './catalog/agentsClient';
export { ScheduledRequestError, fetchChatSchedules, readSchedule, scheduledRequest, type Schedule } from './schedules/schedulesClient';
export {
  AUTHORITY_REQUEST_FAILED,
  createScheduleFromAuthorization,
  fetchAgentSchedules,
  fetchAttentionItems,
  RENEWED_AUTHORITY_MS,
  renewScheduleFromAuthorization,
  requestRenewedAuthority,
  runAgentScheduleAction,
  SCHEDULE_CREATE_FAILED,
  SCHEDULE_RENEW_FAILED,
  SCHEDULE_UPDATE_FAILED,
  type AgentScheduleAction,
  type AgentScheduleSummary,
  type AttentionItem,
  type AttentionItemKind,
} from './schedules/agentSchedulesClient';
export { ChatScheduleCard, type ChatScheduleCardProps } from './schedules/ChatScheduleCard';
export { AgentSurface, ScheduledContextPanel } from './surfaces/agentSurfaceStandIns';
export { agentSurfaceKind } from './surfaces/agentSurfaceKind';
