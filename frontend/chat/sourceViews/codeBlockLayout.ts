// Where the lines of a long code view sit: the text cut into blocks of lines, each block's place
// from the fixed line height (lines never wrap), which blocks are near the view, and where a point
// of a selection falls in the whole text. The view places only the blocks near the view, so these
// answers stand in for the blocks that are not in the page.

/** Lines per block: a block highlights in a few milliseconds. */
export const CODE_BLOCK_LINES = 120;
/** 12.5 px type at a line height of 1.6. */
export const CODE_LINE_HEIGHT_PX = 20;
export const CODE_BLOCK_HEIGHT_PX = CODE_BLOCK_LINES * CODE_LINE_HEIGHT_PX;
/** How far above and below the view blocks are placed, so a short scroll shows them drawn. */
export const CODE_OVERSCAN_PX = 600;
const TAB_COLUMNS = 8;

export interface CodeBlock {
  index: number;
  /** The number of the block's first line, from 1. */
  first: number;
  lineCount: number;
  text: string;
  /** Where the block's text starts in the whole text (lines joined by "\n"). */
  start: number;
}

export interface CodeLayout {
  blocks: CodeBlock[];
  lineCount: number;
  /** The widest line, in character columns (a tab reaching the next multiple of 8). */
  columns: number;
  /** The whole text with its lines joined by "\n". */
  text: string;
}

function lineColumns(line: string): number {
  if (!line.includes('\t')) return line.length;
  let columns = 0;
  for (const character of line) columns = character === '\t' ? (Math.floor(columns / TAB_COLUMNS) + 1) * TAB_COLUMNS : columns + 1;
  return columns;
}

/**
 * One pass over the text with `indexOf`, no array of lines: a text of megabytes has tens of
 * thousands of lines, and a string per line is garbage the page then stops to collect. A block's
 * text is a slice of the whole, which the engine keeps without copying.
 */
export function codeLayout(source: string): CodeLayout {
  const text = source.includes('\r') ? source.replace(/\r\n/g, '\n') : source;
  const hasTabs = text.includes('\t');
  const blocks: CodeBlock[] = [];
  let columns = 0;
  let lineCount = 0;
  let blockStart = 0;
  let lineStart = 0;
  for (;;) {
    const found = text.indexOf('\n', lineStart);
    const lineEnd = found < 0 ? text.length : found;
    columns = Math.max(columns, hasTabs ? lineColumns(text.slice(lineStart, lineEnd)) : lineEnd - lineStart);
    lineCount += 1;
    const blockLines = lineCount - blocks.length * CODE_BLOCK_LINES;
    if (blockLines === CODE_BLOCK_LINES || found < 0) {
      blocks.push({ index: blocks.length, first: lineCount - blockLines + 1, lineCount: blockLines, text: text.slice(blockStart, lineEnd), start: blockStart });
      blockStart = lineEnd + 1;
    }
    if (found < 0) break;
    lineStart = found + 1;
  }
  return { blocks, lineCount, columns, text };
}

export interface BlockRange {
  from: number;
  /** The last block placed (inclusive). */
  to: number;
}

/** The blocks within the overscan of a view `height` tall whose top is `top` px into the lines. */
export function blocksNear(top: number, height: number, blockCount: number): BlockRange {
  const last = Math.max(0, blockCount - 1);
  const clamp = (index: number) => Math.min(last, Math.max(0, index));
  return {
    from: clamp(Math.floor((top - CODE_OVERSCAN_PX) / CODE_BLOCK_HEIGHT_PX)),
    to: clamp(Math.floor((top + Math.max(0, height) + CODE_OVERSCAN_PX) / CODE_BLOCK_HEIGHT_PX)),
  };
}

/** The blocks to place: those near the view and those holding an end of the selection, in order. */
export function placedBlocks(range: BlockRange, held: readonly number[]): number[] {
  const placed = new Set<number>(held);
  for (let index = range.from; index <= range.to; index += 1) placed.add(index);
  return [...placed].sort((a, b) => a - b);
}

/** A placed block in the page: its layout entry and the element holding its code text. */
export interface PlacedCode {
  block: CodeBlock;
  code: Node;
}

/**
 * The offset in the whole text of a selection point, given the placed blocks in order: inside a
 * block's code, the characters before it; before the first placed block, the text's start (the
 * blocks above it are not in the page, and a point there was put before all of them); between two
 * placed blocks, the start of the later one; after the last, the text's end.
 */
export function textOffsetOf(node: Node, offset: number, placed: readonly PlacedCode[], textLength: number): number {
  for (const [position, { block, code }] of placed.entries()) {
    const range = code.ownerDocument?.createRange();
    if (range === undefined) return 0;
    range.selectNodeContents(code);
    const side = range.comparePoint(node, offset);
    if (side < 0) return position === 0 ? 0 : block.start;
    if (side === 0) {
      range.setEnd(node, offset);
      return block.start + range.toString().length;
    }
  }
  return textLength;
}
