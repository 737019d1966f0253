// A paste of plain text (no files) is read with the composer's Markdown rules, so pasted headings,
// lists, formats, links and mention tokens arrive as such; other pastes stay with the editor.
import { $getSelection, COMMAND_PRIORITY_HIGH, PASTE_COMMAND, PASTE_TAG, type LexicalEditor } from 'lexical';
import { $insertComposerMarkdown } from './composerMarkdown';

function pastedPlainText(event: ClipboardEvent | InputEvent | KeyboardEvent): string | null {
  if (!('clipboardData' in event) || !event.clipboardData) return null;
  const data = event.clipboardData;
  if (data.files.length > 0 || Array.from(data.items).some((item) => item.kind === 'file')) return null;
  const text = data.getData('text/plain');
  return text === '' ? null : text.replace(/\r\n?/g, '\n');
}

export function registerComposerPaste(editor: LexicalEditor): () => void {
  return editor.registerCommand(
    PASTE_COMMAND,
    (event) => {
      const text = pastedPlainText(event);
      if (text === null) return false;
      event.preventDefault();
      editor.update(
        () => {
          const selection = $getSelection();
          if (selection) $insertComposerMarkdown(text, selection);
        },
        { tag: PASTE_TAG },
      );
      return true;
    },
    COMMAND_PRIORITY_HIGH,
  );
}
