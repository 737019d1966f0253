// An HTML file's markup with line numbers, not wrapped. Long files are cut into blocks of lines:
// every block shows as plain text at once, and each is highlighted (off the page's thread, by the
// replies' highlighter) when it comes near the view, so a large file opens quickly and input never
// waits for the whole file. A block with an overlong line (minified markup) stays plain.
import type { Root } from 'hast';
import { toJsxRuntime } from 'hast-util-to-jsx-runtime';
import { memo, useEffect, useMemo, useRef, useState } from 'react';
import { Fragment, jsx, jsxs } from 'react/jsx-runtime';
import { highlightCode, mergeClassNames, useShownTheme } from '../../platform';

/** Lines per block: a block highlights in a few milliseconds. */
export const CODE_BLOCK_LINES = 120;
/** A block longer than this (in characters) is left plain. */
export const CODE_BLOCK_HIGHLIGHT_LIMIT = 12_000;
const LINE_HEIGHT_PX = 20;

interface CodeBlock {
  first: number;
  lines: string[];
  text: string;
}

export function codeBlocks(text: string): CodeBlock[] {
  const lines = text.split(/\r?\n/);
  const blocks: CodeBlock[] = [];
  for (let start = 0; start < lines.length; start += CODE_BLOCK_LINES) {
    const part = lines.slice(start, start + CODE_BLOCK_LINES);
    blocks.push({ first: start + 1, lines: part, text: part.join('\n') });
  }
  return blocks;
}

function useNearView(element: React.RefObject<HTMLElement | null>, eager: boolean): boolean {
  const [near, setNear] = useState(eager);
  useEffect(() => {
    const target = element.current;
    if (near || target === null || typeof IntersectionObserver === 'undefined') return undefined;
    const observer = new IntersectionObserver((entries) => {
      if (entries.some((entry) => entry.isIntersecting)) setNear(true);
    }, { rootMargin: '600px 0px' });
    observer.observe(target);
    return () => observer.disconnect();
  }, [element, near]);
  return near;
}

const CodeBlockView = memo(function CodeBlockView({ block, eager }: { block: CodeBlock; eager: boolean }) {
  const box = useRef<HTMLDivElement>(null);
  const near = useNearView(box, eager);
  const [highlighted, setHighlighted] = useState<{ text: string; root: Root } | null>(null);
  const wanted = near && block.text.length <= CODE_BLOCK_HIGHLIGHT_LIMIT;
  useEffect(() => {
    if (!wanted) return undefined;
    let live = true;
    highlightCode(block.text, 'html').then(
      (root) => live && root !== null && setHighlighted({ text: block.text, root }),
      () => undefined,
    );
    return () => {
      live = false;
    };
  }, [block.text, wanted]);
  const tree = highlighted?.text === block.text ? highlighted.root : null;
  const numbers = useMemo(() => block.lines.map((_, index) => String(block.first + index)).join('\n'), [block]);
  return (
    <div
      ref={box}
      data-highlighted={tree !== null ? '' : undefined}
      className="flex"
      style={{ contentVisibility: 'auto', containIntrinsicSize: `auto ${String(block.lines.length * LINE_HEIGHT_PX)}px` }}
    >
      <pre aria-hidden="true" className="sticky left-0 m-0 shrink-0 select-none bg-inherit pr-4 text-right opacity-60">
        {numbers}
      </pre>
      {tree !== null ? (
        <div className="[&_.shiki]:!m-0 [&_.shiki]:!bg-transparent [&_pre]:m-0">{toJsxRuntime(tree, { Fragment, jsx, jsxs })}</div>
      ) : (
        <pre className="m-0">
          <code>{block.text}</code>
        </pre>
      )}
    </div>
  );
});

export function SourceHtmlCode({ html, label }: { html: string; label: string }) {
  const theme = useShownTheme();
  const blocks = useMemo(() => codeBlocks(html), [html]);
  return (
    <div
      data-testid="session-source-html-code"
      role="region"
      aria-label={label}
      tabIndex={0}
      className={mergeClassNames(
        'h-full min-h-0 w-full overflow-auto p-4 font-mono text-[12.5px] leading-[1.6] whitespace-pre focus-visible:outline-2 focus-visible:outline-ring',
        theme === 'dark' ? 'bg-[#0a0c10] text-[#f0f3f6] [&_.shiki_span]:!text-[var(--shiki-dark)]' : 'bg-white text-[#0e1116]',
      )}
    >
      <div className="w-max min-w-full">
        {blocks.map((block, index) => (
          <CodeBlockView key={block.first} block={block} eager={index === 0} />
        ))}
      </div>
    </div>
  );
}
