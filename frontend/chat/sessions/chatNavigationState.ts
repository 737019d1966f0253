// What the new-chat page hands the chat's page through the navigation state: the chat it created,
// the project's name, and the first turn (text, files, idempotency key, mode, skill, model and
// effort). Once the first turn has been accepted or queued those fields have done their work, and
// the history entry keeps only the rest, so that a reload of the entry never sends the turn again.
import { fieldsOf, isFilledText, isText } from '../../platform/records';
import type { InvokedSkill } from '../runs/agentRunTypes';
import type { PendingSend } from '../runs/pendingSends';
import { readChat, type Chat } from './chatRecord';

export const FIRST_SEND_FIELDS = ['firstContent', 'files', 'key', 'mode', 'invokedSkill', 'planReview'] as const;

export interface ChatNavigationState {
  createdChat?: Chat;
  projectName?: string;
  modelId?: string;
  effort?: string;
}

export function readChatNavigationState(state: unknown): ChatNavigationState {
  const { createdChat, projectName, modelId, effort } = fieldsOf(state);
  const chat = createdChat === undefined ? null : readChat(createdChat);
  return {
    ...(chat ? { createdChat: chat } : {}),
    ...(isText(projectName) ? { projectName } : {}),
    ...(isFilledText(modelId) ? { modelId } : {}),
    ...(isFilledText(effort) ? { effort } : {}),
  };
}

function readSkill(value: unknown): InvokedSkill | undefined {
  const { id, args } = fieldsOf(value);
  return isFilledText(id) ? { id, ...(args !== undefined ? { args } : {}) } : undefined;
}

/** The first turn the navigation carries, or null when it carries none. */
export function initialSendFromNavigation(state: unknown): PendingSend | null {
  const { firstContent, files, key, mode, invokedSkill } = fieldsOf(state);
  if (!isText(firstContent) || !isFilledText(key)) return null;
  const fileList = Array.isArray(files) ? (files as unknown[]).filter((file): file is File => typeof File !== 'undefined' && file instanceof File) : [];
  if (firstContent.trim() === '' && fileList.length === 0) return null;
  const send: PendingSend = { content: firstContent, files: fileList, key };
  if (mode === 'plan') send.mode = 'plan';
  const skill = readSkill(invokedSkill);
  if (skill) send.invokedSkill = skill;
  return send;
}

/** The state without the first turn's fields; the same object when it has none. */
export function withoutFirstSend(state: unknown): unknown {
  const fields = fieldsOf(state);
  if (!FIRST_SEND_FIELDS.some((name) => name in fields)) return state;
  const firstSendFields: readonly string[] = FIRST_SEND_FIELDS;
  return Object.fromEntries(Object.entries(fields).filter(([name]) => !firstSendFields.includes(name)));
}
