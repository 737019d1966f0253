// The text a reader sees of a message written in Markdown, on one line: what a chat's title made
// from its first message shows. Written by hand, as a few rules over lines and inline marks, so
// that the start route carries no Markdown parser for it.

const BLOCK_PREFIX = /^\s{0,3}(?:#{1,6}\s+|>\s?|[-*+]\s+(?:\[[ xX]\]\s+)?|\d{1,9}[.)]\s+(?:\[[ xX]\]\s+)?)/;
const FENCE = /^\s{0,3}(?:```|~~~)/;
const RULE = /^\s{0,3}(?:[-*_]\s*){3,}$/;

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

/** The message's plain text: block marks and inline marks removed, lines joined by one space. */
export function plainTextOfMarkdown(markdown: string): string {
  const lines: string[] = [];
  for (const line of markdown.split(/\r\n|\r|\n/)) {
    if (FENCE.test(line) || RULE.test(line)) continue;
    lines.push(inlineText(line.replace(BLOCK_PREFIX, '')));
  }
  return lines.join(' ').replace(/\s+/g, ' ').trim();
}
