// The Markdown renderer of replies: GitHub tables and task lists and TeX mathematics over the
// Markdown parser, with the reply's own elements for code, links and images. It is a module of its
// own, loaded when the first reply is shown, so the start of the page does not carry the parser.
// A reply renders as blocks: while it grows only its last block is parsed again, and of a long
// reply that opens at once only the blocks within `mounted` are in the page (useMountedLength).
import { memo, useState } from 'react';
import Markdown from 'react-markdown';
import remarkGfm from 'remark-gfm';
import remarkMath from 'remark-math';
import type { ElementContent, Root } from 'hast';
import type { PluggableList } from 'unified';
import { cutMarkdownBlocks, remarkOpenFences } from './markdownBlocks';
import { markdownComponents } from './markdownComponents';
import { loadMathPlugin, useOnDemand } from './markdownOnDemand';
import { markdownUrlTransform } from './markdownUrls';

const NO_WORD_SPANS = new Set(['code', 'pre', 'math', 'svg', 'annotation']);
/**
 * A word longer than this (an address, say) may not fit a line: its box would take lines of its
 * own, so it stays inline, where it breaks across lines, and only fades in.
 */
const LONG_WORD = 24;

function wrapWords(children: ElementContent[]): ElementContent[] {
  return children.flatMap((child): ElementContent[] => {
    if (child.type === 'element') {
      const classes = child.properties.className;
      const katex = Array.isArray(classes) && classes.some((name) => typeof name === 'string' && name.startsWith('katex'));
      if (!NO_WORD_SPANS.has(child.tagName) && !katex) child.children = wrapWords(child.children);
      return [child];
    }
    if (child.type !== 'text') return [child];
    // The spaces stay text between the words' boxes, where the lines break as before.
    return (child.value.match(/\S+|\s+/g) ?? []).map((run): ElementContent => {
      if (/\s/.test(run.charAt(0))) return { type: 'text', value: run };
      const className = run.length > LONG_WORD ? ['qnt-word', 'qnt-word-long'] : ['qnt-word'];
      return { type: 'element', tagName: 'span', properties: { className }, children: [{ type: 'text', value: run }] };
    });
  });
}

/** Wraps each word in a box that slides in as it is first shown. */
function rehypeWordSpans() {
  return (tree: Root) => {
    tree.children = wrapWords(tree.children as ElementContent[]);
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
