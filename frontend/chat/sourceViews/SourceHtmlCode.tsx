// An HTML file's markup with line numbers, not wrapped. The text is cut into blocks of lines and
// only the blocks near the view are in the page, each at its place (lines have one height, so every
// block's place is known); the rest of the height is empty, and the width is the widest line's, so
// the scroll bars stay true whatever is placed. A placed block shows as plain text at once and is
// highlighted off the page's thread (by the replies' highlighter), which answers the markup of its
// tree: building elements of its thousands of styled spans one by one would hold up the page for
// hundreds of milliseconds a screen. Highlighted blocks are drawn one per task, as parsing a
// block's markup is the page's longest step; a block with an overlong line (minified markup)
// stays plain. Copying takes the selected part of the whole text, the blocks
// scrolled out of the page included, and the blocks holding the selection's ends stay placed.
import { memo, useEffect, useLayoutEffect, useMemo, useRef, useState, type ClipboardEvent, type KeyboardEvent } from 'react';
import { flushSync } from 'react-dom';
import { useShownTheme } from '../../platform/appearance';
import { highlightCodeAsMarkup } from '../../platform/code';
import { mergeClassNames } from '../../platform/ui';
import {
  CODE_BLOCK_HEIGHT_PX,
  CODE_LINE_HEIGHT_PX,
  blocksNear,
  codeLayout,
  placedBlocks,
  textOffsetOf,
  type BlockRange,
  type CodeBlock,
  type CodeLayout,
  type PlacedCode,
} from './codeBlockLayout';

export { CODE_BLOCK_LINES } from './codeBlockLayout';

/** A block longer than this (in characters) is left plain. */
export const CODE_BLOCK_HIGHLIGHT_LIMIT = 12_000;
/** The box's padding (16 px), above the first line. */
const PADDING_PX = 16;
/** Highlighted blocks kept for scrolling back. */
const KEPT_TREES = 32;

interface HighlightedBlock {
  text: string;
  /** The highlighted tree's markup, which holds the text escaped. */
  html: string;
}

/** The last highlighted blocks of one text, so a block scrolled back to is not highlighted again. */
class KeptTrees {
  private readonly kept = new Map<number, HighlightedBlock>();
  private readonly pending = new Map<number, { text: string; answer: Promise<HighlightedBlock | null> }>();

  get(index: number): HighlightedBlock | undefined {
    return this.kept.get(index);
  }

  /** The block highlighted: kept, asked for already (one request per block at a time), or asked for now. */
  highlight(block: CodeBlock): Promise<HighlightedBlock | null> {
    const { index, text } = block;
    const kept = this.kept.get(index);
    if (kept?.text === text) return Promise.resolve(kept);
    const pending = this.pending.get(index);
    if (pending?.text === text) return pending.answer;
    const answer = highlightCodeAsMarkup(text, 'html').then(
      (html) => {
        if (html === null) return null;
        const entry = { text, html };
        this.keep(index, entry);
        return entry;
      },
      () => null,
    );
    const request = { text, answer };
    this.pending.set(index, request);
    const settle = () => {
      if (this.pending.get(index) === request) this.pending.delete(index);
    };
    answer.then(settle, settle);
    return answer;
  }

  private keep(index: number, highlighted: HighlightedBlock): void {
    this.kept.delete(index);
    this.kept.set(index, highlighted);
    for (const oldest of this.kept.keys()) {
      if (this.kept.size <= KEPT_TREES) break;
      this.kept.delete(oldest);
    }
  }
}

interface PreparedCode {
  layout: CodeLayout;
  trees: KeptTrees;
}

/** The last text laid out, so the view finds the blocks it was prepared with. */
let lastPrepared: PreparedCode | null = null;
let lastPreparedHtml: string | null = null;

function preparedCode(html: string): PreparedCode {
  if (lastPrepared === null || lastPreparedHtml !== html) {
    // A new text starts with no highlighted blocks kept.
    lastPrepared = { layout: codeLayout(html), trees: new KeptTrees() };
    lastPreparedHtml = html;
  }
  return lastPrepared;
}

