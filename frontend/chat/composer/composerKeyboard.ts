// The composer's keys, in the order in which they apply: an input method's Enter stays with the
// editor; an open trigger menu may claim its keys; Shift+Enter breaks the line; Enter in a heading
// continues the heading and in a list the list; then Enter or Ctrl+Enter sends, by submit mode.
// Escape cancels when the composer can (unless the page stops turns on Escape itself). Backspace and Delete take a chip whole. (While sending is
// blocked, the input root swallows a plain Enter before any of this sees it.)
import { $isListItemNode, $isListNode } from '@lexical/list';
import { $createHeadingNode, $isHeadingNode } from '@lexical/rich-text';
import {
  $getSelection,
  $isElementNode,
  $isParagraphNode,
  $isRangeSelection,
  $isTextNode,
  COMMAND_PRIORITY_HIGH,
  COMMAND_PRIORITY_NORMAL,
  KEY_ARROW_DOWN_COMMAND,
  KEY_ARROW_UP_COMMAND,
  KEY_BACKSPACE_COMMAND,
  KEY_DELETE_COMMAND,
  KEY_ENTER_COMMAND,
  KEY_ESCAPE_COMMAND,
  KEY_TAB_COMMAND,
  mergeRegister,
  type LexicalEditor,
  type LexicalNode,
  type RangeSelection,
} from 'lexical';
import type { ComposerRuntime } from '../runtime/composerRuntime';
import { $isComposerTokenNode } from './ComposerTokenNode';
import type { ComposerTriggerMenus, TriggerMenuKey } from './composerTriggerMenus';

export type SubmitMode = 'enter' | 'ctrlEnter' | 'none';

function topBlockOf(selection: RangeSelection): LexicalNode | null {
  const anchor = selection.anchor.getNode();
  return anchor.getTopLevelElement() ?? ($isElementNode(anchor) ? anchor : null);
}

function isInList(selection: RangeSelection): boolean {
  let node: LexicalNode | null = selection.anchor.getNode();
  while (node) {
    if ($isListItemNode(node) || $isListNode(node)) return true;
    node = node.getParent();
  }
  return false;
}

/** Enter inside a heading that holds text splits it, and the new block is a heading too. */
function $continueHeading(selection: RangeSelection): boolean {
  const block = topBlockOf(selection);
  if (!$isHeadingNode(block) || block.getTextContent() === '' || !selection.isCollapsed()) return false;
  const inserted = selection.insertParagraph();
  if ($isParagraphNode(inserted)) {
    const heading = $createHeadingNode(block.getTag());
    inserted.replace(heading, true);
    heading.selectStart();
  }
  return true;
}

/** The chip right before (or after) a collapsed cursor, if any. */
function $chipBeside(selection: RangeSelection, backward: boolean): LexicalNode | null {
  if (!selection.isCollapsed()) return null;
  const { anchor } = selection;
  const node = anchor.getNode();
  let beside: LexicalNode | null = null;
  if ($isTextNode(node)) {
    if (backward && anchor.offset === 0) beside = node.getPreviousSibling();
    else if (!backward && anchor.offset === node.getTextContentSize()) beside = node.getNextSibling();
  } else if ($isElementNode(node)) {
    beside = node.getChildAtIndex(backward ? anchor.offset - 1 : anchor.offset);
  }
  return $isComposerTokenNode(beside) ? beside : null;
}

export interface ComposerKeyboardOptions {
  composer: ComposerRuntime;
  menus: ComposerTriggerMenus;
  submitMode: SubmitMode;
  /** Off: an Escape no menu takes is left to the page (the composer box stops turns itself). */
  escapeCancels?: boolean;
}

function consumed(event: KeyboardEvent | null): true {
  event?.preventDefault();
  return true;
}

export function registerComposerKeyboard(editor: LexicalEditor, { composer, menus, submitMode, escapeCancels = true }: ComposerKeyboardOptions): () => void {
  const send = () => {
    if (composer.getState().canSend) void composer.send();
  };
  const menuKey = (key: TriggerMenuKey) => (event: KeyboardEvent | null) => (menus.claimKey(key, event) ? consumed(event) : false);

  const onEnter = (event: KeyboardEvent | null): boolean => {
    if (!event || event.isComposing || editor.isComposing()) return false;
    if (menus.claimKey('Enter', event)) return consumed(event);
    if (event.shiftKey || event.altKey || submitMode === 'none') return false;
    const ctrlOrMeta = event.ctrlKey || event.metaKey;
    if (!ctrlOrMeta) {
      const selection = $getSelection();
      if ($isRangeSelection(selection)) {
        if ($continueHeading(selection)) return consumed(event);
        if ($isHeadingNode(topBlockOf(selection)) || isInList(selection)) return false;
      }
    }
    if (submitMode === 'enter' ? ctrlOrMeta : !ctrlOrMeta) return false;
    send();
    return consumed(event);
  };

  const onEscape = (event: KeyboardEvent | null): boolean => {
    if (menus.claimKey('Escape', event)) return consumed(event);
    if (!escapeCancels || !composer.getState().canCancel) return false;
    composer.cancel();
    return consumed(event);
  };

  const removeChip = (backward: boolean) => (event: KeyboardEvent | null) => {
    if (backward && menus.claimKey('Backspace', event)) return consumed(event);
    const selection = $getSelection();
    const chip = $isRangeSelection(selection) ? $chipBeside(selection, backward) : null;
    if (!chip) return false;
    chip.remove();
    return consumed(event);
  };

  return mergeRegister(
    editor.registerCommand(KEY_ENTER_COMMAND, onEnter, COMMAND_PRIORITY_HIGH),
    editor.registerCommand(KEY_ESCAPE_COMMAND, onEscape, COMMAND_PRIORITY_HIGH),
    editor.registerCommand(KEY_TAB_COMMAND, menuKey('Tab'), COMMAND_PRIORITY_HIGH),
    editor.registerCommand(KEY_ARROW_UP_COMMAND, menuKey('ArrowUp'), COMMAND_PRIORITY_HIGH),
    editor.registerCommand(KEY_ARROW_DOWN_COMMAND, menuKey('ArrowDown'), COMMAND_PRIORITY_HIGH),
    editor.registerCommand(KEY_BACKSPACE_COMMAND, removeChip(true), COMMAND_PRIORITY_NORMAL),
    editor.registerCommand(KEY_DELETE_COMMAND, removeChip(false), COMMAND_PRIORITY_NORMAL),
  );
}
