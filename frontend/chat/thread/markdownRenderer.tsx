// The Markdown renderer of replies: GitHub tables and task lists and TeX mathematics over the
// Markdown parser, with the reply's own elements for code, links and images. It is a module of its
// own, loaded when the first reply is shown, so the start of the page does not carry the parser.
// A reply renders as blocks: while it grows only its last block is parsed again, and of a long
// reply that opens at once only the blocks within `mounted` are in the page (useMountedLength).
import { memo, useState } from 'react';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import type { Element, ElementContent, Root } from 'hast';
import type { PluggableList } from 'unified';
import { cutMarkdownBlocks, remarkOpenFences } from './markdownBlocks';
import { markdownComponents } from './markdownComponents';
import { loadMathPlugin, useOnDemand } from './markdownOnDemand';
import { markdownUrlTransform } from './markdownUrls';

const NO_WORD_SPANS = new Set(['code', 'pre', 'math', 'svg', 'annotation']);
/** Elements that end a line of text: no word runs on across them. */
const LINE_ENDS = new Set(['p', 'div', 'br', 'hr', 'pre', 'blockquote', 'ul', 'ol', 'li', 'table', 'thead', 'tbody', 'tr', 'td', 'th', 'h1', 'h2', 'h3', 'h4', 'h5', 'h6']);
/** Elements shown whole in the line, as a word is: an image, a task's check box. */
const INLINE_OBJECTS = new Set(['img', 'input']);
/**
 * A word longer than this (an address, say) may not fit a line: its box would take lines of its
 * own, so it stays inline, where it breaks across lines, and only fades in.
 */
const LONG_WORD = 24;
/** Letters of the right-to-left scripts, and the marks that turn text right to left. */
const RIGHT_TO_LEFT = /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc\u200f\u202b\u202e\u2067\u{10800}-\u{10fff}\u{1e800}-\u{1efff}]/u;

type Edge = 'ink' | 'space' | 'none';

function isWhole(element: Element): boolean {
  const classes = element.properties.className;
  const katex = Array.isArray(classes) && classes.some((name) => typeof name === 'string' && name.startsWith('katex'));
  return katex || NO_WORD_SPANS.has(element.tagName);
}

/** What the node shows at its start or its end: a visible character, a space or a line's end, or nothing. */
function edgeOf(node: ElementContent, atEnd: boolean): Edge {
  if (node.type === 'text') {
    if (node.value === '') return 'none';
    return /\s/.test(atEnd ? node.value.charAt(node.value.length - 1) : node.value.charAt(0)) ? 'space' : 'ink';
  }
  if (node.type !== 'element') return 'none';
  if (LINE_ENDS.has(node.tagName)) return 'space';
  if (INLINE_OBJECTS.has(node.tagName) || isWhole(node)) return 'ink';
  const { children } = node;
  for (let index = 0; index < children.length; index += 1) {
    const child = children[atEnd ? children.length - 1 - index : index];
    const edge = child === undefined ? 'none' : edgeOf(child, atEnd);
    if (edge !== 'none') return edge;
  }
  return 'none';
}

/** Whether the content next to `children[index]` on one side meets it with no space between. */
function touches(children: readonly ElementContent[], index: number, step: 1 | -1, outside: boolean): boolean {
  for (let next = index + step; next >= 0 && next < children.length; next += step) {
    const child = children[next];
    const edge = child === undefined ? 'none' : edgeOf(child, step === -1);
    if (edge !== 'none') return edge === 'ink';
  }
  return outside;
}

function hasRightToLeft(nodes: readonly ElementContent[]): boolean {
  return nodes.some((node) => (node.type === 'text' ? RIGHT_TO_LEFT.test(node.value) : node.type === 'element' && hasRightToLeft(node.children)));
}

/**
 * Wraps the words in spans: a box that slides in, or, where a box would change how the text is laid
 * out, an inline span that only fades in. A box is ordered as one neutral object among right-to-left
 * letters, so a block with any keeps its words inline; and the lines may break at either side of a
 * box, so a word that runs on into its neighbour with no space between (`**word**,`, `un**believ**able`)
 * stays inline too. `before` and `after` tell whether the text outside the children runs on into them.
 */
function wrapWords(children: ElementContent[], before: boolean, after: boolean, inline: boolean): ElementContent[] {
  return children.flatMap((child, index): ElementContent[] => {
    const runsOnBefore = touches(children, index, -1, before);
    const runsOnAfter = touches(children, index, 1, after);
    if (child.type === 'element') {
      if (isWhole(child)) return [child];
      const ownLine = LINE_ENDS.has(child.tagName);
      child.children = wrapWords(child.children, !ownLine && runsOnBefore, !ownLine && runsOnAfter, inline);
      return [child];
    }
    if (child.type !== 'text') return [child];
    // The spaces stay text between the words' boxes, where the lines break as before.
    const runs = child.value.match(/\S+|\s+/g) ?? [];
    return runs.map((run, at): ElementContent => {
      if (/\s/.test(run.charAt(0))) return { type: 'text', value: run };
      const runsOn = (at === 0 && runsOnBefore) || (at === runs.length - 1 && runsOnAfter);
      const className = inline || runsOn || run.length > LONG_WORD ? ['qnt-word', 'qnt-word-inline'] : ['qnt-word'];
      return { type: 'element', tagName: 'span', properties: { className }, children: [{ type: 'text', value: run }] };
    });
  });
}

/** Wraps each word in a box that slides in as it is first shown. */
function rehypeWordSpans() {
  return (tree: Root) => {
    const children = tree.children as ElementContent[];
    tree.children = wrapWords(children, false, false, hasRightToLeft(children));
  };
}

const REMARK_PLUGINS: PluggableList = [remarkGfm, [remarkMath, { singleDollarTextMath: true }], remarkOpenFences];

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

/** The text's blocks, cut again from the last one only while the text grows. */
function useMarkdownBlocks(text: string) {
  const [blocks, setBlocks] = useState(() => cutMarkdownBlocks(text));
  const current = cutMarkdownBlocks(text, blocks);
  if (current !== blocks) setBlocks(current);
  return current;
}

export interface RenderedMarkdownProps {
  text: string;
  animate: boolean;
  /** How many of the text's characters are in the page: the blocks that start before. */
  mounted: number;
}

export function RenderedMarkdown({ text, animate, mounted }: RenderedMarkdownProps) {
  const mathPlugin = useOnDemand(loadMathPlugin, MATH_MARK.test(text));
  const { finished, open } = useMarkdownBlocks(text);
  const shown: string[] = [];
  let length = 0;
  for (const block of finished) {
    if (length >= mounted) break;
    shown.push(block);
    length += block.length + 2;
  }
  const openShown = length < mounted;
  return (
    <>
      {shown.map((block, index) => (
        // A block keeps its place: text only ever grows at the end while a reply streams.
        <MarkdownBlock key={index} text={block} mathPlugin={mathPlugin} animate={false} />
      ))}
      {openShown ? <MarkdownBlock key={shown.length} text={open} mathPlugin={mathPlugin} animate={animate} /> : null}
    </>
  );
}
