// A user's sent text, read as the composer's Markdown: paragraphs, headings, lists, formats,
// links that open in a new tab without a referrer, and tokens as chips (commands as command chips,
// resources without a remove button, other types as pills). A text that cannot be read that way
// shows as written.
import { memo, useMemo, type ReactNode } from 'react';
import { mergeClassNames } from '../../platform/ui';
import { CommandChip, PlainMentionChip } from './ComposerDirectiveChip';
import { readComposerMarkdown, type ComposerBlock, type ComposerInline, type ComposerList, type ComposerTextPiece } from './composerMarkdownSyntax';
import { isResourceMentionType } from './mentionMarkup';
import { ResourceMentionChip } from './ResourceMentionChip';

function TextRun({ piece }: { piece: ComposerTextPiece }) {
  let node: ReactNode = piece.text;
  if (piece.format.code) node = <code className="rounded-sm bg-background/60 px-1 font-mono text-[0.9em]">{node}</code>;
  if (piece.format.italic) node = <em>{node}</em>;
  if (piece.format.bold) node = <strong className="font-semibold">{node}</strong>;
  return node;
}

function Inline({ pieces }: { pieces: readonly ComposerInline[] }) {
  return pieces.map((piece, index) => {
    switch (piece.kind) {
      case 'text':
        return <TextRun key={index} piece={piece} />;
      case 'link':
        return (
          <a key={index} href={piece.url} target="_blank" rel="noopener noreferrer" referrerPolicy="no-referrer" className="underline underline-offset-2">
            {piece.children.map((child, childIndex) => (
              <TextRun key={childIndex} piece={child} />
            ))}
          </a>
        );
      case 'mention':
        if (piece.type === 'command') return <CommandChip key={index} id={piece.id} label={piece.label} />;
        if (isResourceMentionType(piece.type)) return <ResourceMentionChip key={index} id={piece.id} type={piece.type} label={piece.label} isRemovable={false} />;
        return <PlainMentionChip key={index} label={piece.label} />;
      default: {
        const unknown: never = piece;
        return unknown;
      }
    }
  });
}

function List({ list }: { list: ComposerList }) {
  const items = list.items.map((item, index) => (
    <li key={index}>
      <Inline pieces={item.children} />
      {item.lists.map((nested, nestedIndex) => (
        <List key={nestedIndex} list={nested} />
      ))}
    </li>
  ));
  return list.listType === 'number' ? (
    <ol start={list.start} className="list-decimal pl-5">
      {items}
    </ol>
  ) : (
    <ul className="list-disc pl-5">{items}</ul>
  );
}

const HEADING_CLASSES = { 1: 'text-base font-semibold', 2: 'text-sm font-semibold', 3: 'text-sm font-medium' } as const;

function Block({ block }: { block: ComposerBlock }) {
  switch (block.kind) {
    case 'paragraph':
      return (
        <p className="min-h-[1lh]">
          <Inline pieces={block.children} />
        </p>
      );
    case 'heading':
      // The message's own headings sit below the page's.
      return (
        <p role="heading" aria-level={block.level + 2} className={HEADING_CLASSES[block.level]}>
          <Inline pieces={block.children} />
        </p>
      );
    case 'list':
      return <List list={block} />;
    default: {
      const unknown: never = block;
      return unknown;
    }
  }
}

function readBlocks(text: string): ComposerBlock[] | null {
  try {
    return readComposerMarkdown(text);
  } catch {
    return null;
  }
}

export const UserMessageMarkdown = memo(function UserMessageMarkdown({ text, className }: { text: string; className?: string }) {
  const blocks = useMemo(() => readBlocks(text), [text]);
  if (!blocks) return <div data-slot="user-message-text" className={mergeClassNames('whitespace-pre-wrap break-words', className)}>{text}</div>;
  return (
    <div data-slot="user-message-text" className={mergeClassNames('break-words whitespace-pre-wrap', className)}>
      {blocks.map((block, index) => (
        <Block key={index} block={block} />
      ))}
    </div>
  );
});
