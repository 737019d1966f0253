import { registerList } from '@lexical/list';
import { $createLineBreakNode, $createParagraphNode, $createTextNode, $getRoot, $getSelection, $isRangeSelection, PASTE_TAG } from 'lexical';
import { describe, expect, it } from 'vitest';
import { registerLineStartLists } from './composerLineStartLists';
import { contentPicture, createComposerTestEditor, updateNow } from './composerTestEditor';

/** An editor holding "Reconcile", a Shift+Enter break and the line typed so far, the cursor at its end. */
function editorWithSecondLine(typed: string) {
  const editor = createComposerTestEditor();
  registerList(editor);
  registerLineStartLists(editor);
  updateNow(editor, () => {
    const line = $createTextNode(typed);
    $getRoot().append($createParagraphNode().append($createTextNode('Reconcile'), $createLineBreakNode(), line));
    line.select(typed.length, typed.length);
  });
  return editor;
}

/** Types the text at the cursor, then lets the editor run the updates its listeners asked for. */
async function type(editor: ReturnType<typeof createComposerTestEditor>, text: string, tag?: string): Promise<void> {
  editor.update(
    () => {
      const selection = $getSelection();
      if ($isRangeSelection(selection)) selection.insertText(text);
    },
    { discrete: true, ...(tag ? { tag } : {}) },
  );
  await new Promise((resolve) => setTimeout(resolve, 0));
}

describe('the list shortcuts at the start of a line after Shift+Enter', () => {
  it.each([
    { name: 'a dash', typed: '-', list: 'ul(li())' },
    { name: 'a star', typed: '*', list: 'ul(li())' },
    { name: 'a number', typed: '1.', list: 'ol1(li())' },
    { name: 'a later number', typed: '3.', list: 'ol3(li())' },
  ])('a space after $name makes the line a list of its own', async ({ typed, list }) => {
    const editor = editorWithSecondLine(typed);
    await type(editor, ' ');
    expect(contentPicture(editor)).toEqual(['p("Reconcile")', list]);
    await type(editor, 'card settlements');
    expect(contentPicture(editor)).toEqual(['p("Reconcile")', list.replace('li()', 'li("card settlements")')]);
  });

  it.each([
    { name: 'a marker not at the start of the line', typed: 'see -' },
    { name: 'a dash without the space', typed: '' },
  ])('leaves $name as text', async ({ typed }) => {
    const editor = editorWithSecondLine(typed === '' ? '-' : typed);
    await type(editor, typed === '' ? 'x' : ' ');
    expect(contentPicture(editor)).toEqual([`p("Reconcile" br ${JSON.stringify(typed === '' ? '-x' : `${typed} `)})`]);
  });

  it('leaves a pasted marker as text', async () => {
    const editor = editorWithSecondLine('-');
    await type(editor, ' ', PASTE_TAG);
    expect(contentPicture(editor)).toEqual(['p("Reconcile" br "- ")']);
  });
});
