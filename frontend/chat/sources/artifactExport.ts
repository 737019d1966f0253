// What an artifact exports as: a file name from its title, and its HTML as Markdown. The
// conversion is a small one by hand (headings, list items, paragraphs, links, bold and italics);
// it reads the markup as text and never puts it into a document, so nothing in it runs. It reads
// the markup once, from start to end, so that a large artifact takes time in proportion to its size.

const EXPORT_NAME_MAX_LENGTH = 80;

export function artifactExportFileName(title: string, extension: string): string {
  const base = title
    .normalize('NFKD')
    .replace(/[^A-Za-z0-9_.-]+/g, '-')
    .replace(/^-+|-+$/g, '')
    .slice(0, EXPORT_NAME_MAX_LENGTH);
  return `${base || 'artifact'}.${extension}`;
}

const NAMED_REFERENCES: ReadonlyMap<string, string> = new Map([
  ['amp', '&'],
  ['lt', '<'],
  ['gt', '>'],
  ['quot', '"'],
  ['apos', "'"],
  ['nbsp', '\u00a0'],
]);

const SEMICOLON = 59;
const NUMBER_SIGN = 35;

const isDigit = (code: number) => code >= 48 && code <= 57;
const isHexDigit = (code: number) => isDigit(code) || (code >= 65 && code <= 70) || (code >= 97 && code <= 102);
const isLetter = (code: number) => (code >= 65 && code <= 90) || (code >= 97 && code <= 122);

/** The end of a run of characters that pass `test`, from `start`. */
function runEnd(text: string, start: number, test: (code: number) => boolean): number {
  let index = start;
  while (index < text.length && test(text.charCodeAt(index))) index += 1;
  return index;
}

/** What the reference "&…;" from `start` to `end` (the ";") stands for, or null to keep it as written. */
function referenceText(text: string, start: number, end: number): string | null {
  if (text.charCodeAt(start + 1) !== NUMBER_SIGN) return NAMED_REFERENCES.get(text.slice(start + 1, end)) ?? null;
  const hex = (text.charCodeAt(start + 2) | 0x20) === 0x78;
  const code = Number.parseInt(text.slice(start + (hex ? 3 : 2), end), hex ? 16 : 10);
  if (!Number.isSafeInteger(code) || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)) return null;
  return String.fromCodePoint(code);
}

/** Where the reference starting with "&" at `start` ends (at its ";"), or -1 when none starts there. */
function referenceEnd(text: string, start: number): number {
  let end: number;
  if (text.charCodeAt(start + 1) !== NUMBER_SIGN) {
    end = runEnd(text, start + 1, isLetter);
    if (end === start + 1) return -1;
  } else if ((text.charCodeAt(start + 2) | 0x20) === 0x78) {
    end = runEnd(text, start + 3, isHexDigit);
    if (end === start + 3) return -1;
  } else {
    end = runEnd(text, start + 2, isDigit);
    if (end === start + 2) return -1;
  }
  return text.charCodeAt(end) === SEMICOLON ? end : -1;
}

/** Decodes the named references above and numeric ones; any other stays as written. */
export function decodeCharacterReferences(text: string): string {
  let start = text.indexOf('&');
  if (start < 0) return text;
  const pieces: string[] = [];
  let copied = 0;
  while (start >= 0) {
    const end = referenceEnd(text, start);
    const decoded = end < 0 ? null : referenceText(text, start, end);
    if (decoded !== null) {
      pieces.push(text.slice(copied, start), decoded);
      copied = end + 1;
    }
    start = text.indexOf('&', start + 1);
  }
  if (pieces.length === 0) return text;
  pieces.push(text.slice(copied));
  return pieces.join('');
}

const TAB = 9;
const NEWLINE = 10;
const SPACE = 32;

const isSpaceOrTab = (code: number) => code === SPACE || code === TAB;
const isLayoutSpace = (code: number) => code === SPACE || code === TAB || code === NEWLINE;

/** The text of one block or inline element: trimmed, no spaces before a line break, a run of spaces as one. */
function tidyInline(text: string): string {
  const source = text.trim();
  const pieces: string[] = [];
  let copied = 0;
  for (let index = 0; index < source.length; index += 1) {
    if (!isSpaceOrTab(source.charCodeAt(index))) continue;
    let end = index + 1;
    while (isSpaceOrTab(source.charCodeAt(end))) end += 1;
    const beforeBreak = source.charCodeAt(end) === NEWLINE;
    if (beforeBreak || end - index > 1) {
      pieces.push(source.slice(copied, index));
      if (!beforeBreak) pieces.push(' ');
      copied = end;
    }
    index = end - 1;
  }
  if (pieces.length === 0) return source;
  pieces.push(source.slice(copied));
  return pieces.join('');
}

