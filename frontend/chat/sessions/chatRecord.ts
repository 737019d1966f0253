// The server's record of a chat session, read at the boundary: the id is required, every other
// field is kept only when it has its type. List answers add the project's name and the time of
// the last message.
import { isFilledText, isRecordFields, isText, type RecordFields } from '../../platform';
import { parseAttachmentMarkers } from '../messages/attachmentMarkers';
import { plainTextOfMarkdown } from './plainTextOfMarkdown';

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

export const MAX_SESSION_TITLE_LENGTH = 80;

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

/** The text cut to at most `length` UTF-16 units, never between the two halves of one character. */
function cutAt(text: string, length: number): string {
  if (text.length <= length) return text;
  const cut = text.slice(0, length);
  return /[\uD800-\uDBFF]$/.test(cut) ? cut.slice(0, -1) : cut;
}

/**
 * The title of a chat that has none yet: its first message as plain text (its Markdown marks taken
 * away, on one line), without its tables, fenced code and attachment markers, cut to
 * `MAX_SESSION_TITLE_LENGTH` characters. A message of nothing else is named by what it holds: the
 * tables' and code's text, else the attached files' names; null when nothing is left.
 */
export function titleFromFirstMessage(content: string | null | undefined): string | null {
  const { text, attachments } = parseAttachmentMarkers(content ?? '');
  const plain =
    plainTextOfMarkdown(text, { proseOnly: true }) ||
    plainTextOfMarkdown(text) ||
    attachments.map((attachment) => attachment.name).join(', ');
  if (plain === '') return null;
  return cutAt(plain, MAX_SESSION_TITLE_LENGTH).trimEnd();
}
