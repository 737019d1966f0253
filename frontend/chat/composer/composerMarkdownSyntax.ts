// The composer's Markdown, read into blocks and inline pieces, and the writing of a text run. The
// composer reads a small, exact subset: every line is one block (headings 1 to 3, list items or a
// paragraph); inline code, "*" emphasis, links with allowed URLs and mention tokens; backslash
// escapes and decimal character references. Everything else stays text.
import { readMentionTokenAt } from './mentionMarkup';

export interface TextFormat {
  readonly bold: boolean;
  readonly italic: boolean;
  readonly code: boolean;
}

export const PLAIN_FORMAT: TextFormat = { bold: false, italic: false, code: false };

export type ComposerTextPiece = { kind: 'text'; text: string; format: TextFormat };
export type ComposerInline =
  | ComposerTextPiece
  | { kind: 'link'; url: string; children: ComposerTextPiece[] }
  | { kind: 'mention'; token: string; type: string; label: string; id: string };

export interface ComposerList {
  kind: 'list';
  listType: 'bullet' | 'number';
  start: number;
  items: ComposerListItem[];
}

export interface ComposerListItem {
  children: ComposerInline[];
  /** Lists nested under this item, in order. */
  lists: ComposerList[];
}

export type ComposerBlock =
  | { kind: 'paragraph'; children: ComposerInline[] }
  | { kind: 'heading'; level: 1 | 2 | 3; children: ComposerInline[] }
  | ComposerList;

/** True only for http, https and mailto URLs without spaces or control characters. */
export function isAllowedLinkUrl(url: string): boolean {
  for (const character of url) {
    const code = character.codePointAt(0) ?? 0;
    if (code <= 32 || code === 127) return false;
  }
  try {
    const { protocol } = new URL(url);
    return protocol === 'http:' || protocol === 'https:' || protocol === 'mailto:';
  } catch {
    return false;
  }
}

