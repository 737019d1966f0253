// A headless editor with the composer's nodes, and a compact picture of its content, for tests.
import { $isLinkNode } from '@lexical/link';
import { $isListItemNode, $isListNode } from '@lexical/list';
import { $isHeadingNode } from '@lexical/rich-text';
import { $getRoot, $isElementNode, $isLineBreakNode, $isTextNode, createEditor, type LexicalEditor, type LexicalNode } from 'lexical';
import { COMPOSER_EDITOR_NODES, importComposerMarkdown, serializeComposerMarkdown } from './composerMarkdown';
import { $isComposerTokenNode, ComposerTokenNode } from './ComposerTokenNode';

export function createComposerTestEditor(): LexicalEditor {
  return createEditor({
    namespace: 'composer-test',
    nodes: [...COMPOSER_EDITOR_NODES, ComposerTokenNode],
    onError(error) {
      throw error;
    },
  });
}

export function updateNow(editor: LexicalEditor, update: () => void): void {
  editor.update(update, { discrete: true });
}

export function importText(editor: LexicalEditor, text: string): void {
  updateNow(editor, () => importComposerMarkdown(text));
}

export function serializedText(editor: LexicalEditor): string {
  return editor.getEditorState().read(() => serializeComposerMarkdown());
}

function picture(node: LexicalNode): string {
  if ($isComposerTokenNode(node)) return `chip(${node.getMention().type}:${node.getMention().id})`;
  if ($isTextNode(node)) {
    const formats = (['bold', 'italic', 'code'] as const).filter((format) => node.hasFormat(format)).map((format) => format.charAt(0));
    return formats.length === 0 ? JSON.stringify(node.getTextContent()) : `${formats.join('')}${JSON.stringify(node.getTextContent())}`;
  }
  if ($isLineBreakNode(node)) return 'br';
  if (!$isElementNode(node)) return node.getType();
  const children = node.getChildren().map(picture).join(' ');
  if ($isHeadingNode(node)) return `${node.getTag()}(${children})`;
  if ($isListNode(node)) return `${node.getListType() === 'number' ? `ol${node.getStart()}` : 'ul'}(${children})`;
  if ($isListItemNode(node)) return `li(${children})`;
  if ($isLinkNode(node)) return `a[${node.getURL()}](${children})`;
  return `p(${children})`;
}

/** The editor's blocks, one picture each: p("a" b"x"), h2("x"), ul(li("a")), a[url](...), chip(type:id). */
export function contentPicture(editor: LexicalEditor): string[] {
  return editor.getEditorState().read(() => $getRoot().getChildren().map(picture));
}
