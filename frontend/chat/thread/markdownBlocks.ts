// How a reply's Markdown is cut into blocks that render apart: while a reply streams only its last
// block changes, so the finished ones are neither parsed nor laid out again.
import type { Nodes as MarkdownNode } from 'mdast';

const FENCE = /^ {0,3}(`{3,}|~{3,}|\$\$)/;

/** A reply's text cut into blocks, kept so that a longer version of the text is cut from where the last block starts. */
export interface MarkdownBlocks {
  text: string;
  /** Blocks that later text cannot change. */
  finished: readonly string[];
  /** Where the open (last) block starts in the text; it may still change as the text grows. */
  openFrom: number;
  /** The last block, which may still change as the text grows. */
  open: string;
}

const NO_BLOCKS: MarkdownBlocks = { text: '', finished: [], openFrom: 0, open: '' };

/**
 * Cuts `text` from `from` on, a position where no block is open and no fence either, after the
 * blocks `finished` before it.
 */
function cutFrom(text: string, from: number, finished: readonly string[]): MarkdownBlocks {
  const lines = text.slice(from).split('\n');
  const added: string[] = [];
  let current: string[] = [];
  let fence: string | null = null;
  let openFrom = from;
  let lineStart = from;
  lines.forEach((line, index) => {
    const opening = FENCE.exec(line)?.[1];
    if (fence === null && opening !== undefined) fence = opening.startsWith('$') ? '$$' : (opening[0] ?? '`').repeat(3);
    else if (fence !== null && line.trimStart().startsWith(fence)) fence = null;
    const next = lines[index + 1];
    lineStart += line.length + 1;
    // A break needs the next line's first character, so it never depends on a line yet to come.
    const blankBreak = fence === null && line.trim() === '' && current.length > 0 && next !== undefined && !/^\s/.test(next) && next.trim() !== '';
    if (blankBreak) {
      added.push(current.join('\n'));
      current = [];
      openFrom = lineStart;
    } else current.push(line);
  });
  return { text, finished: added.length > 0 ? [...finished, ...added] : finished, openFrom, open: current.join('\n') };
}

/**
 * The text cut at blank lines that stand outside fenced code and display math, and that are not
 * followed by an indented line (a list item's next paragraph stays with its list). A text that
 * extends `previous` is cut from the start of its open block only: the finished blocks are
 * neither scanned again nor made anew, so their identities hold.
 */
export function cutMarkdownBlocks(text: string, previous: MarkdownBlocks = NO_BLOCKS): MarkdownBlocks {
  if (text === previous.text) return previous;
  if (previous.text !== '' && text.startsWith(previous.text)) return cutFrom(text, previous.openFrom, previous.finished);
  return cutFrom(text, 0, []);
}

/** The blocks of the text, the open one last. */
export function splitMarkdownBlocks(text: string): string[] {
  const { finished, open } = cutMarkdownBlocks(text);
  return [...finished, open];
}

/** The property of a code element (hast) whose fence has no closing fence yet. */
export const OPEN_FENCE_PROPERTY = 'dataOpenFence';

const CLOSING_FENCE = /^[\s>]*(`{3,}|~{3,})[ \t]*$/;

/**
 * Whether a fenced code block, as written in the source (its opening line through its last line),
 * still lacks its closing fence: a fence of the opening's character at least as long, alone on its
 * line (after the marks of the quote or list that holds it). A block without an opening fence
 * (an indented one) is not open.
 */
export function isOpenFence(written: string): boolean {
  const lines = written.split('\n');
  const opening = /^ {0,3}(`{3,}|~{3,})/.exec(lines[0] ?? '')?.[1];
  if (opening === undefined) return false;
  const closing = lines.length > 1 ? CLOSING_FENCE.exec(lines.at(-1) ?? '')?.[1] : undefined;
  return closing === undefined || closing[0] !== opening[0] || closing.length < opening.length;
}

/** Marks each fenced code block that lacks its closing fence with OPEN_FENCE_PROPERTY (remark plugin). */
export function remarkOpenFences() {
  return (tree: MarkdownNode, file: { value: unknown }) => {
    const source = String(file.value);
    const visit = (node: MarkdownNode) => {
      if (node.type === 'code') {
        const start = node.position?.start.offset;
        const end = node.position?.end.offset;
        if (start !== undefined && end !== undefined && isOpenFence(source.slice(start, end))) {
          node.data = { ...node.data, hProperties: { ...node.data?.hProperties, [OPEN_FENCE_PROPERTY]: true } };
        }
      }
      if ('children' in node) for (const child of node.children) visit(child);
    };
    visit(tree);
  };
}
