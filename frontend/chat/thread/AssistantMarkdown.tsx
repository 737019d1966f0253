// A text part of an agent's message. Until the reply Markdown renderer takes its place it shows
// the text as written, wrapping lines, one block per paragraph: while a reply streams only its last
// paragraph changes, so the finished ones are neither rendered nor laid out again.
import { memo } from 'react';

export interface AssistantMarkdownProps {
  text: string;
  /** Reveal the text progressively (reply text). */
  progressive?: boolean;
  /** The text is still growing. */
  streaming?: boolean;
}

const Paragraph = memo(function Paragraph({ text }: { text: string }) {
  return <p className="whitespace-pre-wrap break-words">{text}</p>;
});

export const AssistantMarkdown = memo(function AssistantMarkdown({ text, streaming = false }: AssistantMarkdownProps) {
  const paragraphs = text.split(/\n{2,}/);
  return (
    <div data-slot="assistant-markdown" data-streaming={streaming || undefined} className="flex flex-col gap-6 text-sm leading-6 text-foreground">
      {paragraphs.map((paragraph, index) => (
        // A paragraph keeps its place: text only ever grows at the end while a reply streams.
        <Paragraph key={index} text={paragraph} />
      ))}
    </div>
  );
});
