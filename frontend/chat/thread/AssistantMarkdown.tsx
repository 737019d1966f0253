// A text part of an agent's message, rendered as Markdown: GitHub tables and task lists, TeX
// mathematics, highlighted code and diagrams (the last three loaded when a reply first needs
// them). Raw HTML in a reply reads as text. A streaming reply is revealed word by word.
//
// The text is rendered in blocks split at blank lines: while a reply streams only its last
// block changes, so the finished ones are neither parsed nor laid out again.
import { memo, useEffect, useState } from 'react';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import type { Element, ElementContent, Root } from 'hast';
import type { PluggableList } from 'unified';
import { usePrefersReducedMotion } from '../../platform';
import { markdownComponents } from './markdownComponents';
import { PlainTextFallback, loadMathPlugin, useOnDemand } from './markdownOnDemand';
import { markdownUrlTransform } from './markdownUrls';
import { WORD_ANIMATION_MS, useProgressiveReveal } from './progressiveReveal';
import './assistantMarkdown.css';

export interface AssistantMarkdownProps {
  text: string;
  /** Reveal the text progressively (reply text). */
  progressive?: boolean;
  /** The text is still growing. */
  streaming?: boolean;
}

const FENCE = /^ {0,3}(`{3,}|~{3,}|\$\$)/;

/**
 * The text cut at blank lines that stand outside fenced code and display math, and that are not
 * followed by an indented line (a list item's next paragraph stays with its list).
 */
export function splitMarkdownBlocks(text: string): string[] {
  const lines = text.split('\n');
  const blocks: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  lines.forEach((line, index) => {
    const opening = FENCE.exec(line)?.[1];
    if (fence === null && opening !== undefined) fence = opening.startsWith('$') ? '$$' : (opening[0] ?? '`').repeat(3);
    else if (fence !== null && line.trimStart().startsWith(fence)) fence = null;
    const next = lines[index + 1];
    const blankBreak = fence === null && line.trim() === '' && current.length > 0 && next !== undefined && !/^\s/.test(next) && next.trim() !== '';
    if (blankBreak) {
      blocks.push(current.join('\n'));
      current = [];
    } else current.push(line);
  });
  if (current.length > 0) blocks.push(current.join('\n'));
  return blocks;
}

const NO_WORD_SPANS = new Set(['code', 'pre', 'math', 'svg', 'annotation']);

function wrapWords(children: ElementContent[]): ElementContent[] {
  return children.flatMap((child): ElementContent[] => {
    if (child.type === 'element') {
      const classes = child.properties.className;
      const katex = Array.isArray(classes) && classes.some((name) => typeof name === 'string' && name.startsWith('katex'));
      if (!NO_WORD_SPANS.has(child.tagName) && !katex) child.children = wrapWords(child.children);
      return [child];
    }
    if (child.type !== 'text') return [child];
    return (child.value.match(/\S+\s*|\s+/g) ?? []).map(
      (word): Element => ({ type: 'element', tagName: 'span', properties: { className: ['qnt-word'] }, children: [{ type: 'text', value: word }] }),
    );
  });
}

/** Wraps each word in a span that slides in as it is first shown. */
function rehypeWordSpans() {
  return (tree: Root) => {
    tree.children = wrapWords(tree.children as ElementContent[]);
  };
}

const REMARK_PLUGINS: PluggableList = [remarkGfm, [remarkMath, { singleDollarTextMath: true }]];

interface BlockProps {
  text: string;
  mathPlugin: PluggableList[number] | null;
  animate: boolean;
}

const MarkdownBlock = memo(function MarkdownBlock({ text, mathPlugin, animate }: BlockProps) {
  const rehypePlugins: PluggableList = [];
  if (mathPlugin) rehypePlugins.push(mathPlugin);
  if (animate) rehypePlugins.push(rehypeWordSpans);
  return (
    <Markdown remarkPlugins={REMARK_PLUGINS} rehypePlugins={rehypePlugins} components={markdownComponents} urlTransform={markdownUrlTransform}>
      {text}
    </Markdown>
  );
});

const MATH_MARK = /\$|\\\(|\\\[/;

function RenderedMarkdown({ text, animate }: { text: string; animate: boolean }) {
  const mathPlugin = useOnDemand(loadMathPlugin, MATH_MARK.test(text));
  const blocks = splitMarkdownBlocks(text);
  const last = blocks.length - 1;
  return (
    <>
      {blocks.map((block, index) => (
        // A block keeps its place: text only ever grows at the end while a reply streams.
        <MarkdownBlock key={index} text={block} mathPlugin={mathPlugin} animate={animate && index === last} />
      ))}
    </>
  );
}

/** Whether words slide in: the reveal runs or ran within the animation's length. */
function useWordAnimation(enabled: boolean, active: boolean): boolean {
  const [lingering, setLingering] = useState(false);
  const [wasActive, setWasActive] = useState(active);
  if (wasActive !== active) {
    setWasActive(active);
    if (!active) setLingering(true);
  }
  useEffect(() => {
    if (!lingering) return undefined;
    const timer = setTimeout(() => setLingering(false), WORD_ANIMATION_MS);
    return () => clearTimeout(timer);
  }, [lingering]);
  return enabled && (active || lingering);
}

export const AssistantMarkdown = memo(function AssistantMarkdown({ text, progressive = false, streaming = false }: AssistantMarkdownProps) {
  const reveal = useProgressiveReveal(text, streaming, progressive);
  const reducedMotion = usePrefersReducedMotion();
  const animate = useWordAnimation(progressive && reveal.streamed && !reducedMotion, streaming || reveal.queue !== '');
  if (text.trim() === '') return null;
  return (
    <div data-slot="assistant-markdown" data-streaming={streaming || undefined} className="qnt-markdown flex min-w-0 flex-col gap-4 text-sm leading-6 text-foreground">
      <PlainTextFallback text={text}>
        <RenderedMarkdown text={reveal.shown} animate={animate} />
      </PlainTextFallback>
    </div>
  );
});
