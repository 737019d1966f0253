// The chat's message queue: turns sent while a run works wait here and run after it. The records
// are checked strictly (an answer that breaks a rule is refused whole, so the last good queue stays
// shown), and every item action carries the item's version so a change made elsewhere in the
// meantime is answered with a conflict instead of being overwritten.
import { apiRoute, readJsonBody, requestApiAnswer } from '../../platform/api';
import { fieldsOf, isOneOf, isText } from '../../platform/records';
import type { AgentRunEffort, AgentRunIntent, AgentRunMode, SurfaceMention } from '../runs/agentRunTypes';

export const QUEUE_READ_STATUSES = ['queued', 'steering', 'failed'] as const;
export const QUEUE_ITEM_STATUSES = [...QUEUE_READ_STATUSES, 'consumed', 'deleted'] as const;
export type MessageQueueItemStatus = (typeof QUEUE_ITEM_STATUSES)[number];

export interface MessageQueueItem {
  id: string;
  content: string;
  status: MessageQueueItemStatus;
  sequence: number;
  version: number;
  createdAt: string;
  failureCode: string | null;
  failureMessage: string | null;
  canRetry: boolean;
}

export interface MessageQueueSnapshot {
  revision: string;
  /** Sorted by sequence. */
  items: MessageQueueItem[];
  /** "hitl_pending": the queue waits until a question, approval or plan review is resolved. */
  blockedBy: 'hitl_pending' | null;
}

export interface QueueEditSnapshot {
  version: 1;
  content: string;
  uploadIds: string[];
  modelId: string;
  effort: AgentRunEffort;
  autonomy: { level: 'observe' | 'supervised' | 'bounded' | 'full_access'; budget: number };
  intent: AgentRunIntent;
  mode: AgentRunMode;
  workspaceContext?: { mentions: SurfaceMention[] };
}

export interface QueueActionAnswer {
  item: MessageQueueItem;
}

export interface QueueClaimAnswer extends QueueActionAnswer {
  snapshot: QueueEditSnapshot;
}

export type QueueItemAction = 'claim-edit' | 'retry' | 'move-to-front' | 'delete';

export const INVALID_QUEUE_TEXT = 'The message queue response is invalid';
export const INVALID_EDIT_SNAPSHOT_TEXT = 'The edit snapshot is invalid';
export const INVALID_MUTATION_TEXT = 'The queue mutation response is invalid';
export const QUEUE_UNAVAILABLE_TEXT = 'The message queue is unavailable';
export const QUEUE_ITEM_CHANGED_TEXT = 'The queued message changed before the action was applied';

const EFFORTS: readonly AgentRunEffort[] = ['low', 'medium', 'high', 'xhigh', 'max'];
const AUTONOMY_LEVELS = ['observe', 'supervised', 'bounded', 'full_access'] as const;
const INTENTS: readonly AgentRunIntent[] = ['chat', 'execute_approved_plan', 'execute_pending_proposal', 'resume_authorized_action'];
const MODES: readonly AgentRunMode[] = ['agent', 'plan'];

/** A failed queue action: the server's code and, when the error body carried a valid one, its current item. */
export class AgentMessageQueueMutationError extends Error {
  readonly code: string | undefined;
  readonly canonicalItem: MessageQueueItem | undefined;

  constructor(message: string, code?: string, canonicalItem?: MessageQueueItem) {
    super(message);
    this.name = 'AgentMessageQueueMutationError';
    this.code = code;
    this.canonicalItem = canonicalItem;
  }
}

function isWholeNumber(value: unknown, minimum: number): value is number {
  return typeof value === 'number' && Number.isInteger(value) && value >= minimum;
}

function isNullableText(value: unknown): value is string | null | undefined {
  return value === undefined || value === null || isText(value);
}

/**
 * An item, or null when a field breaks its rule. A queue read holds only waiting items with a
 * sequence and version of at least 1; an action answer may also name a consumed or deleted item.
 */
export function readMessageQueueItem(value: unknown, inQueueRead: boolean): MessageQueueItem | null {
  const { id, content, status, sequence, version, createdAt, failureCode, failureMessage, canRetry } = fieldsOf(value);
  const statuses = inQueueRead ? QUEUE_READ_STATUSES : QUEUE_ITEM_STATUSES;
  const minimum = inQueueRead ? 1 : 0;
  if (!isText(id) || id === '' || !isText(content) || !isOneOf(status, statuses)) return null;
  if (!isWholeNumber(sequence, minimum) || !isWholeNumber(version, minimum)) return null;
  if (!isText(createdAt) || Number.isNaN(Date.parse(createdAt))) return null;
  if (!isNullableText(failureCode) || !isNullableText(failureMessage) || typeof canRetry !== 'boolean') return null;
  return { id, content, status, sequence, version, createdAt, failureCode: failureCode ?? null, failureMessage: failureMessage ?? null, canRetry };
}

/** The queue sorted by sequence; throws "The message queue response is invalid" on any broken rule. */
export function readMessageQueueSnapshot(value: unknown): MessageQueueSnapshot {
  const { revision, items, blockedBy } = fieldsOf(value);
  if (!isText(revision) || !Array.isArray(items)) throw new Error(INVALID_QUEUE_TEXT);
  if (blockedBy !== undefined && blockedBy !== null && blockedBy !== 'hitl_pending') throw new Error(INVALID_QUEUE_TEXT);
  const read: MessageQueueItem[] = [];
  for (const entry of items as unknown[]) {
    const item = readMessageQueueItem(entry, true);
    if (!item) throw new Error(INVALID_QUEUE_TEXT);
    read.push(item);
  }
  read.sort((first, second) => first.sequence - second.sequence);
  if (read.some((item, index) => index > 0 && read[index - 1]?.sequence === item.sequence)) throw new Error(INVALID_QUEUE_TEXT);
  return { revision, items: read, blockedBy: blockedBy ?? null };
}

