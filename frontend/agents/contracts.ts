// What the agents' area offers the other subsystems without pulling in its pages: the clients of a
// chat's schedules and attention items, and the props of the schedule card that the chat shows.
// Nothing here runs when it is imported.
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
export type { ChatScheduleCardProps } from './schedules/ChatScheduleCard';
export { fetchChatSchedules, type Schedule } from './schedules/schedulesClient';
export type { ProjectFilterPopoverProps } from './schedules/projectFilterOptions';
export {
  hasSkillArgumentHints,
  INVOCABLE_SKILLS_TTL_MS,
  loadSkillsStore,
  refreshSkillsStore,
  skillArgumentHint,
  subscribeSkillsStore,
  useInvocableSkills,
  type InvocableSkill,
  type SkillOrigin,
} from './skills/invocableSkills';
export { fetchOrgPrompts, fetchUserPrompts, PromptRequestError, type Prompt } from './prompts/promptsClient';
export { invalidatePromptsCache, loadPromptsCache, PROMPTS_TTL_MS, refreshPromptsStore, usePrompts } from './prompts/promptsStore';
export {
  collectPromptVariables,
  domainVariableOptions,
  fillPromptVariables,
  planPromptInsertion,
  systemPromptValues,
  userPromptVariables,
  type PromptVariable,
  type SystemPromptValues,
} from './prompts/promptVariables';
export { AGENTS_UI_ENABLED } from './surfaces/agentsUi';
