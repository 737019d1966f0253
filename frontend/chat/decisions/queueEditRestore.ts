// Taking a queued message back for editing: its text goes into the composer, then its model,
// effort, permission level and files are restored as far as they still can be, and what could not
// be restored becomes a note for the user. Also the texts of failed queue actions, and what becomes of
// a message the queue gave up when its answer was lost or the user wrote a draft meanwhile.
import { effortLevelsForProvider } from '../composer/effort';
import type { AgentModelCatalogState } from '../composer/useAgentModels';
import type { MentionEntity } from '../runtime/threadSlots';
import { AgentMessageQueueMutationError, type MessageQueueItem, type QueueEditSnapshot } from './messageQueue';

export const QUEUE_ACTION_FAILED_TEXT = 'The queued message could not be changed. Please try again.';
export const QUEUE_DECISION_PENDING_TEXT = 'Resolve the pending decision before steering this message.';
export const DRAFT_IN_THE_WAY_TEXT = 'Send or clear the message you are writing before editing a queued message.';
export const MODEL_UNAVAILABLE_NOTE = 'The queued model is no longer available. Choose another model before sending.';
export const MODEL_NOT_RESTORED_NOTE = 'The queued model could not be restored. Choose a model before sending.';
export const MODEL_NOT_RESTORABLE_NOTE = 'The queued model cannot be restored in this conversation.';
export const EFFORT_UNAVAILABLE_NOTE = 'The queued inference effort is no longer available for this model.';
export const AUTONOMY_NOT_RESTORED_NOTE = 'The queued permission level could not be restored. Review it before sending.';
export const MENTIONS_MISSING_NOTE = 'Some mentions are no longer available: ';
export const ATTACHMENTS_MISSING_NOTE = 'Some queued attachments are no longer available.';
export const ATTACHMENTS_NOT_LOADED_NOTE = 'The text was restored, but queued attachments could not be loaded.';
export const UNCONFIRMED_EDIT_NOTE =
  'The queue did not confirm taking the message back. Its text is back in the message box, but its model, settings and attachments were not restored.';

/** The line a failed queue action shows, by the server's code. */
export function queueActionErrorText(error: unknown): string {
  if (error instanceof AgentMessageQueueMutationError) {
    if (error.code === 'MESSAGE_QUEUE_STATE_CONFLICT') return `This message is already ${error.canonicalItem?.status ?? 'changed'} in the canonical queue.`;
    if (error.code === 'MESSAGE_QUEUE_HITL_PENDING') return QUEUE_DECISION_PENDING_TEXT;
  }
  return QUEUE_ACTION_FAILED_TEXT;
}

/**
 * Whether taking the item back would overwrite a draft: the composer holds a text that is not blank
 * and is not the item's own text.
 */
export function isDraftInTheWay(draft: string, item: Pick<MessageQueueItem, 'content'>): boolean {
  return draft.trim() !== '' && draft.trim() !== item.content.trim();
}

/**
 * A message taken off the queue for editing: the claim's snapshot, or only the row's text when the
 * claim's answer was lost.
 */
export interface TakenBackMessage {
  itemId: string;
  content: string;
  snapshot: QueueEditSnapshot | null;
}

/**
 * Whether a failed claim may have taken the item off the queue after all: the server gave no
 * answer of its own (a gateway's page, an unreadable body, no answer at all) and the queue as read
 * afterwards does not hold the item, or could not be read.
 */
export function mayHaveTakenItem(error: unknown, itemWaits: boolean | null): boolean {
  const answeredByServer = error instanceof AgentMessageQueueMutationError && error.code !== undefined;
  return !answeredByServer && itemWaits !== true;
}

export interface QueueEditTarget {
  chatId: string;
  catalog: AgentModelCatalogState;
  currentModelId: string | null;
  /** The chat's mention entities; without them, mentions are not checked. */
  mentionEntities?: readonly MentionEntity[];
  setText: (text: string) => void;
  addFile: (file: File) => Promise<void>;
  loadAttachments: (chatId: string, uploadIds: readonly string[]) => Promise<{ files: File[]; missingIds: string[] }>;
  onRestoreModel?: (modelId: string) => Promise<unknown>;
  onRestoreEffort?: (effort: string) => Promise<unknown>;
  onRestoreAutonomy?: (level: string, budget: number) => Promise<unknown>;
}

async function succeeds(work: () => Promise<unknown>): Promise<boolean> {
  try {
    await work();
    return true;
  } catch {
    return false;
  }
}

/** Puts the claimed message back into the composer and answers the notes of what was not restored. */
export async function restoreQueuedEdit(snapshot: QueueEditSnapshot, target: QueueEditTarget): Promise<string[]> {
  const notes: string[] = [];
  target.setText(snapshot.content);
  const models = target.catalog && target.catalog !== 'error' ? target.catalog.models : [];
  const model = models.find((entry) => entry.id === snapshot.modelId);
  if (!model) {
    notes.push(MODEL_UNAVAILABLE_NOTE);
  } else {
    const { onRestoreModel, onRestoreEffort } = target;
    if (snapshot.modelId !== target.currentModelId) {
      if (!onRestoreModel) notes.push(MODEL_NOT_RESTORABLE_NOTE);
      else if (!(await succeeds(() => onRestoreModel(snapshot.modelId)))) notes.push(MODEL_NOT_RESTORED_NOTE);
    }
    if (!effortLevelsForProvider(model.provider).includes(snapshot.effort)) notes.push(EFFORT_UNAVAILABLE_NOTE);
    else if (onRestoreEffort) await succeeds(() => onRestoreEffort(snapshot.effort));
  }
  const { onRestoreAutonomy } = target;
  if (!onRestoreAutonomy || !(await succeeds(() => onRestoreAutonomy(snapshot.autonomy.level, snapshot.autonomy.budget)))) {
    notes.push(AUTONOMY_NOT_RESTORED_NOTE);
  }
  const known = target.mentionEntities ? new Set(target.mentionEntities.map((entity) => `${entity.type}\n${entity.id}`)) : null;
  const missing = known ? (snapshot.workspaceContext?.mentions ?? []).filter((mention) => !known.has(`${mention.type}\n${mention.id}`)) : [];
  if (missing.length > 0) notes.push(`${MENTIONS_MISSING_NOTE}${missing.map((mention) => mention.name).join(', ')}.`);
  if (snapshot.uploadIds.length > 0) {
    try {
      const { files, missingIds } = await target.loadAttachments(target.chatId, snapshot.uploadIds);
      for (const file of files) await target.addFile(file);
      if (missingIds.length > 0) notes.push(ATTACHMENTS_MISSING_NOTE);
    } catch {
      notes.push(ATTACHMENTS_NOT_LOADED_NOTE);
    }
  }
  return notes;
}
