// The editor's content as the composer's Markdown text and back, and the rules by which typed
// Markdown turns into formatting. Both functions run inside an editor read or update.
import { $createLinkNode, $isLinkNode, LinkNode } from '@lexical/link';
import { $createListItemNode, $createListNode, $isListNode, ListItemNode, ListNode } from '@lexical/list';
import {
  BOLD_ITALIC_STAR,
  BOLD_STAR,
  INLINE_CODE,
  ITALIC_STAR,
  ORDERED_LIST,
  UNORDERED_LIST,
  type ElementTransformer,
  type TextMatchTransformer,
  type Transformer,
} from '@lexical/markdown';
import { $createHeadingNode, $isHeadingNode, HeadingNode } from '@lexical/rich-text';
import {
  $createParagraphNode,
  $createTextNode,
  $getRoot,
  $isElementNode,
  $isLineBreakNode,
  $isRangeSelection,
  $isTextNode,
  type BaseSelection,
  type ElementNode,
  type LexicalNode,
} from 'lexical';
import { $createComposerTokenNode, $isComposerTokenNode } from './ComposerTokenNode';
import { isAllowedLinkUrl, readComposerMarkdown, writeTextRun, type ComposerBlock, type ComposerInline, type ComposerList, type TextFormat } from './composerMarkdownSyntax';

/** The tag of editor updates that take the composer's text in, which are not written back. */
export const COMPOSER_MARKDOWN_SYNC_TAG = 'composer-markdown-sync';
/** Stands for the cursor in the text handed to the trigger menus. */
export const COMPOSER_CURSOR_MARKER = 'composer-cursor';

interface Cursor {
  key: string;
  offset: number;
  type: 'text' | 'element';
  marker: string;
}

function formatOf(node: LexicalNode): TextFormat {
  if (!$isTextNode(node)) return { bold: false, italic: false, code: false };
  return { bold: node.hasFormat('bold'), italic: node.hasFormat('italic'), code: node.hasFormat('code') };
}

function encodeLinkUrl(url: string): string {
  return url.replaceAll('(', '%28').replaceAll(')', '%29');
}

function writeChildren(element: ElementNode, cursor: Cursor | null): string {
  const written = element.getChildren().map((child) => writeInline(child, cursor));
  if (cursor?.type === 'element' && cursor.key === element.getKey()) written.splice(cursor.offset, 0, cursor.marker);
  return written.join('');
}

function writeInline(node: LexicalNode, cursor: Cursor | null): string {
  if ($isComposerTokenNode(node)) return node.getTextContent();
  if ($isTextNode(node)) {
    const here = cursor?.type === 'text' && cursor.key === node.getKey() ? { offset: cursor.offset, marker: cursor.marker } : undefined;
    return writeTextRun(node.getTextContent(), formatOf(node), here);
  }
  if ($isLineBreakNode(node)) return '  \n';
  if ($isListNode(node)) return writeList(node, cursor);
  if ($isLinkNode(node)) {
    const text = writeChildren(node, cursor);
    const url = node.getURL();
    return isAllowedLinkUrl(url) ? `[${text}](${encodeLinkUrl(url)})` : text;
  }
  if ($isElementNode(node)) return writeChildren(node, cursor);
  return node.getTextContent();
}

function indent(text: string): string {
  return text
    .split('\n')
    .map((line) => `    ${line}`)
    .join('\n');
}

function writeList(list: ListNode, cursor: Cursor | null): string {
  const numbered = list.getListType() === 'number';
  let number = list.getStart();
  const lines: string[] = [];
  for (const item of list.getChildren()) {
    if (!$isElementNode(item)) continue;
    const children = item.getChildren();
    if (children.length > 0 && children.every((child) => $isListNode(child))) {
      for (const nested of children) if ($isListNode(nested)) lines.push(indent(writeList(nested, cursor)));
      continue;
    }
    let text = '';
    for (const child of children) {
      if ($isListNode(child)) text += `${text === '' ? '' : '\n'}${writeList(child, cursor)}`;
      else text += writeInline(child, cursor);
    }
    if (cursor?.type === 'element' && cursor.key === item.getKey() && children.length === 0) text = cursor.marker;
    const marker = numbered ? `${number}.` : '-';
    number += 1;
    lines.push(`${marker} ${text.replaceAll('\n', '\n    ')}`);
  }
  return lines.join('\n');
}

function writeBlock(node: LexicalNode, cursor: Cursor | null): string {
  if ($isListNode(node)) return writeList(node, cursor);
  if ($isHeadingNode(node)) {
    const level = Number(node.getTag().slice(1));
    return `${'#'.repeat(level)} ${writeChildren(node, cursor)}`;
  }
  return writeInline(node, cursor);
}

/**
 * The editor's content as the composer's Markdown text. With a collapsed range selection and a
 * marker, the marker stands where the cursor is.
 */
export function serializeComposerMarkdown(selection?: BaseSelection | null, marker?: string): string {
  let cursor: Cursor | null = null;
  if (marker !== undefined && $isRangeSelection(selection) && selection.isCollapsed()) {
    const { key, offset, type } = selection.anchor;
    cursor = { key, offset, type, marker };
  }
  return $getRoot()
    .getChildren()
    .map((block) => writeBlock(block, cursor))
    .join('\n');
}

/**
 * The composer's Markdown text, writing again only the top-level blocks that changed in the last
 * update (an editor marks every ancestor of a changed node dirty); the others come from `written`,
 * the blocks' texts of the previous call, which the answer replaces.
 */
