// The agent's task for a chat as the client reads it, the rules that read it (does a typed turn
// first answer the task, may the composer offer "continue"), and the one command the client sends:
// "provide_input", which hands the user's answer to a task that waits for it.
import { apiRoute } from '../../platform/api';
import { sendChatRequest } from '../sessions/chatRequest';

/** The agent's work-step list, or undefined when the report breaks a rule. */
export { parseWorkSteps as validateWorkSteps, type WorkStep } from '../turns/workTrace';

export interface AgentTaskAction {
  status: string;
  attempt: number;
}

export interface AgentTask {
  id: string;
  status: string;
  currentStep: unknown;
  actions: AgentTaskAction[];
  stateVersion: number;
  requiresReplan: boolean;
  planId?: string;
  planVersion?: number;
}

export const TASK_INPUT_FAILED_TEXT = 'No se pudo entregar la respuesta a la tarea';
const TASK_COMMAND_FAILED_TEXT = 'The task command failed';

function isObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value);
}

/** The task in a server answer, or null for an empty body or a value that is not a task. */
export function readAgentTask(value: unknown): AgentTask | null {
  if (!isObject(value) || typeof value.id !== 'string' || value.id === '' || typeof value.status !== 'string') return null;
  const actions = Array.isArray(value.actions)
    ? value.actions.filter(isObject).map((action) => ({
        status: typeof action.status === 'string' ? action.status : '',
        attempt: typeof action.attempt === 'number' && Number.isInteger(action.attempt) ? action.attempt : 0,
      }))
    : [];
  const task: AgentTask = {
    id: value.id,
    status: value.status,
    currentStep: value.currentStep ?? null,
    actions,
    stateVersion: typeof value.stateVersion === 'number' ? value.stateVersion : 0,
    requiresReplan: value.requiresReplan === true,
  };
  if (typeof value.planId === 'string') task.planId = value.planId;
  if (typeof value.planVersion === 'number') task.planVersion = value.planVersion;
  return task;
}

/** The task waits for the user only with a step that waits. */
export function isTaskWaitingForUser(task: AgentTask | null): boolean {
  return task !== null && task.status === 'waiting_user' && task.currentStep !== null;
}

/** Any task that is neither running nor queued, or that needs a new plan, blocks "continue". */
export function isContinuationBlocked(task: AgentTask | null): boolean {
  return task !== null && ((task.status !== 'running' && task.status !== 'queued') || task.requiresReplan);
}

export interface TaskCommand {
  command: 'provide_input';
  payload: { response: string };
}

/** Posts one task command; resolves with the updated task (null when the answer holds none). */
export async function postTaskCommand(chatId: string, taskId: string, command: TaskCommand, idempotencyKey: string): Promise<AgentTask | null> {
  const answer = await sendChatRequest(apiRoute('chats', chatId, 'agent-tasks', taskId, 'commands'), {
    method: 'POST',
    json: command,
    headers: { 'Idempotency-Key': idempotencyKey },
    failure: TASK_COMMAND_FAILED_TEXT,
    showsServerMessage: false,
  });
  try {
    return readAgentTask(await answer.json());
  } catch {
    return null;
  }
}

export type TaskCommandOutcome = 'done' | 'failed' | 'saved-plan-stale';

export interface TaskCommandDeps {
  chatId: string | null;
  task: AgentTask | null;
  post?: typeof postTaskCommand;
  /** The command's answer becomes the chat's task. */
  onTask: (task: AgentTask) => void;
  /** Reads the authorization (and autonomy) again; rejects when that read fails. */
  reloadAuthorization: () => Promise<unknown>;
}

/**
 * The command as the project chat runs it: post, take the answered task, then read the
 * authorization again. The outcome names what the page shows: nothing, the update failure, or that
 * the task was saved but the plan could not be read again.
 */
export async function runTaskCommand(deps: TaskCommandDeps, command: TaskCommand, idempotencyKey: string = crypto.randomUUID()): Promise<TaskCommandOutcome | null> {
  const { chatId, task } = deps;
  if (chatId === null || task === null) return null;
  let updated: AgentTask | null;
  try {
    updated = await (deps.post ?? postTaskCommand)(chatId, task.id, command, idempotencyKey);
  } catch {
    return 'failed';
  }
  if (updated) deps.onTask(updated);
  try {
    await deps.reloadAuthorization();
  } catch {
    return 'saved-plan-stale';
  }
  return 'done';
}
