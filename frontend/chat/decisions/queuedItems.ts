// What a queued item shows and what taking it back for editing brings back with it: its files,
// read again from the chat's sources.
import { APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE, RESUME_APPROVED_ACTION_MESSAGE, START_APPROVED_TASK_MESSAGE } from '../messages/controlMarkers';
import { downloadSessionSource, listAllSessionSources } from '../sources/sessionSourcePages';
import type { MessageQueueItem } from './messageQueue';

const RESUME_TURNS = new Set([RESUME_APPROVED_ACTION_MESSAGE, START_APPROVED_TASK_MESSAGE]);

export interface QueuedItemLabels {
  approvedActionTurn: string;
  publishedOutsideChatTurn: string;
  withdrawnMessage: string;
}

/** The text a row shows: internal turns by what they do, a withdrawn failed message by that fact, else the content. */
export function queuedItemText(item: Pick<MessageQueueItem, 'content' | 'status'>, labels: QueuedItemLabels): string {
  const trimmed = item.content.trim();
  if (RESUME_TURNS.has(trimmed)) return labels.approvedActionTurn;
  if (trimmed === APP_PUBLISHED_OUTSIDE_CHAT_MESSAGE) return labels.publishedOutsideChatTurn;
  if (item.content === '' && item.status === 'failed') return labels.withdrawnMessage;
  return item.content;
}

/** The id of the item that runs next: the first item that is not steering, when it is queued. */
export function nextQueuedItemId(items: readonly MessageQueueItem[]): string | null {
  const first = items.find((item) => item.status !== 'steering');
  return first?.status === 'queued' ? first.id : null;
}

/** The files of the upload ids in order; ids without a source, or whose content cannot be read, are missing. */
export async function loadQueuedAttachments(chatId: string, uploadIds: readonly string[], signal?: AbortSignal): Promise<{ files: File[]; missingIds: string[] }> {
  if (uploadIds.length === 0) return { files: [], missingIds: [] };
  const sources = new Map((await listAllSessionSources(chatId, signal)).map((source) => [source.id, source]));
  const files: File[] = [];
  const missingIds: string[] = [];
  for (const id of uploadIds) {
    const source = sources.get(id);
    const file = source ? await downloadSessionSource(chatId, source, signal) : null;
    if (file) files.push(file);
    else missingIds.push(id);
  }
  return { files, missingIds };
}
