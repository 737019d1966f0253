// A reply too long to show at once. Rendering Markdown costs time and memory in proportion to its
// length, and a reply of megabytes froze or crashed the page; so past a limit a reply shows its
// beginning, with a way to show more of it and to download all of it.

/**
 * How much of a reply is rendered, in UTF-16 units, before the member asks for more: about forty
 * printed pages, which renders in well under a second, a part at a time.
 */
export const REPLY_SHOWN_LIMIT = 100_000;

/** The name a downloaded reply is offered under. */
export const REPLY_FILE_NAME = 'reply.md';

function isHighSurrogate(code: number): boolean {
  return code >= 0xd800 && code <= 0xdbff;
}

/**
 * The first `limit` UTF-16 units of the text, all of it when shorter, never ending inside a
 * surrogate pair. As a streaming text grows, its head only grows too, so the reveal that follows
 * it never starts again.
 */
export function replyHead(text: string, limit: number): string {
  if (text.length <= limit) return text;
  const end = isHighSurrogate(text.charCodeAt(limit - 1)) ? limit - 1 : limit;
  return text.slice(0, end);
}

/** What a shortened reply shows of its head: whole lines (whole words when it has one line only). */
export function shortenedFace(head: string): string {
  const lineEnd = head.lastIndexOf('\n');
  if (lineEnd > 0) return head.slice(0, lineEnd);
  const wordEnd = Math.max(head.lastIndexOf(' '), head.lastIndexOf('\t'));
  return wordEnd > 0 ? head.slice(0, wordEnd) : head;
}
