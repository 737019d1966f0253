// Changes to the chat's plan: the request under "chats/{chatId}/…", limited to 30 seconds, whose
// answer must be the updated plan; and the approval of one exact version.
import { apiRoute } from '../../platform/api';
import { withTimeout } from '../runs/withTimeout';
import { readAnswer, sendChatRequest } from '../sessions/chatRequest';
import { readAgentPlan, type AgentPlan } from './agentPlan';

export const PLAN_UPDATE_TIMEOUT_MS = 30_000;
export const PLAN_UPDATE_FAILED_TEXT = 'Plan update failed';
export const PLAN_UPDATE_RETURNED_NO_PLAN_TEXT = 'Plan update returned no plan';

export async function updateChatPlan(chatId: string, segments: readonly string[], method: string, body: unknown, signal?: AbortSignal): Promise<AgentPlan> {
  return withTimeout(
    async (inner) => {
      const answer = await sendChatRequest(apiRoute('chats', chatId, ...segments), {
        method,
        json: body,
        signal: inner,
        failure: PLAN_UPDATE_FAILED_TEXT,
        showsServerMessage: true,
      });
      const plan = readAgentPlan(await readAnswer(answer, inner));
      if (plan === null) throw new Error(PLAN_UPDATE_RETURNED_NO_PLAN_TEXT);
      return plan;
    },
    PLAN_UPDATE_TIMEOUT_MS,
    signal,
  );
}

/** Approves the plan's current version for execution; the answer is the updated plan. */
export function approvePlan(chatId: string, plan: Pick<AgentPlan, 'id' | 'version' | 'contentHash'>, signal?: AbortSignal): Promise<AgentPlan> {
  return updateChatPlan(chatId, ['agent-runs', 'approve-plan', plan.id], 'POST', { version: plan.version, contentHash: plan.contentHash }, signal);
}
