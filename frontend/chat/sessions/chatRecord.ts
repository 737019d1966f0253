// The server's record of a chat session, read at the boundary: the id is required, every other
// field is kept only when it has its type. List answers add the project's name and the time of
// the last message.
import { isFilledText, isRecordFields, isText, type RecordFields } from '../../platform/records';

export interface Chat {
  readonly id: string;
  /** At most `MAX_SESSION_TITLE_LENGTH` characters; absent while the chat has none. */
  readonly title?: string;
  /** null for a chat without a project. */
  readonly projectId?: string | null;
  readonly projectName?: string | null;
  /** ISO time of the last message. */
  readonly lastMessageAt?: string;
  readonly modelId?: string | null;
  /** The chat's reasoning effort; the composer checks the level. */
  readonly effort?: string;
  /** The schedules bound to the session (shown by the sidebar). */
  readonly scheduled?: readonly RecordFields[];
}

/** The resource-cache key of the last `Chat` that the chat's page read. */
export function chatSummaryCacheKey(chatId: string): string {
  return `chat:${chatId}:summary`;
}

const isTextOrNull = (value: unknown): value is string | null => value === null || isText(value);

/**
 * The chat of a record, or null without an id. The list answer holds thousands of records, so each
 * is read field by field into one object, with no object made per field.
 */
export function readChat(value: unknown): Chat | null {
  if (!isRecordFields(value)) return null;
  const { id, title, projectId, projectName, lastMessageAt, modelId, effort, scheduled } = value;
  if (!isFilledText(id)) return null;
  const chat: { -readonly [Field in keyof Chat]: Chat[Field] } = { id };
  if (isText(title)) chat.title = title;
  if (isTextOrNull(projectId)) chat.projectId = projectId;
  if (isTextOrNull(projectName)) chat.projectName = projectName;
  if (isText(lastMessageAt)) chat.lastMessageAt = lastMessageAt;
  if (isTextOrNull(modelId)) chat.modelId = modelId;
  if (isText(effort)) chat.effort = effort;
  if (Array.isArray(scheduled)) chat.scheduled = (scheduled as unknown[]).filter(isRecordFields);
  return chat;
}