const ALWAYS_ESCAPED = new Set(['\\', '`', '*', '_', '[', ']', '<', '>', '#', '!', '+', '~', '|', '{', '}']);
const TOKEN_LIKE_AFTER_COLON = /^[\w-]{1,64}\[/;
const LEADING_DOT = /^\s*\d*\./;
const LEADING_DASH = /^\s*-/;

/**
 * The text with a backslash before every character that the reader would take as syntax. With
 * `offset`, also where that raw offset lands in the escaped text.
 */
export function escapeComposerText(text: string): string;
export function escapeComposerText(text: string, offset: number): { text: string; offset: number };
export function escapeComposerText(text: string, offset?: number): string | { text: string; offset: number } {
  const leadingEscape = LEADING_DOT.exec(text)?.[0].length ?? LEADING_DASH.exec(text)?.[0].length ?? 0;
  let escaped = '';
  let mapped = offset === undefined ? 0 : -1;
  for (let index = 0; index < text.length; index += 1) {
    if (index === offset) mapped = escaped.length;
    const character = text.charAt(index);
    const escapes =
      ALWAYS_ESCAPED.has(character) ||
      (character === ':' && TOKEN_LIKE_AFTER_COLON.test(text.slice(index + 1, index + 67))) ||
      (leadingEscape > 0 && index === leadingEscape - 1);
    escaped += escapes ? `\\${character}` : character;
  }
  if (offset === undefined) return escaped;
  return { text: escaped, offset: mapped === -1 ? escaped.length : mapped };
}

function codeFence(text: string): string {
  let longest = 0;
  for (const run of text.match(/`+/g) ?? []) longest = Math.max(longest, run.length);
  return '`'.repeat(longest + 1);
}

/** The writing of one text run; with `cursor`, the marker goes in at that raw offset. */
export function writeTextRun(text: string, format: TextFormat, cursor?: { offset: number; marker: string }): string {
  if (format.code) {
    const fence = codeFence(text);
    const body = cursor ? text.slice(0, cursor.offset) + cursor.marker + text.slice(cursor.offset) : text;
    return `${fence} ${body} ${fence}`;
  }
  let escaped: string;
  let at = -1;
  if (cursor) {
    const result = escapeComposerText(text, cursor.offset);
    escaped = result.text;
    at = result.offset;
  } else {
    escaped = escapeComposerText(text);
  }
  const wraps = (format.bold || format.italic) && text.trim() !== '' && !/^[@/]\S*$/.test(text);
  let written = escaped;
  if (wraps) {
    const core = escaped.trim();
    const lead = escaped.length - escaped.trimStart().length;
    const tail = escaped.trimStart().length - core.length;
    const marks = (format.bold ? '**' : '') + (format.italic ? '*' : '');
    const open = format.italic ? `${format.bold ? '**' : ''}*` : marks;
    const close = format.italic ? `*${format.bold ? '**' : ''}` : marks;
    written = escaped.slice(0, lead) + open + core + close + escaped.slice(escaped.length - tail);
    if (at > lead + core.length) at += open.length + close.length;
    else if (at > lead) at += open.length;
  }
  if (!cursor) return written;
  return written.slice(0, at) + cursor.marker + written.slice(at);
}

// Reading ----------------------------------------------------------------------------------------

const HEADING_LINE = /^(#{1,3})\s(.*)$/;
const LIST_LINE = /^( *)(?:([-*+])|(\d{1,9})\.)\s(.*)$/;
const ASCII_PUNCTUATION = /[!-/:-@[-`{-~]/;
const CHARACTER_REFERENCE = /&#(\d{1,7});/y;

interface Delimiter {
  kind: 'delimiter';
  count: number;
  original: number;
  canOpen: boolean;
  canClose: boolean;
}
type Scanned = { kind: 'text'; text: string; format: { bold: boolean; italic: boolean; code: boolean } } | Delimiter | Exclude<ComposerInline, ComposerTextPiece>;

function isWhitespace(character: string | undefined): boolean {
  return character === undefined || /\s/.test(character);
}

function findCodeClose(line: string, from: number, length: number): number {
  let index = from;
  while (index < line.length) {
    const next = line.indexOf('`', index);
    if (next === -1) return -1;
    let end = next;
    while (line.charAt(end) === '`') end += 1;
    if (end - next === length) return next;
    index = end;
  }
  return -1;
}

/** The closing "]" of a link text starting after `open`, skipping escaped characters. */
function findLinkTextEnd(line: string, open: number): number {
  for (let index = open + 1; index < line.length; index += 1) {
    const character = line.charAt(index);
    if (character === '\\') index += 1;
    else if (character === '[') return -1;
    else if (character === ']') return index;
  }
  return -1;
}

function scanInline(line: string, allowLinks: boolean): Scanned[] {
  const scanned: Scanned[] = [];
  let text = '';
  const flush = () => {
    if (text !== '') scanned.push({ kind: 'text', text, format: { ...PLAIN_FORMAT } });
    text = '';
  };
  let index = 0;
  while (index < line.length) {
    const character = line.charAt(index);
    if (character === '\\' && ASCII_PUNCTUATION.test(line.charAt(index + 1))) {
      text += line.charAt(index + 1);
      index += 2;
      continue;
    }
    if (character === '&') {
      CHARACTER_REFERENCE.lastIndex = index;
      const reference = CHARACTER_REFERENCE.exec(line);
      const code = reference ? Number(reference[1]) : -1;
      if (reference && code > 0 && code <= 0x10ffff && (code < 0xd800 || code > 0xdfff)) {
        text += String.fromCodePoint(code);
        index += reference[0].length;
        continue;
      }
    }
    if (character === '`') {
      let end = index;
      while (line.charAt(end) === '`') end += 1;
      const close = findCodeClose(line, end, end - index);
      if (close !== -1) {
        let body = line.slice(end, close);
        if (body.length >= 2 && body.startsWith(' ') && body.endsWith(' ') && body.trim() !== '') body = body.slice(1, -1);
        flush();
        scanned.push({ kind: 'text', text: body, format: { ...PLAIN_FORMAT, code: true } });
        index = close + (end - index);
        continue;
      }
      text += line.slice(index, end);
      index = end;
      continue;
    }
    if (character === ':') {
      const token = readMentionTokenAt(line, index);
      if (token) {
        flush();
        scanned.push({ kind: 'mention', ...token });
        index += token.token.length;
        continue;
      }
    }
    if (character === '[' && allowLinks) {
      const end = findLinkTextEnd(line, index);
      if (end !== -1 && line.charAt(end + 1) === '(') {
        const urlEnd = line.indexOf(')', end + 2);
        const url = urlEnd === -1 ? '' : line.slice(end + 2, urlEnd);
        if (urlEnd !== -1 && isAllowedLinkUrl(url)) {
          flush();
          const children = readInline(line.slice(index + 1, end), false).filter((piece): piece is ComposerTextPiece => piece.kind === 'text');
          scanned.push({ kind: 'link', url, children });
          index = urlEnd + 1;
          continue;
        }
      }
    }
    if (character === '*') {
      let end = index;
      while (line.charAt(end) === '*') end += 1;
      flush();
      const count = end - index;
      scanned.push({ kind: 'delimiter', count, original: count, canOpen: !isWhitespace(line[end]), canClose: !isWhitespace(line[index - 1]) });
      index = end;
      continue;
    }
    text += character;
    index += 1;
  }
  flush();
  return scanned;
}

function applyFormat(pieces: Scanned[], from: number, to: number, key: 'bold' | 'italic'): void {
  for (let index = from + 1; index < to; index += 1) {
    const piece = pieces[index];
    if (piece?.kind === 'text' && !piece.format.code) piece.format[key] = true;
    else if (piece?.kind === 'link') for (const child of piece.children) child.format = { ...child.format, [key]: true };
  }
}

/** Pairs "*" runs into italic and bold, as emphasis delimiters pair in common Markdown. */
function resolveEmphasis(pieces: Scanned[]): void {
  const openers: number[] = [];
  pieces.forEach((piece, index) => {
    if (piece.kind !== 'delimiter') return;
    while (piece.canClose && piece.count > 0 && openers.length > 0) {
      const openerIndex = openers[openers.length - 1] ?? -1;
      const opener = pieces[openerIndex] as Delimiter;
      const used = opener.count >= 2 && piece.count >= 2 ? 2 : 1;
      applyFormat(pieces, openerIndex, index, used === 2 ? 'bold' : 'italic');
      opener.count -= used;
      piece.count -= used;
      if (opener.count === 0) openers.pop();
    }
    if (piece.canOpen && piece.count > 0) openers.push(index);
  });
}

function sameFormat(a: TextFormat, b: TextFormat): boolean {
  return a.bold === b.bold && a.italic === b.italic && a.code === b.code;
}

/** The inline pieces of one line of text. */
export function readInline(line: string, allowLinks = true): ComposerInline[] {
  const scanned = scanInline(line, allowLinks);
  resolveEmphasis(scanned);
  const inline: ComposerInline[] = [];
  for (const piece of scanned) {
    const next: ComposerInline | null =
      piece.kind === 'delimiter'
        ? piece.count > 0
          ? { kind: 'text', text: '*'.repeat(piece.count), format: PLAIN_FORMAT }
          : null
        : piece;
    if (!next) continue;
    const previous = inline[inline.length - 1];
    if (next.kind === 'text' && previous?.kind === 'text' && sameFormat(previous.format, next.format)) {
      inline[inline.length - 1] = { ...previous, text: previous.text + next.text };
    } else {
      inline.push(next.kind === 'text' ? { ...next, format: { ...next.format } } : next);
    }
  }
  return inline;
}

/** The blocks of a composer text: every line one block, list lines gathered into nested lists. */
export function readComposerMarkdown(text: string): ComposerBlock[] {
  const blocks: ComposerBlock[] = [];
  let open: ComposerList[] = [];
  for (const rawLine of text.split('\n')) {
    const line = rawLine.endsWith('\r') ? rawLine.slice(0, -1) : rawLine;
    const listMatch = LIST_LINE.exec(line);
    if (listMatch) {
      const [, indent = '', bullet, number, rest = ''] = listMatch;
      const listType = bullet ? 'bullet' : 'number';
      const level = Math.min(Math.floor(indent.length / 4), open.length);
      const item: ComposerListItem = { children: readInline(rest), lists: [] };
      open = open.slice(0, level + 1);
      const current = open[level];
      if (current && current.listType === listType) {
        current.items.push(item);
        continue;
      }
      const list: ComposerList = { kind: 'list', listType, start: number ? Number(number) : 1, items: [item] };
      if (level === 0) {
        blocks.push(list);
      } else {
        const parentList = open[level - 1];
        parentList?.items[parentList.items.length - 1]?.lists.push(list);
      }
      open[level] = list;
      continue;
    }
    open = [];
    const headingMatch = HEADING_LINE.exec(line);
    if (headingMatch) {
      const [, hashes = '#', rest = ''] = headingMatch;
      blocks.push({ kind: 'heading', level: hashes.length as 1 | 2 | 3, children: readInline(rest) });
    } else {
      blocks.push({ kind: 'paragraph', children: readInline(line) });
    }
  }
  return blocks;
}