const BATCH_SIZE = 1024;

// A space or tab before a line break, or a third line break in a row: the text needs tidying.
const UNTIDY_SPACE = /[ \t]\n|\n\n\n/;

/**
 * The document's text as it is written out: references decoded once, no spaces or tabs before a
 * line break and at most one blank line in a row. Whitespace at the end of one piece is held back,
 * since the next piece may continue it: its line breaks counted, the spaces after the last kept.
 */
class DocumentText {
  // Pieces are joined a batch at a time: one join of a few hundred thousand small strings is
  // several times slower than joining them in batches and then the batches.
  private readonly batches: string[] = [];
  private batch: string[] = [];
  private heldBreaks = 0;
  private heldSpaces = '';

  write(raw: string): void {
    const text = raw.includes('&') ? decodeCharacterReferences(raw) : raw;
    let start = 0;
    while (start < text.length && isLayoutSpace(text.charCodeAt(start))) start += 1;
    this.hold(text, 0, start);
    if (start === text.length) return;
    let end = text.length;
    while (isLayoutSpace(text.charCodeAt(end - 1))) end -= 1;
    this.writeHeld();
    const middle = start === 0 && end === text.length ? text : text.slice(start, end);
    if (UNTIDY_SPACE.test(middle)) this.writeTidied(middle);
    else this.add(middle);
    this.hold(text, end, text.length);
  }

  /** Line breaks, written with what follows. */
  breakLines(count: number): void {
    this.heldBreaks += count;
    this.heldSpaces = '';
  }

  text(): string {
    this.batches.push(this.batch.join(''));
    this.batch = [];
    return this.batches.join('').trim();
  }

  private add(piece: string): void {
    this.batch.push(piece);
    if (this.batch.length === BATCH_SIZE) {
      this.batches.push(this.batch.join(''));
      this.batch = [];
    }
  }

  private hold(text: string, start: number, end: number): void {
    if (start === end) return;
    const lastBreak = text.lastIndexOf('\n', end - 1);
    if (lastBreak < start) {
      this.heldSpaces += text.slice(start, end);
      return;
    }
    for (let index = start; index <= lastBreak; index += 1) if (text.charCodeAt(index) === NEWLINE) this.heldBreaks += 1;
    this.heldSpaces = text.slice(lastBreak + 1, end);
  }

  private writeHeld(): void {
    if (this.heldBreaks > 0) this.add(this.heldBreaks >= 2 ? '\n\n' : '\n');
    if (this.heldSpaces !== '') this.add(this.heldSpaces);
    this.heldBreaks = 0;
    this.heldSpaces = '';
  }

  /** Writes text that starts and ends with other than whitespace, each run of whitespace in it tidied. */
  private writeTidied(text: string): void {
    let copied = 0;
    let index = 0;
    while (index < text.length) {
      if (!isLayoutSpace(text.charCodeAt(index))) {
        index += 1;
        continue;
      }
      let end = index + 1;
      while (isLayoutSpace(text.charCodeAt(end))) end += 1;
      this.hold(text, index, end);
      if (this.heldSpaces.length + Math.min(this.heldBreaks, 2) !== end - index) {
        this.add(text.slice(copied, index));
        this.writeHeld();
        copied = end;
      }
      this.heldBreaks = 0;
      this.heldSpaces = '';
      index = end;
    }
    this.add(text.slice(copied));
  }
}

const HREF = /\bhref\s*=\s*(?:"([^"]*)"|'([^']*)'|([^\s>]+))/i;

function withoutLeadingControls(text: string): string {
  let start = 0;
  while (start < text.length && text.charCodeAt(start) <= 0x20) start += 1;
  return text.slice(start);
}

function linkMarkdown(attributes: string, text: string): string {
  const match = HREF.exec(attributes);
  const href = (match?.[1] ?? match?.[2] ?? match?.[3] ?? '').trim();
  // Read as a browser reads an address: tabs and line breaks anywhere, and controls and spaces
  // at the start, do not count, so "java&#9;script:" is the script scheme too.
  const target = withoutLeadingControls(decodeCharacterReferences(href).replace(/[\t\n\r]/g, '')).trim();
  return target === '' || /^javascript:/i.test(target) ? text : `[${text}](${href})`;
}

type FrameKind = 'block' | 'item' | 'heading' | 'inline';

