// Agents, schedules, integrations, skills and prompts.
// What this subsystem offers the others is exported from here.
export { AGENTS_ROUTES } from './routes';
export { chatScheduleChatSlot, sessionsProjectFilterChatSlot } from './schedules/scheduleChatSlots';
export { AGENTS_SETTINGS_ENTRIES } from './settingsEntries';
export { ScheduledContextPanel } from './surfaces/agentSurfaceStandIns';
export { agentSurfaceKind } from './surfaces/agentSurfaceKind';
export { connectionRequestThreadCard } from './connections/connectionRequestThreadCard';
export { scheduledSessionRows } from './schedules/scheduledSessionRows';
