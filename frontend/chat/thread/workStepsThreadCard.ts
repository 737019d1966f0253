// The chat's own card: the agent's work steps, above the reply of a message that reported them.
import { WORK_STEPS_TOOL } from '../turns/workTraceRecords';
import type { ThreadCardDefinition } from './threadCardDefinition';

export const workStepsThreadCard: ThreadCardDefinition = {
  toolName: WORK_STEPS_TOOL,
  place: 'above-reply',
  load: () => import('./AgentWorkSteps').then((module) => module.AgentWorkSteps),
};
