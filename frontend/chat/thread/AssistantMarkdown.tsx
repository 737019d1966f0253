// A text part of an agent's message. Until the reply Markdown renderer takes its place it shows
// the text as written, wrapping lines.
import { memo } from 'react';

export interface AssistantMarkdownProps {
  text: string;
  /** Reveal the text progressively (reply text). */
  progressive?: boolean;
  /** The text is still growing. */
  streaming?: boolean;
}

export const AssistantMarkdown = memo(function AssistantMarkdown({ text, streaming = false }: AssistantMarkdownProps) {
  return (
    <div data-slot="assistant-markdown" data-streaming={streaming || undefined} className="whitespace-pre-wrap break-words text-sm leading-6 text-foreground">
      {text}
    </div>
  );
});
