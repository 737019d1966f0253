// Messages that were not sent: a start that ended in a failure the user saw parks its journal
// entry, and the chat keeps showing the message, with its text and files, until the user sends it
// again under its key ("Retry") or a later message of the chat reaches the server. The parked
// entry carries this across reloads; the text as typed and the file objects are kept in memory for
// the life of the page, so a Retry in the same page sends the very files again.
import { useSyncExternalStore } from 'react';
import { pendingMessageId, type ChatMessage } from '../messages/chatMessage';
import { hasDecisionReceipt, isInternalControlMessage } from '../messages/controlMarkers';
import type { AgentRunMode, InvokedSkill, PlanReviewRef } from '../runs/agentRunTypes';
import type { PendingSend } from '../runs/pendingSends';
import { isParkedEntry, readSendJournal, sendJournalVersion, settleJournalEntry, subscribeSendJournal, type SendJournalEntry } from '../runs/sendJournal';

export interface NotSentMessage {
  key: string;
  /** What a Retry sends: the text as typed in this page, else the stored content with its file markers. */
  text: string;
  /** The files of a Retry: the file objects while this page holds them, else none (the stored upload ids go). */
  files: readonly File[];
  /** The failure the start ended with. */
  failure: string;
  /** The message as the thread shows it. */
  message: ChatMessage;
  mode?: AgentRunMode;
  planReview?: PlanReviewRef;
  invokedSkill?: InvokedSkill;
}

/** The sends of this page by idempotency key, with the chat they went to. */
const typedSends = new Map<string, { chatId: string; send: PendingSend }>();

/** Keeps the send's text and files for a Retry; forgets those whose attempts are no longer pending. */
export function rememberTypedSend(chatId: string, send: PendingSend): void {
  for (const [key, kept] of typedSends) {
    if (!readSendJournal(kept.chatId).some((entry) => entry.key === key && entry.isPending)) typedSends.delete(key);
  }
  typedSends.set(send.key, { chatId, send });
}

function bodyFields(entry: SendJournalEntry): Record<string, unknown> | null {
  try {
    const value: unknown = JSON.parse(entry.body);
    return typeof value === 'object' && value !== null && !Array.isArray(value) ? (value as Record<string, unknown>) : null;
  } catch {
    return null;
  }
}

/**
 * Whether the parked entry shows as a message of its own: an answer to an agent's question is
 * shown (and sent again) by its decision dock, and the page's internal turns are never shown.
 */
function shownContent(entry: SendJournalEntry): string | null {
  const content = bodyFields(entry)?.content;
  if (typeof content !== 'string' || content.trim() === '') return null;
  return isInternalControlMessage(content) || hasDecisionReceipt(content) ? null : content;
}

function notSentOf(chatId: string, entry: SendJournalEntry, content: string): NotSentMessage {
  const fields = bodyFields(entry) ?? {};
  const typed = typedSends.get(entry.key);
  const send = typed?.chatId === chatId ? typed.send : undefined;
  const message: ChatMessage = { id: pendingMessageId(entry.key), role: 'user', content, createdAt: entry.parked?.at ?? new Date(0).toISOString() };
  if (fields.annotations !== undefined) message.annotations = fields.annotations;
  const notSent: NotSentMessage = {
    key: entry.key,
    text: send?.content ?? content,
    files: send?.files ?? [],
    failure: entry.parked?.failure ?? '',
    message,
  };
  const mode = send?.mode ?? fields.mode;
  if (mode === 'agent' || mode === 'plan') notSent.mode = mode;
  const planReview = send?.planReview ?? fields.planReview;
  if (planReview !== undefined) notSent.planReview = planReview as PlanReviewRef;
  const invokedSkill = send?.invokedSkill ?? fields.invokedSkill;
  if (invokedSkill !== undefined) notSent.invokedSkill = invokedSkill as InvokedSkill;
  return notSent;
}

/** The chat's newest message that was not sent, or null. */
export function notSentMessageOf(chatId: string): NotSentMessage | null {
  const entries = readSendJournal(chatId);
  for (let index = entries.length - 1; index >= 0; index -= 1) {
    const entry = entries[index] as SendJournalEntry;
    if (!isParkedEntry(entry)) continue;
    const content = shownContent(entry);
    if (content !== null) return notSentOf(chatId, entry, content);
  }
  return null;
}

/** Whether the attempt under the key waits for the user's Retry. */
export function isParkedSend(chatId: string, key: string): boolean {
  return readSendJournal(chatId).some((entry) => entry.key === key && isParkedEntry(entry));
}

/**
 * A later message of the chat reached the server: the messages that were not sent before it are
 * given up (the conversation went on without them), except the attempt under `keptKey`.
 */
export function abandonNotSent(chatId: string, keptKey: string): void {
  for (const entry of readSendJournal(chatId)) {
    if (entry.key !== keptKey && isParkedEntry(entry) && shownContent(entry) !== null) settleJournalEntry(chatId, entry.key);
  }
}

const snapshots = new Map<string, { version: number; value: NotSentMessage | null }>();

/** The chat's newest message that was not sent, the same object while it stays the same message. */
export function shownNotSentMessage(chatId: string | null): NotSentMessage | null {
  if (chatId === null) return null;
  const version = sendJournalVersion();
  const cached = snapshots.get(chatId);
  if (cached?.version === version) return cached.value;
  const value = notSentMessageOf(chatId);
  // The same message keeps its object, so views that hold it do not render again.
  const kept = cached?.value && value && cached.value.key === value.key && cached.value.failure === value.failure ? cached.value : value;
  snapshots.set(chatId, { version, value: kept });
  return kept;
}

/** The chat's newest message that was not sent, following the journal. */
export function useNotSentMessage(chatId: string | null): NotSentMessage | null {
  return useSyncExternalStore(subscribeSendJournal, () => shownNotSentMessage(chatId));
}
