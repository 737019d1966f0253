// The run statuses of the organization's chats: which chat has a working run, a result the user has
// not seen yet, or a settled run that waits for the user's decision. Read from the server with a
// strict check (one bad item rejects the whole answer) and compared field by field, so that an
// unchanged answer keeps the held map.
import { apiRoute, requestApiAnswer, requestApiJson, requestFailed } from '../../platform/api';
import { isRecordFields } from '../../platform/records';
import { TERMINAL_RUN_STATUSES, WORKING_RUN_STATUSES, type TerminalRunStatus, type WorkingRunStatus } from '../runs/agentRunTypes';

export const INVALID_CHAT_RUN_STATUSES_TEXT = 'invalid chat run statuses response';

export interface WorkingChatRunStatus {
  chatId: string;
  runId: string;
  title: string | null;
  status: WorkingRunStatus;
  indicator: 'working';
}

export interface SettledChatRunStatus {
  chatId: string;
  runId: string;
  title: string | null;
  status: TerminalRunStatus;
  indicator: 'unseen_result' | 'awaiting_decision';
  awaitingDecision: boolean;
}

export type ChatRunStatus = WorkingChatRunStatus | SettledChatRunStatus;

/** The statuses by chat id. */
export type ChatRunStatuses = ReadonlyMap<string, ChatRunStatus>;

export const NO_CHAT_RUN_STATUSES: ChatRunStatuses = new Map();

function isFilled(value: unknown): value is string {
  return typeof value === 'string' && value !== '';
}

function readItem(value: unknown): ChatRunStatus | null {
  if (!isRecordFields(value)) return null;
  const { chatId, runId, title, status, indicator, awaitingDecision } = value;
  if (!isFilled(chatId) || !isFilled(runId)) return null;
  if (title !== undefined && title !== null && typeof title !== 'string') return null;
  const heldTitle = typeof title === 'string' ? title : null;
  if ((WORKING_RUN_STATUSES as readonly unknown[]).includes(status)) {
    if (indicator !== 'working') return null;
    return { chatId, runId, title: heldTitle, status: status as WorkingRunStatus, indicator };
  }
  if ((TERMINAL_RUN_STATUSES as readonly unknown[]).includes(status)) {
    if (indicator !== 'unseen_result' && indicator !== 'awaiting_decision') return null;
    if (awaitingDecision !== undefined && typeof awaitingDecision !== 'boolean') return null;
    return {
      chatId,
      runId,
      title: heldTitle,
      status: status as TerminalRunStatus,
      indicator,
      awaitingDecision: awaitingDecision === true,
    };
  }
  return null;
}

/** The statuses of a "agent-runs/chat-statuses" answer; throws when any item is invalid. */
export function parseChatRunStatuses(answer: unknown): ChatRunStatuses {
  if (!isRecordFields(answer) || !Array.isArray(answer.items)) throw new Error(INVALID_CHAT_RUN_STATUSES_TEXT);
  const statuses = new Map<string, ChatRunStatus>();
  for (const item of answer.items) {
    const status = readItem(item);
    if (!status) throw new Error(INVALID_CHAT_RUN_STATUSES_TEXT);
    statuses.set(status.chatId, status);
  }
  return statuses;
}

/** Whether two statuses of a chat say the same. */
export function sameChatRunStatus(a: ChatRunStatus, b: ChatRunStatus): boolean {
  if (a.runId !== b.runId || a.status !== b.status || a.indicator !== b.indicator || a.title !== b.title) return false;
  const aWaits = a.indicator === 'working' ? null : a.awaitingDecision;
  const bWaits = b.indicator === 'working' ? null : b.awaitingDecision;
  return aWaits === bWaits;
}

/** Whether two maps hold the same chats with the same statuses. */
export function sameChatRunStatuses(a: ChatRunStatuses, b: ChatRunStatuses): boolean {
  if (a.size !== b.size) return false;
  for (const [chatId, status] of a) {
    const other = b.get(chatId);
    if (!other || !sameChatRunStatus(status, other)) return false;
  }
  return true;
}

/**
 * The next statuses with the held status objects of the chats whose status did not change, so that
 * what shows one chat's status sees a change only for that chat; the held map itself when nothing
 * changed.
 */
export function keepUnchangedStatuses(held: ChatRunStatuses, next: ChatRunStatuses): ChatRunStatuses {
  let changed = held.size !== next.size;
  const kept = new Map<string, ChatRunStatus>();
  for (const [chatId, status] of next) {
    const before = held.get(chatId);
    const same = before !== undefined && sameChatRunStatus(before, status);
    if (!same) changed = true;
    kept.set(chatId, same ? before : status);
  }
  return changed ? kept : held;
}

/** GET "agent-runs/chat-statuses", read and checked. */
export function fetchChatRunStatuses(signal?: AbortSignal): Promise<ChatRunStatuses> {
  return requestApiJson(apiRoute('agent-runs', 'chat-statuses'), {
    signal,
    cache: 'no-store',
    uncorrelated: true,
    readError: requestFailed('chat run statuses'),
    parse: parseChatRunStatuses,
  });
}

/** PUT "chats/{chatId}/agent-runs/{runId}/seen": true only for a 204 answer. */
export async function markRunResultSeen(chatId: string, runId: string, signal?: AbortSignal): Promise<boolean> {
  try {
    const answer = await requestApiAnswer(apiRoute('chats', chatId, 'agent-runs', runId, 'seen'), { method: 'PUT', uncorrelated: true, signal });
    return answer.status === 204;
  } catch {
    return false;
  }
}

/** How many chats hold a result the user has not seen. */
export function countUnseenResults(statuses: Iterable<ChatRunStatus>): number {
  let count = 0;
  for (const status of statuses) if (status.indicator === 'unseen_result') count += 1;
  return count;
}
