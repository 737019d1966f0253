// How a reply's Markdown is cut into blocks that render apart: while a reply streams only its last
// block changes, so the finished ones are neither parsed nor laid out again.
import type { Nodes as MarkdownNode } from 'mdast';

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
