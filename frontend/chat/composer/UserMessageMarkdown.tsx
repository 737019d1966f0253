// A user's sent text, read as the composer's Markdown. A stand-in until the composer's Markdown
// reader takes its place: the text as written, wrapping lines.
import { memo } from 'react';

export const UserMessageMarkdown = memo(function UserMessageMarkdown({ text }: { text: string }) {
  return <div data-slot="user-message-text" className="whitespace-pre-wrap break-words">{text}</div>;
});