function readMentions(value: unknown): SurfaceMention[] | null {
  if (!Array.isArray(value)) return null;
  const mentions: SurfaceMention[] = [];
  for (const entry of value as unknown[]) {
    const { type, id, name } = fieldsOf(entry);
    if (!isText(type) || !isText(id) || !isText(name)) return null;
    mentions.push({ type, id, name });
  }
  return mentions;
}

/** What a claimed item puts back into the composer; throws "The edit snapshot is invalid" on any broken rule. */
export function readQueueEditSnapshot(value: unknown): QueueEditSnapshot {
  const { version, content, uploadIds, modelId, effort, autonomy, intent, mode, workspaceContext } = fieldsOf(value);
  const { level, budget } = fieldsOf(autonomy);
  const valid =
    version === 1 &&
    isText(content) &&
    Array.isArray(uploadIds) &&
    uploadIds.every(isText) &&
    isText(modelId) &&
    isOneOf(effort, EFFORTS) &&
    isOneOf(level, AUTONOMY_LEVELS) &&
    isWholeNumber(budget, 0) &&
    isOneOf(intent, INTENTS) &&
    isOneOf(mode, MODES);
  if (!valid) throw new Error(INVALID_EDIT_SNAPSHOT_TEXT);
  const snapshot: QueueEditSnapshot = { version: 1, content, uploadIds, modelId, effort, autonomy: { level, budget }, intent, mode };
  if (workspaceContext !== undefined && workspaceContext !== null) {
    const mentions = readMentions(fieldsOf(workspaceContext).mentions ?? []);
    if (!mentions) throw new Error(INVALID_EDIT_SNAPSHOT_TEXT);
    snapshot.workspaceContext = { mentions };
  }
  return snapshot;
}

function readActionAnswer(value: unknown, action: QueueItemAction): QueueActionAnswer | QueueClaimAnswer {
  const fields = fieldsOf(value);
  const item = readMessageQueueItem(fields.item, false);
  if (!item) throw new Error(INVALID_MUTATION_TEXT);
  return action === 'claim-edit' ? { item, snapshot: readQueueEditSnapshot(fields.snapshot) } : { item };
}

function queueRoute(chatId: string, ...rest: string[]): string {
  return apiRoute('chats', chatId, 'agent-message-queue', ...rest);
}

/** Reads the chat's queue. */
export async function fetchMessageQueue(chatId: string, signal?: AbortSignal): Promise<MessageQueueSnapshot> {
  const answer = await requestApiAnswer(queueRoute(chatId), {
    signal,
    cache: 'no-store',
    readError: (failed) => new Error(`message queue request failed: ${failed === null ? 'no answer' : String(failed.status)}`),
  });
  let value: unknown;
  try {
    value = await readJsonBody(answer);
  } catch (error) {
    if (signal?.aborted) throw error;
    throw new Error(INVALID_QUEUE_TEXT);
  }
  return readMessageQueueSnapshot(value);
}

async function readErrorBody(answer: Response | null): Promise<Record<string, unknown>> {
  if (!answer) return {};
  try {
    return { ...fieldsOf(await readJsonBody(answer)) };
  } catch {
    return {};
  }
}

/**
 * Sends an item action with the item's version as "If-Match". A refused action fails with
 * `AgentMessageQueueMutationError`, and an answer that cannot be read with "The queue mutation
 * response is invalid"; either after `afterFailure` ran (the caller reads the queue again there,
 * since the server may have applied an action whose answer was lost).
 */
export async function sendQueueItemAction(
  chatId: string,
  item: Pick<MessageQueueItem, 'id' | 'version'>,
  action: QueueItemAction,
  afterFailure: () => Promise<unknown>,
): Promise<QueueActionAnswer | QueueClaimAnswer> {
  const url = action === 'delete' ? queueRoute(chatId, item.id) : queueRoute(chatId, item.id, action);
  let failure: Record<string, unknown> | null = null;
  let answer: Response | null = null;
  try {
    answer = await requestApiAnswer(url, {
      method: action === 'delete' ? 'DELETE' : 'POST',
      headers: { 'If-Match': `"${item.version}"` },
      readError: async (failed) => {
        failure = await readErrorBody(failed);
        return new Error(QUEUE_ITEM_CHANGED_TEXT);
      },
    });
  } catch {
    failure ??= {};
  }
  if (failure !== null || answer === null) {
    const { code, message, item: canonical } = failure ?? {};
    await afterFailure().catch(() => undefined);
    throw new AgentMessageQueueMutationError(
      isText(message) ? message : QUEUE_ITEM_CHANGED_TEXT,
      isText(code) ? code : undefined,
      readMessageQueueItem(canonical, false) ?? undefined,
    );
  }
  try {
    let value: unknown;
    try {
      value = await readJsonBody(answer);
    } catch {
      throw new Error(INVALID_MUTATION_TEXT);
    }
    return readActionAnswer(value, action);
  } catch (error) {
    await afterFailure().catch(() => undefined);
    throw error;
  }
}