/** An element whose Markdown is written when it ends: its text so far, as written (references kept). */
interface Frame {
  kind: FrameKind;
  tag: string;
  attributes: string;
  listDepth: number;
  parts: string[];
}

/** What a tag does to the Markdown; tags not named here are dropped and their text kept. */
type TagRole = 'break' | 'heading' | 'item' | 'paragraph' | 'list' | 'block' | 'inline' | 'raw text';

const TAG_ROLES: ReadonlyMap<string, TagRole> = new Map<string, TagRole>([
  ['br', 'break'],
  ...['h1', 'h2', 'h3', 'h4', 'h5', 'h6'].map((tag): [string, TagRole] => [tag, 'heading']),
  ['li', 'item'],
  // A paragraph left open (as HTML allows) ends where the next block starts.
  ...['p', 'div', 'blockquote', 'tr'].map((tag): [string, TagRole] => [tag, 'paragraph']),
  ['ul', 'list'],
  ['ol', 'list'],
  ...['table', 'section', 'article', 'pre'].map((tag): [string, TagRole] => [tag, 'block']),
  ...['a', 'b', 'strong', 'i', 'em'].map((tag): [string, TagRole] => [tag, 'inline']),
  ['script', 'raw text'],
  ['style', 'raw text'],
]);

const RAW_TEXT_END: Readonly<Record<'script' | 'style', RegExp>> = { script: /<\/script\s*>/gi, style: /<\/style\s*>/gi };

/**
 * Reads the markup's tags and text in order. A paragraph (p, div, blockquote, table row), a list
 * item or a heading collects its text and writes it when it ends; bold, italics and links inside
 * one are written as Markdown, elsewhere only their text is kept. Inside a list item, paragraph
 * tags are dropped and the item's text runs on. A nested list's items are indented.
 */
class MarkdownWriter {
  private readonly document = new DocumentText();
  private readonly open: Frame[] = [];
  private listDepth = 0;

  text(content: string): void {
    const top = this.open.at(-1);
    if (top) top.parts.push(content);
    else this.document.write(content);
  }

  startTag(tag: string, role: TagRole, attributes: string): void {
    switch (role) {
      case 'break':
        this.text('\n');
        return;
      case 'heading':
        this.closeKind('heading');
        this.push('heading', tag, '');
        return;
      case 'item':
        this.closeKind('heading');
        this.closeKind('item');
        this.push('item', tag, '');
        return;
      case 'paragraph':
      case 'list':
      case 'block':
        this.closeKind('heading');
        if (role === 'list') this.listDepth += 1;
        if (this.indexOfKind('item') >= 0) return;
        this.closeKind('block');
        if (role === 'paragraph') this.push('block', tag, '');
        return;
      case 'inline':
        if (this.open.length > 0) this.push('inline', tag, attributes);
        return;
      case 'raw text':
        return;
      default: {
        const unknown: never = role;
        return unknown;
      }
    }
  }

  endTag(tag: string, role: TagRole): void {
    switch (role) {
      case 'heading': {
        const heading = this.indexOfKind('heading');
        if (heading >= 0 && this.open[heading]?.tag === tag) this.closeFrom(heading);
        return;
      }
      case 'item':
        this.closeKind('item');
        return;
      case 'list':
        this.closeKind('item');
        this.listDepth = Math.max(0, this.listDepth - 1);
        // The outermost list ends: what follows is no longer part of its last item.
        if (this.listDepth === 0) this.text('\n\n');
        return;
      case 'paragraph': {
        const block = this.indexOfKind('block');
        if (block >= 0 && this.indexOfKind('item') < 0 && this.open[block]?.tag === tag) this.closeFrom(block);
        return;
      }
      case 'inline':
        for (let index = this.open.length - 1; index >= 0 && this.open[index]?.kind === 'inline'; index -= 1) {
          if (this.open[index]?.tag === tag) {
            this.closeFrom(index);
            return;
          }
        }
        return;
      case 'break':
      case 'block':
      case 'raw text':
        return;
      default: {
        const unknown: never = role;
        return unknown;
      }
    }
  }

  finish(): string {
    if (this.open.length > 0) this.closeFrom(0);
    return this.document.text();
  }

  private push(kind: FrameKind, tag: string, attributes: string): void {
    this.open.push({ kind, tag, attributes, listDepth: this.listDepth, parts: [] });
  }

  private indexOfKind(kind: FrameKind): number {
    for (let index = this.open.length - 1; index >= 0; index -= 1) if (this.open[index]?.kind === kind) return index;
    return -1;
  }

