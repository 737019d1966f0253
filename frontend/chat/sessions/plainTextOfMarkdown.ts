// The text a reader sees of a message written in Markdown, on one line: what a chat's title made
// from its first message shows. Written by hand, as a few rules over lines and inline marks, so
// that the start route carries no Markdown parser for it.

const BLOCK_PREFIX = /^\s{0,3}(?:#{1,6}\s+|>\s?|[-*+]\s+(?:\[[ xX]\]\s+)?|\d{1,9}[.)]\s+(?:\[[ xX]\]\s+)?)/;
const FENCE = /^\s{0,3}(`{3,}|~{3,})/;
const RULE = /^\s{0,3}(?:[-*_]\s*){3,}$/;
const DELIMITER_CELL = /^\s*:?-+:?\s*$/;

/** One line's inline marks taken away: images and links keep their text, code its content, emphasis its words. */
function inlineText(line: string): string {
  return (
    line
      // Escaped characters are kept apart from the marks below (in private-use marks), then put back.
      .replace(/\\([\\`*_{}[\]()#+\-.!~>|])/g, (_match, character: string) => `\uE000${String(character.codePointAt(0))}\uE001`)
      .replace(/!\[([^\]]*)\]\([^)]*\)/g, '$1')
      .replace(/\[([^\]]+)\]\([^)]*\)/g, '$1')
      .replace(/<((?:https?|mailto):[^>\s]+)>/g, '$1')
      .replace(/(`+)\s*([\s\S]*?)\s*\1/g, '$2')
      .replace(/(\*\*|__)(?=\S)([\s\S]*?\S)\1/g, '$2')
      .replace(/~~(?=\S)([\s\S]*?\S)~~/g, '$1')
      .replace(/(^|[^\w*])\*(?=\S)([^*]*?\S)\*(?![\w*])/g, '$1$2')
      .replace(/(^|[^\w_])_(?=\S)([^_]*?\S)_(?![\w_])/g, '$1$2')
      .replace(/\uE000(\d+)\uE001/g, (_match, code: string) => String.fromCodePoint(Number(code)))
  );
}

/** A table row's cells: split at the pipes that are not escaped, without the row's outer pipes. */
function tableCells(line: string): string[] {
  const inner = line.trim().replace(/^\|/, '').replace(/(?<!\\)\|$/, '');
  return inner.split(/(?<!\\)\|/);
}

/** Whether the line is a table's delimiter row ("|---|:--:|") under a header row of as many cells. */
function isTableDelimiter(line: string, header: string): boolean {
  if (!line.includes('|')) return false;
  const cells = tableCells(line);
  return cells.every((cell) => DELIMITER_CELL.test(cell)) && cells.length === tableCells(header).length;
}

/** Whether the line closes a fence opened by `opening` (the same character, at least as many). */
function closesFence(line: string, opening: string): boolean {
  const fence = /^\s{0,3}(`{3,}|~{3,})\s*$/.exec(line)?.[1];
  return fence !== undefined && fence[0] === opening[0] && fence.length >= opening.length;
}

export interface PlainTextOptions {
  /** Leaves out tables and fenced code with their content; otherwise a table gives its cells' text and code its lines. */
  proseOnly?: boolean;
}

/** The message's plain text: block marks and inline marks removed, lines joined by one space. */
export function plainTextOfMarkdown(markdown: string, { proseOnly = false }: PlainTextOptions = {}): string {
  const lines = markdown.split(/\r\n|\r|\n/);
  const kept: string[] = [];
  let fence: string | null = null;
  for (let index = 0; index < lines.length; index += 1) {
    const line = lines[index] ?? '';
    if (fence !== null) {
      if (closesFence(line, fence)) fence = null;
      else if (!proseOnly) kept.push(inlineText(line));
      continue;
    }
    const opening = FENCE.exec(line)?.[1];
    if (opening !== undefined) {
      fence = opening;
      continue;
    }
    if (line.includes('|') && isTableDelimiter(lines[index + 1] ?? '', line)) {
      // The header, the delimiter and every row up to a blank line or a line without a pipe.
      let end = index + 2;
      while (end < lines.length && (lines[end] ?? '').trim() !== '' && (lines[end] ?? '').includes('|')) end += 1;
      if (!proseOnly) {
        for (const row of [line, ...lines.slice(index + 2, end)]) kept.push(tableCells(row).map(inlineText).join(' '));
      }
      index = end - 1;
      continue;
    }
    if (RULE.test(line)) continue;
    kept.push(inlineText(line.replace(BLOCK_PREFIX, '')));
  }
  return kept.join(' ').replace(/\s+/g, ' ').trim();
}
