// What the agents' area offers the other subsystems without pulling in its pages: the clients of a
// chat's schedules and attention items, skills, prompts and their variables. Nothing here runs when
// it is imported.
export {
  createScheduleFromAuthorization,
  fetchAgentSchedules,
  fetchAttentionItems,
  renewScheduleFromAuthorization,
  requestRenewedAuthority,
  runAgentScheduleAction,
  type AgentScheduleAction,
  type AgentScheduleSummary,
  type AttentionItem,
} from './schedules/agentSchedulesClient';
export { fetchChatSchedules, type Schedule } from './schedules/schedulesClient';
export { ScheduleStatusBadge } from './schedules/ScheduleStatusBadge';
export {
  hasSkillArgumentHints,
  refreshSkillsStore,
  skillArgumentHint,
  subscribeSkillsStore,
  useInvocableSkills,
  type InvocableSkill,
} from './skills/invocableSkills';
export type { Prompt } from './prompts/promptsClient';
export { usePrompts } from './prompts/promptsStore';
export {
  domainVariableOptions,
  fillPromptVariables,
  planPromptInsertion,
  systemPromptValues,
  type PromptVariable,
  type SystemPromptValues,
} from './prompts/promptVariables';
export { AGENTS_UI_ENABLED } from './surfaces/agentsUi';