  private closeKind(kind: FrameKind): void {
    const index = this.indexOfKind(kind);
    if (index >= 0) this.closeFrom(index);
  }

  /** Ends the element at `index` and those opened inside it; bold, italics or a link left open keep only their text. */
  private closeFrom(index: number): void {
    while (this.open.length > index) {
      const frame = this.open.pop();
      if (!frame) return;
      const content = frame.parts.join('');
      if (frame.kind === 'inline' && this.open.length > index) this.text(content);
      else this.writeElement(frame, tidyInline(content));
    }
  }

  /** An element's Markdown with the line breaks around it, each piece apart so that none is copied twice. */
  private writeElement(frame: Frame, text: string): void {
    switch (frame.kind) {
      case 'heading':
        this.writePieces('\n\n', `${'#'.repeat(Number(frame.tag.slice(1)))} `, text, '\n\n');
        return;
      case 'item':
        this.writePieces('\n', `${'  '.repeat(Math.max(0, frame.listDepth - 1))}- `, text, '');
        return;
      case 'block':
        this.writePieces('\n\n', '', text, '\n\n');
        return;
      case 'inline':
        this.text(inlineMarkdown(frame, text));
        return;
      default: {
        const unknown: never = frame.kind;
        return unknown;
      }
    }
  }

  /** `before` and `after` are line breaks. */
  private writePieces(before: string, marker: string, text: string, after: string): void {
    const top = this.open.at(-1);
    if (top) {
      top.parts.push(before, marker, text, after);
    } else {
      this.document.breakLines(before.length);
      if (marker !== '') this.document.write(marker);
      this.document.write(text);
      this.document.breakLines(after.length);
    }
  }
}

function inlineMarkdown(frame: Frame, text: string): string {
  if (frame.tag === 'a') return linkMarkdown(frame.attributes, text);
  return frame.tag === 'b' || frame.tag === 'strong' ? `**${text}**` : `*${text}*`;
}

const SLASH = 47;
const GREATER_THAN = 62;
const EXCLAMATION_MARK = 33;
const QUESTION_MARK = 63;

/** Where a tag's name ends: at a space, "/" or ">". */
function nameEnd(html: string, start: number, end: number): number {
  let index = start;
  while (index < end) {
    const code = html.charCodeAt(index);
    if (code === SLASH || code === GREATER_THAN || code <= SPACE) break;
    index += 1;
  }
  return index;
}

// One pass over the markup: text runs and tags are found with indexOf, and each element's
// Markdown is written when it ends. References are decoded once, when the text is written out, so
// that an escaped "&lt;b&gt;" is neither taken for a tag nor decoded twice.
export function htmlToMarkdown(html: string): string {
  const writer = new MarkdownWriter();
  let index = 0;
  while (index < html.length) {
    const open = html.indexOf('<', index);
    if (open < 0) break;
    const next = html.charCodeAt(open + 1);
    // "<" before anything but a letter, "/", "!" or "?" is text, as in "a < b".
    if (!isLetter(next) && next !== SLASH && next !== EXCLAMATION_MARK && next !== QUESTION_MARK) {
      writer.text(html.slice(index, open + 1));
      index = open + 1;
      continue;
    }
    const close = html.indexOf('>', open + 1);
    // No tag ends after here: the rest is text.
    if (close < 0) break;
    if (open > index) writer.text(html.slice(index, open));
    index = close + 1;
    if (html.startsWith('<!--', open)) {
      const commentEnd = html.indexOf('-->', open + 4);
      if (commentEnd >= 0) index = commentEnd + 3;
    } else if (next === SLASH) {
      const tag = html.slice(open + 2, nameEnd(html, open + 2, close)).toLowerCase();
      const role = TAG_ROLES.get(tag);
      if (role) writer.endTag(tag, role);
    } else if (isLetter(next)) {
      const end = nameEnd(html, open + 1, close);
      const tag = html.slice(open + 1, end).toLowerCase();
      const role = TAG_ROLES.get(tag);
      if (role === 'raw text') {
        // A script's or style's content is no text; one left open is read on as text.
        const rawTextEnd = RAW_TEXT_END[tag === 'script' ? 'script' : 'style'];
        rawTextEnd.lastIndex = close;
        if (rawTextEnd.exec(html)) index = rawTextEnd.lastIndex;
      } else if (role) {
        writer.startTag(tag, role, tag === 'a' ? html.slice(end, close) : '');
      }
    }
  }
  if (index < html.length) writer.text(html.slice(index));
  return writer.finish();
}
