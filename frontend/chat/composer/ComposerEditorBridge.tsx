// Keeps the editor and the composer's text equal: the composer's text is read into the editor on
// mount and whenever something else changes it; every edit is written back as the composer's
// Markdown. After every update the trigger menus learn where the cursor stands. The editor takes
// no input only while a dictation that asks for it runs, and takes the focus on mount when asked
// and whenever a turn starts.
import { useLexicalComposerContext } from '@lexical/react/LexicalComposerContext';
import { $getSelection, HISTORIC_TAG, HISTORY_MERGE_TAG, SKIP_DOM_SELECTION_TAG, type LexicalEditor } from 'lexical';
import { useLayoutEffect } from 'react';
import { useChatRuntime, useComposerRuntime, useComposerState } from '../runtime/ChatRuntimeProvider';
import { COMPOSER_CURSOR_MARKER, COMPOSER_MARKDOWN_SYNC_TAG, composerCursorOffset, importComposerMarkdown, serializeChangedComposerBlocks } from './composerMarkdown';
import type { ComposerTriggerMenus } from './composerTriggerMenus';

function hasFocus(editor: LexicalEditor): boolean {
  const root = editor.getRootElement();
  return root !== null && root.contains(document.activeElement);
}

/** Reads a text into the editor; the cursor moves to the end without taking the focus. */
function importText(editor: LexicalEditor, text: string, extraTags: string[] = []): void {
  const tags = [COMPOSER_MARKDOWN_SYNC_TAG, ...extraTags];
  if (!hasFocus(editor)) tags.push(SKIP_DOM_SELECTION_TAG);
  editor.update(() => importComposerMarkdown(text), { tag: tags });
}

export interface ComposerEditorBridgeProps {
  autoFocus: boolean;
  menus: ComposerTriggerMenus;
}

export function ComposerEditorBridge({ autoFocus, menus }: ComposerEditorBridgeProps) {
  const [editor] = useLexicalComposerContext();
  const composer = useComposerRuntime();
  const runtime = useChatRuntime();

  useLayoutEffect(() => {
    let lastKnown = composer.getState().text;
    // The text of each top-level block as last written, so that a keystroke writes one block again.
    let writtenBlocks = new Map<string, string>();
    importText(editor, lastKnown, [HISTORY_MERGE_TAG]);
    const stopComposer = composer.subscribe(() => {
      const { text } = composer.getState();
      if (text === lastKnown) return;
      lastKnown = text;
      importText(editor, text);
    });
    const stopEditor = editor.registerUpdateListener(({ editorState, dirtyElements, dirtyLeaves, tags }) => {
      if (!tags.has(COMPOSER_MARKDOWN_SYNC_TAG) && (dirtyElements.size > 0 || dirtyLeaves.size > 0)) {
        // Undo and redo put back a whole earlier state and mark only the root as changed.
        const known = tags.has(HISTORIC_TAG) ? new Map<string, string>() : writtenBlocks;
        const { text, written } = editorState.read(() => serializeChangedComposerBlocks(known, dirtyElements));
        writtenBlocks = written;
        if (text !== lastKnown) {
          lastKnown = text;
          composer.setText(text);
        }
      }
      if (!menus.hasMenus()) return;
      const offset = editorState.read(() => composerCursorOffset(writtenBlocks, $getSelection(), COMPOSER_CURSOR_MARKER));
      menus.announceCursor(offset, lastKnown);
    });
    return () => {
      stopComposer();
      stopEditor();
    };
  }, [editor, composer, menus]);

  // Typing is off while a dictation that asks for it runs. A thread whose files are still
  // uploading (or failed) holds only the send back: the user goes on writing meanwhile.
  const isDictating = useComposerState((state) => state.dictation?.inputDisabled === true, composer);
  useLayoutEffect(() => {
    editor.setEditable(!isDictating);
  }, [editor, isDictating]);

  useLayoutEffect(() => {
    if (autoFocus) editor.focus();
  }, [editor, autoFocus]);

  useLayoutEffect(() => {
    if (composer.kind !== 'thread') return undefined;
    return runtime.onRunStart(() => editor.focus());
  }, [editor, composer, runtime]);

  return null;
}
