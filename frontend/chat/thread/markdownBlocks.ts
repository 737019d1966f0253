// How a reply's Markdown is cut into blocks that render apart: while a reply streams only its last
// block changes, so the finished ones are neither parsed nor laid out again.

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