/**
 * Lays the text out and has its first block highlighted off the page's thread while the page's
 * preview is still being made, so "Code" opens on highlighted lines.
 */
export function prepareSourceCode(html: string): void {
  const { layout, trees } = preparedCode(html);
  const first = layout.blocks[0];
  if (first !== undefined && first.text.length <= CODE_BLOCK_HIGHLIGHT_LIMIT) void trees.highlight(first);
}

let drawTurn: Promise<void> = Promise.resolve();

/** Runs `draw` in a task of its own after the draws queued before it, its render committed there. */
function drawInTurn(draw: () => void): void {
  drawTurn = drawTurn.then(
    () =>
      new Promise<void>((resolve) => {
        setTimeout(() => {
          try {
            flushSync(draw);
          } finally {
            resolve();
          }
        }, 0);
      }),
  );
}

const CodeBlockView = memo(function CodeBlockView({
  block,
  gutterColumns,
  trees,
}: {
  block: CodeBlock;
  gutterColumns: number;
  trees: KeptTrees;
}) {
  const [fresh, setFresh] = useState<HighlightedBlock | null>(null);
  const highlighted = [fresh, trees.get(block.index)].find((entry) => entry?.text === block.text) ?? null;
  const wanted = highlighted === null && block.text.length <= CODE_BLOCK_HIGHLIGHT_LIMIT;
  useEffect(() => {
    if (!wanted) return undefined;
    let live = true;
    void trees.highlight(block).then((entry) => {
      if (live && entry !== null)
        drawInTurn(() => {
          if (live) setFresh(entry);
        });
    });
    return () => {
      live = false;
    };
  }, [block, wanted, trees]);
  const numbers = useMemo(() => Array.from({ length: block.lineCount }, (_, index) => String(block.first + index)).join('\n'), [block]);
  return (
    <div
      data-code-block={block.index}
      data-highlighted={highlighted !== null ? '' : undefined}
      className="absolute inset-x-0 flex bg-inherit"
      style={{ top: block.index * CODE_BLOCK_HEIGHT_PX, height: block.lineCount * CODE_LINE_HEIGHT_PX }}
    >
      <pre aria-hidden="true" className="sticky left-0 m-0 shrink-0 select-none bg-inherit pr-4 text-right opacity-60" style={{ minWidth: `calc(${String(gutterColumns)}ch + 1rem)` }}>
        {numbers}
      </pre>
      {highlighted !== null ? (
        <div data-code-text="" className="[&_.shiki]:!m-0 [&_.shiki]:!bg-transparent [&_pre]:m-0" dangerouslySetInnerHTML={{ __html: highlighted.html }} />
      ) : (
        <pre data-code-text="" className="m-0">
          <code>{block.text}</code>
        </pre>
      )}
    </div>
  );
});

const sameRange = (a: BlockRange, b: BlockRange) => a.from === b.from && a.to === b.to;
const sameList = (a: readonly number[], b: readonly number[]) => a.length === b.length && a.every((value, index) => value === b[index]);

/** The index of the placed block holding the node, or null. */
function blockIndexOf(node: Node | null, lines: HTMLElement): number | null {
  const element = node instanceof Element ? node : (node?.parentElement ?? null);
  const block = element?.closest<HTMLElement>('[data-code-block]');
  return block && lines.contains(block) ? Number(block.dataset.codeBlock) : null;
}

/** The blocks near the view of the box, followed as it scrolls and resizes. */
function useBlocksInView(box: React.RefObject<HTMLElement | null>, blockCount: number): BlockRange {
  const [range, setRange] = useState<BlockRange>(() => blocksNear(0, 0, blockCount));
  useLayoutEffect(() => {
    const element = box.current;
    if (element === null) return undefined;
    const update = () => {
      const next = blocksNear(element.scrollTop - PADDING_PX, element.clientHeight, blockCount);
      setRange((current) => (sameRange(current, next) ? current : next));
    };
    update();
    element.addEventListener('scroll', update, { passive: true });
    const resizes = typeof ResizeObserver === 'undefined' ? null : new ResizeObserver(update);
    resizes?.observe(element);
    return () => {
      element.removeEventListener('scroll', update);
      resizes?.disconnect();
    };
  }, [box, blockCount]);
  return range;
}