export function serializeChangedComposerBlocks(
  written: ReadonlyMap<string, string>,
  dirtyElements: ReadonlyMap<string, unknown>,
): { text: string; written: Map<string, string> } {
  const next = new Map<string, string>();
  for (const block of $getRoot().getChildren()) {
    const key = block.getKey();
    const cached = dirtyElements.has(key) ? undefined : written.get(key);
    next.set(key, cached ?? writeBlock(block, null));
  }
  return { text: [...next.values()].join('\n'), written: next };
}

/**
 * The cursor's offset in the composer text (see `serializeComposerMarkdown`), 0 without a
 * collapsed range selection. Only the top-level block that holds the cursor is written; the texts
 * of the blocks before it come from `written` where it has them.
 */
export function composerCursorOffset(written: ReadonlyMap<string, string>, selection: BaseSelection | null, marker: string): number {
  if (!$isRangeSelection(selection) || !selection.isCollapsed()) return 0;
  const anchorNode = selection.anchor.getNode();
  if (anchorNode === $getRoot()) return Math.max(serializeComposerMarkdown(selection, marker).indexOf(marker), 0);
  const block = anchorNode.getTopLevelElementOrThrow();
  const { key, offset, type } = selection.anchor;
  const within = writeBlock(block, { key, offset, type, marker }).indexOf(marker);
  if (within < 0) return 0;
  let before = 0;
  for (let sibling = block.getPreviousSibling(); sibling !== null; sibling = sibling.getPreviousSibling()) {
    before += (written.get(sibling.getKey()) ?? writeBlock(sibling, null)).length + 1;
  }
  return before + within;
}

// Reading --------------------------------------------------------------------------------------

function $createInline(piece: ComposerInline): LexicalNode {
  switch (piece.kind) {
    case 'text': {
      const node = $createTextNode(piece.text);
      if (piece.format.bold) node.toggleFormat('bold');
      if (piece.format.italic) node.toggleFormat('italic');
      if (piece.format.code) node.toggleFormat('code');
      return node;
    }
    case 'link':
      return $createLinkNode(piece.url).append(...piece.children.map($createInline));
    case 'mention':
      return $createComposerTokenNode({ token: piece.token, type: piece.type, label: piece.label, id: piece.id });
    default: {
      const unknown: never = piece;
      throw new Error(`unknown inline piece ${JSON.stringify(unknown)}`);
    }
  }
}

function $createList(list: ComposerList): ListNode {
  const node = $createListNode(list.listType, list.start);
  for (const item of list.items) {
    node.append($createListItemNode().append(...item.children.map($createInline)));
    for (const nested of item.lists) node.append($createListItemNode().append($createList(nested)));
  }
  return node;
}

function $createBlock(block: ComposerBlock): ElementNode {
  switch (block.kind) {
    case 'paragraph':
      return $createParagraphNode().append(...block.children.map($createInline));
    case 'heading':
      return $createHeadingNode(`h${block.level}`).append(...block.children.map($createInline));
    case 'list':
      return $createList(block);
    default: {
      const unknown: never = block;
      throw new Error(`unknown block ${JSON.stringify(unknown)}`);
    }
  }
}

/** The nodes of a composer text: one block per line (lists gathered), not yet in the editor. */
export function $composerMarkdownNodes(text: string): ElementNode[] {
  return readComposerMarkdown(text).map($createBlock);
}

/** Replaces the editor's content with the text read as the composer's Markdown; the cursor goes to the end. */
export function importComposerMarkdown(text: string): void {
  const root = $getRoot();
  root.clear();
  root.append(...$composerMarkdownNodes(text));
  root.selectEnd();
}

/** Inserts a text read as the composer's Markdown at the selection (a paste). */
export function $insertComposerMarkdown(text: string, selection: BaseSelection): void {
  const blocks = $composerMarkdownNodes(text);
  const [first] = blocks;
  if (blocks.length === 1 && first && !$isListNode(first) && !$isHeadingNode(first)) {
    selection.insertNodes(first.getChildren());
    return;
  }
  selection.insertNodes(blocks);
}

// Shortcuts while typing ------------------------------------------------------------------------

const HEADING_SHORTCUT: ElementTransformer = {
  dependencies: [HeadingNode],
  export: () => null,
  regExp: /^(#{1,3})\s/,
  replace(parentNode, children, match) {
    const level = match[1]?.length ?? 1;
    const heading = $createHeadingNode(`h${level as 1 | 2 | 3}`);
    heading.append(...children);
    parentNode.replace(heading);
    heading.select(0, 0);
  },
  type: 'element',
};

const LINK_SHORTCUT: TextMatchTransformer = {
  dependencies: [LinkNode],
  regExp: /\[([^[\]]+)\]\(([^()\s]+)\)$/,
  trigger: ')',
  replace(node, match) {
    const [, text = '', url = ''] = match;
    if (!isAllowedLinkUrl(url)) return;
    const link = $createLinkNode(url);
    const label = $createTextNode(text);
    label.setFormat(node.getFormat());
    link.append(label);
    node.replace(link);
    link.selectEnd();
  },
  type: 'text-match',
};

/** The Markdown the composer turns into formatting as it is typed. */
export const COMPOSER_MARKDOWN_RULES: Transformer[] = [
  HEADING_SHORTCUT,
  UNORDERED_LIST,
  ORDERED_LIST,
  INLINE_CODE,
  BOLD_ITALIC_STAR,
  BOLD_STAR,
  ITALIC_STAR,
  LINK_SHORTCUT,
];

export const COMPOSER_EDITOR_NODES = [HeadingNode, ListNode, ListItemNode, LinkNode];
