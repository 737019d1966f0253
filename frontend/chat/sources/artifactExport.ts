// What an artifact exports as: a file name from its title, and its HTML as Markdown. The
// conversion is a small one by hand (headings, list items, paragraphs, links, bold and italics);
// it reads the markup as text and never puts it into a document, so nothing in it runs.

const EXPORT_NAME_MAX_LENGTH = 80;

export function artifactExportFileName(title: string, extension: string): string {
  const base = title
    .normalize('NFKD')
    .replace(/[^A-Za-z0-9_.-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, EXPORT_NAME_MAX_LENGTH);
  return `${base || 'artifact'}.${extension}`;
}

const NAMED_REFERENCES: Readonly<Record<string, string>> = { amp: '&', lt: '<', gt: '>', quot: '"', apos: "'", nbsp: '\u00a0' };

/** Decodes the named references above and numeric ones; any other stays as written. */
export function decodeCharacterReferences(text: string): string {
  return text.replace(/&(?:#(\d+)|#[xX]([0-9a-fA-F]+)|([A-Za-z]+));/g, (reference, decimal?: string, hex?: string, name?: string) => {
    if (name !== undefined) return NAMED_REFERENCES[name] ?? reference;
    const code = decimal !== undefined ? Number.parseInt(decimal, 10) : Number.parseInt(hex ?? '', 16);
    if (!Number.isSafeInteger(code) || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return reference;
    return String.fromCodePoint(code);
  });
}

function tidyInline(text: string): string {
  return text
    .replace(/[ \t]+\n/g, '\n')
    .replace(/[ \t]{2,}/g, ' ')
    .trim();
}

const HREF = /\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))/i;

function withoutLeadingControls(text: string): string {
  let start = 0;
  while (start < text.length && text.charCodeAt(start) <= 0x20) start += 1;
  return text.slice(start);
}

// The inline steps leave character references as written: the whole text is decoded once, after
// every tag is gone, so that an escaped "&lt;b&gt;" is neither taken for a tag nor decoded twice.
function inline(html: string): string {
  if (!html.includes('<')) return tidyInline(html);
  const converted = html
    .replace(/<a\b([^>]*)>([\s\S]*?)<\/a\s*>/gi, (_link, attributes: string, content: string) => {
      const match = HREF.exec(attributes);
      const href = (match?.[1] ?? match?.[2] ?? match?.[3] ?? '').trim();
      const text = inline(content);
      // Read as a browser reads an address: tabs and line breaks anywhere, and controls and spaces
      // at the start, do not count, so "java&#9;script:" is the script scheme too.
      const target = withoutLeadingControls(decodeCharacterReferences(href).replace(/[\t\n\r]/g, '')).trim();
      return target === '' || /^javascript:/i.test(target) ? text : `[${text}](${href})`;
    })
    .replace(/<(strong|b)\b[^>]*>([\s\S]*?)<\/\1\s*>/gi, (_bold, _tag: string, content: string) => `**${inline(content)}**`)
    .replace(/<(em|i)\b[^>]*>([\s\S]*?)<\/\1\s*>/gi, (_italic, _tag: string, content: string) => `*${inline(content)}*`)
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<[^>]*>/g, '');
  return tidyInline(converted);
}

// A heading or block ends at its closing tag or, left open (as HTML allows a paragraph), where the
// next block or the text ends; without the block stop each open one would be searched to the end.
const NEXT_BLOCK = '(?=<(?:p|div|blockquote|tr|h[1-6]|ul|ol|li|table|section|article|pre)\\b)';
const HEADING = new RegExp(`<h([1-6])\\b[^>]*>([\\s\\S]*?)(?:<\\/h\\1\\s*>|${NEXT_BLOCK}|$)`, 'gi');
const BLOCK = new RegExp(`<(p|div|blockquote|tr)\\b[^>]*>([\\s\\S]*?)(?:<\\/\\1\\s*>|${NEXT_BLOCK}|$)`, 'gi');

export function htmlToMarkdown(html: string): string {
  const text = html
    .replace(/<!--[\s\S]*?-->/g, '')
    .replace(/<script\b[\s\S]*?<\/script\s*>/gi, '')
    .replace(/<style\b[\s\S]*?<\/style\s*>/gi, '')
    .replace(HEADING, (_heading, level: string, content: string) => `\n\n${'#'.repeat(Number(level))} ${inline(content)}\n\n`)
    .replace(/<li\b[^>]*>([\s\S]*?)(?:<\/li\s*>|(?=<li\b)|(?=<\/[uo]l\s*>))/gi, (_item, content: string) => `\n- ${inline(content)}`)
    .replace(BLOCK, (_block, _tag: string, content: string) => `\n\n${inline(content)}\n\n`)
    .replace(/<br\s*\/?>/gi, '\n')
    .replace(/<[^>]*>/g, '');
  return decodeCharacterReferences(text)
    .replace(/[ \t]+\n/g, '\n')
    .replace(/\n{3,}/g, '\n\n')
    .trim();
}