/** The blocks holding the ends of a selection made in the lines, so scrolling away keeps it. */
function useBlocksHoldingSelection(lines: React.RefObject<HTMLElement | null>): number[] {
  const [held, setHeld] = useState<number[]>([]);
  useEffect(() => {
    const onSelection = () => {
      const selection = document.getSelection();
      const element = lines.current;
      const ends = selection === null || element === null ? [] : [selection.anchorNode, selection.focusNode].map((node) => blockIndexOf(node, element));
      const next = [...new Set(ends.filter((index) => index !== null))].sort((a, b) => a - b);
      setHeld((current) => (sameList(current, next) ? current : next));
    };
    document.addEventListener('selectionchange', onSelection);
    return () => document.removeEventListener('selectionchange', onSelection);
  }, [lines]);
  return held;
}

/** The selected part of the whole text, or null when the selection is not within the lines. */
function selectedText(lines: HTMLElement, layout: CodeLayout): string | null {
  const selection = document.getSelection();
  if (selection === null || selection.rangeCount === 0 || selection.isCollapsed) return null;
  const range = selection.getRangeAt(0);
  if (!lines.contains(range.startContainer) || !lines.contains(range.endContainer)) return null;
  const placed: PlacedCode[] = [];
  for (const element of lines.querySelectorAll<HTMLElement>('[data-code-block]')) {
    const block = layout.blocks[Number(element.dataset.codeBlock)];
    const code = element.querySelector('[data-code-text]');
    if (block !== undefined && code !== null) placed.push({ block, code });
  }
  const start = textOffsetOf(range.startContainer, range.startOffset, placed, layout.text.length);
  const end = textOffsetOf(range.endContainer, range.endOffset, placed, layout.text.length);
  return layout.text.slice(start, end);
}

export function SourceHtmlCode({ html, label }: { html: string; label: string }) {
  const theme = useShownTheme();
  const { layout, trees } = useMemo(() => preparedCode(html), [html]);
  const box = useRef<HTMLDivElement>(null);
  const lines = useRef<HTMLDivElement>(null);
  const range = useBlocksInView(box, layout.blocks.length);
  const held = useBlocksHoldingSelection(lines);
  const placed = placedBlocks(range, held).flatMap((index) => layout.blocks[index] ?? []);


  const onCopy = (event: ClipboardEvent<HTMLDivElement>) => {
    const text = lines.current === null ? null : selectedText(lines.current, layout);
    if (text === null) return;
    event.clipboardData.setData('text/plain', text);
    event.preventDefault();
  };
  // Selecting all within the code selects its lines only (not the page), all of them when copied.
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (!(event.ctrlKey || event.metaKey) || event.altKey || event.shiftKey || event.key.toLowerCase() !== 'a' || lines.current === null) return;
    event.preventDefault();
    document.getSelection()?.selectAllChildren(lines.current);
  };

  const gutterColumns = String(layout.lineCount).length;
  return (
    <div
      ref={box}
      data-testid="session-source-html-code"
      role="region"
      aria-label={label}
      tabIndex={0}
      onCopy={onCopy}
      onKeyDown={onKeyDown}
      className={mergeClassNames(
        'h-full min-h-0 w-full overflow-auto p-4 font-mono text-[12.5px] leading-[1.6] whitespace-pre focus-visible:outline-2 focus-visible:outline-ring',
        theme === 'dark' ? 'bg-[#0a0c10] text-[#f0f3f6] [&_.shiki_span]:!text-[var(--shiki-dark)]' : 'bg-white text-[#0e1116]',
      )}
    >
      <div
        ref={lines}
        className="relative min-w-full bg-inherit"
        style={{ height: layout.lineCount * CODE_LINE_HEIGHT_PX, width: `calc(${String(gutterColumns + layout.columns)}ch + 1rem)` }}
      >
        {placed.map((block) => (
          <CodeBlockView key={block.index} block={block} gutterColumns={gutterColumns} trees={trees} />
        ))}
      </div>
    </div>
  );
}
