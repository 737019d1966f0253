// The list shortcuts at the start of any line of the composer. The editor's Markdown shortcuts turn
// "- " or "1. " into a list only at the start of a block, and a line started after Shift+Enter is
// inside its block, after a line break; so the next Enter sent a half-written list. Here that line
// becomes a block of its own when "- ", "* ", "+ " or "1. " is typed at its start, and the list
// rule then makes it a list, as on the first line.
import { ORDERED_LIST, UNORDERED_LIST, type ElementTransformer } from '@lexical/markdown';
import {
  $addUpdateTag,
  $createParagraphNode,
  $getNodeByKey,
  $getSelection,
  $isLineBreakNode,
  $isParagraphNode,
  $isRangeSelection,
  $isRootOrShadowRoot,
  $isTextNode,
  COLLABORATION_TAG,
  HISTORIC_TAG,
  HISTORY_PUSH_TAG,
  PASTE_TAG,
  type LexicalEditor,
} from 'lexical';
import { COMPOSER_MARKDOWN_SYNC_TAG } from './composerMarkdown';

const LIST_RULES: readonly ElementTransformer[] = [UNORDERED_LIST, ORDERED_LIST];

/** Turns the line of the text node into a list when its typed start is a list marker; whether it did. */
function $listAtLineStart(textKey: string, offset: number): boolean {
  const node = $getNodeByKey(textKey);
  if (!$isTextNode(node)) return false;
  const lineBreak = node.getPreviousSibling();
  const paragraph = node.getParent();
  if (!$isLineBreakNode(lineBreak) || !$isParagraphNode(paragraph) || !$isRootOrShadowRoot(paragraph.getParent())) return false;
  const typed = node.getTextContent().slice(0, offset);
  if (!typed.endsWith(' ')) return false;
  for (const rule of LIST_RULES) {
    const match = typed.match(rule.regExp);
    if (match?.[0].length !== offset) continue;
    const rest = node.getNextSiblings();
    const line = $createParagraphNode();
    paragraph.insertAfter(line);
    line.append(node, ...rest);
    lineBreak.remove();
    const [marker, remainder] = node.splitText(offset);
    if (rule.replace(line, remainder ? [remainder, ...rest] : rest, match, false) === false) return false;
    marker?.remove();
    return true;
  }
  return false;
}

export function registerLineStartLists(editor: LexicalEditor): () => void {
  return editor.registerUpdateListener(({ tags, dirtyLeaves, editorState, prevEditorState }) => {
    if ([HISTORIC_TAG, COLLABORATION_TAG, PASTE_TAG, COMPOSER_MARKDOWN_SYNC_TAG].some((tag) => tags.has(tag)) || editor.isComposing()) return;
    const selection = editorState.read($getSelection);
    const previous = prevEditorState.read($getSelection);
    // Only as the user types: a collapsed cursor that moved in a text node that changed.
    if (!$isRangeSelection(selection) || !$isRangeSelection(previous) || !selection.isCollapsed() || selection.is(previous)) return;
    const { key, offset } = selection.anchor;
    if (selection.anchor.type !== 'text' || !dirtyLeaves.has(key)) return;
    editor.update(() => {
      if ($listAtLineStart(key, offset)) $addUpdateTag(HISTORY_PUSH_TAG);
    });
  });
}
