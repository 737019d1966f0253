// A chat's title made from its first message: the client's while the server has not titled the
// chat, and the fake server's. It imports nothing of the platform, so the fake server runs it
// outside a page.
import { parseAttachmentMarkers } from '../messages/attachmentMarkers';
import { plainTextOfMarkdown } from './plainTextOfMarkdown';

/** The most characters a chat's title has after trimming. */
export const MAX_SESSION_TITLE_LENGTH = 80;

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
