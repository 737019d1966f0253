import { $createLinkNode } from '@lexical/link';
import { $createLineBreakNode, $createParagraphNode, $createTextNode, $getNodeByKey, $getRoot, $getSelection, $isElementNode, $isTextNode, type TextFormatType } from 'lexical';
import { describe, expect, it } from 'vitest';
import { $insertComposerMarkdown, COMPOSER_CURSOR_MARKER, composerCursorOffset, serializeChangedComposerBlocks, serializeComposerMarkdown } from './composerMarkdown';
import { escapeComposerText, isAllowedLinkUrl } from './composerMarkdownSyntax';
import { contentPicture, createComposerTestEditor, importText, serializedText, updateNow } from './composerTestEditor';

describe('a composer text read into the editor and written back', () => {
  const rows: { name: string; text: string; picture: string[]; written?: string }[] = [
    { name: 'an empty paragraph between two', text: 'a\n\nb', picture: ['p("a")', 'p()', 'p("b")'] },
    { name: 'an escaped numbered-list start stays text', text: '1\\. item', picture: ['p("1. item")'] },
    { name: 'an escaped dash stays text', text: '\\- item', picture: ['p("- item")'] },
    { name: 'an escaped star stays text', text: 'a\\*b', picture: ['p("a*b")'] },
    { name: 'a bold run with white space round it', text: ' **x** ', picture: ['p(" " b"x" " ")'] },
    { name: 'bold italic', text: '***x*** and *y*', picture: ['p(bi"x" " and " i"y")'] },
    { name: 'bold next to bold italic', text: '**a*****b***', picture: ['p(b"a" bi"b")'] },
    { name: 'italic next to bold', text: '*a***b**', picture: ['p(i"a" b"b")'] },
    { name: 'a code run holding a backtick', text: '`` a`b ``', picture: ['p(c"a`b")'] },
    { name: 'a code run', text: 'run ` npm ci ` now', picture: ['p("run " c"npm ci" " now")'] },
    { name: 'a token becomes a chip', text: 'see :project[X] now', picture: ['p("see " chip(project:X) " now")'] },
    { name: 'a token with an id', text: ':app[Sales]{name=app-1}', picture: ['p(chip(app:app-1))'] },
    { name: 'an escaped token stays text', text: '\\:project\\[X\\]', picture: ['p(":project[X]")'] },
    { name: 'headings of levels 1 to 3', text: '# a\n## b\n### c', picture: ['h1("a")', 'h2("b")', 'h3("c")'] },
    { name: 'four hashes stay text', text: '#### x', picture: ['p("#### x")'], written: '\\#\\#\\#\\# x' },
    { name: 'a link with an allowed URL', text: '[site](https://example.com/a%28b%29)', picture: ['p(a[https://example.com/a%28b%29]("site"))'] },
    { name: 'a mailto link', text: '[write](mailto:ops@example.com)', picture: ['p(a[mailto:ops@example.com]("write"))'] },
    { name: 'a javascript link stays text', text: '[x](javascript:alert)', picture: ['p("[x](javascript:alert)")'], written: '\\[x\\](javascript:alert)' },
    { name: 'a URL with a space stays text', text: '[x](https://a b)', picture: ['p("[x](https://a b)")'], written: '\\[x\\](https://a b)' },
    { name: 'a bold link text', text: '[**big**](https://a.test)', picture: ['p(a[https://a.test](b"big"))'] },
    {
      name: 'nested lists',
      text: '- a\n    - b\n        1. c\n    - d\n- e',
      picture: ['ul(li("a") li(ul(li("b") li(ol1(li("c"))) li("d"))) li("e"))'],
    },
    { name: 'a numbered list starting at 3', text: '3. a\n4. b', picture: ['ol3(li("a") li("b"))'] },
    { name: 'numbers after the first are renumbered', text: '3. a\n9. b', picture: ['ol3(li("a") li("b"))'], written: '3. a\n4. b' },
    { name: 'a bullet list then a numbered one', text: '- a\n1. b', picture: ['ul(li("a"))', 'ol1(li("b"))'] },
    { name: 'a decimal character reference', text: 'caf&#233; &#0; &#99999999;', picture: ['p("café &#0; &#99999999;")'], written: 'café &\\#0; &\\#99999999;' },
    { name: 'quotes, fences, underscores and tables stay text', text: '> q\n__u__ | t', picture: ['p("> q")', 'p("__u__ | t")'], written: '\\> q\n\\_\\_u\\_\\_ \\| t' },
    { name: 'an unclosed star stays a star', text: 'a * b', picture: ['p("a * b")'], written: 'a \\* b' },
  ];

  it.each(rows)('$name', ({ text, picture, written }) => {
    const editor = createComposerTestEditor();
    importText(editor, text);
    expect(contentPicture(editor)).toEqual(picture);
    const serialized = serializedText(editor);
    expect(serialized).toBe(written ?? text);
    // Reading the written text again gives the same content.
    importText(editor, serialized);
    expect(contentPicture(editor)).toEqual(picture);
  });
});

function paragraphOf(...runs: { text: string; formats?: TextFormatType[] }[]) {
  const paragraph = $createParagraphNode();
  for (const { text, formats = [] } of runs) {
    const node = $createTextNode(text);
    for (const format of formats) node.toggleFormat(format);
    paragraph.append(node);
  }
  return paragraph;
}

describe('the editor written as a composer text', () => {
  const rows: { name: string; build: () => void; written: string }[] = [
    { name: 'text that looks like a numbered item', build: () => $getRoot().append(paragraphOf({ text: '1. item' })), written: '1\\. item' },
    { name: 'text that looks like a bullet', build: () => $getRoot().append(paragraphOf({ text: '- item' })), written: '\\- item' },
    { name: 'a star inside a word', build: () => $getRoot().append(paragraphOf({ text: 'a*b' })), written: 'a\\*b' },
    { name: 'a lone bold "@" word', build: () => $getRoot().append(paragraphOf({ text: '@report', formats: ['bold'] })), written: '@report' },
    { name: 'a lone bold "/" word', build: () => $getRoot().append(paragraphOf({ text: '/plan', formats: ['bold'] })), written: '/plan' },
    { name: 'bold with white space round it', build: () => $getRoot().append(paragraphOf({ text: 'a' }, { text: ' x ', formats: ['bold'] }, { text: 'b' })), written: 'a **x** b' },
    { name: 'bold white space alone', build: () => $getRoot().append(paragraphOf({ text: 'a' }, { text: '  ', formats: ['bold'] }, { text: 'b' })), written: 'a  b' },
    { name: 'a typed token', build: () => $getRoot().append(paragraphOf({ text: ':project[X]' })), written: '\\:project\\[X\\]' },
    { name: 'a code run with a backtick', build: () => $getRoot().append(paragraphOf({ text: 'a`b', formats: ['code'] })), written: '`` a`b ``' },
    { name: 'bold italic', build: () => $getRoot().append(paragraphOf({ text: 'x', formats: ['bold', 'italic'] })), written: '***x***' },
    {
      name: 'a Shift+Enter break',
      build: () => $getRoot().append($createParagraphNode().append($createTextNode('a'), $createLineBreakNode(), $createTextNode('b'))),
      written: 'a  \nb',
    },
    {
      name: 'a link whose URL holds parentheses',
      build: () => $getRoot().append($createParagraphNode().append($createLinkNode('https://x.test/a(b)').append($createTextNode('t')))),
      written: '[t](https://x.test/a%28b%29)',
    },
    {
      name: 'a javascript link writes its text only',
      build: () => $getRoot().append($createParagraphNode().append($createLinkNode('javascript:alert(1)').append($createTextNode('t')))),
      written: 't',
    },
  ];

  it.each(rows)('$name', ({ build, written }) => {
    const editor = createComposerTestEditor();
    updateNow(editor, () => {
      $getRoot().clear();
      build();
    });
    expect(serializedText(editor)).toBe(written);
  });
});

describe('the cursor marker in the written text', () => {
  const rows: { name: string; text: string; select: (text: string) => number; written: string }[] = [
    { name: 'inside a plain run, after escapes', text: 'a*b c', select: () => 3, written: 'a\\*bcomposer-cursor c' },
    { name: 'inside a bold run', text: '**xy**', select: () => 1, written: '**xcomposer-cursory**' },
    { name: 'at the end of a bold run', text: '**xy**', select: () => 2, written: '**xycomposer-cursor**' },
    { name: 'inside a code run at the raw offset', text: '` a*b `', select: () => 2, written: '` a*composer-cursorb `' },
  ];

  it.each(rows)('$name', ({ text, select, written }) => {
    const editor = createComposerTestEditor();
    importText(editor, text);
    updateNow(editor, () => {
      const node = $getRoot().getFirstDescendant();
      if ($isTextNode(node)) node.select(select(text), select(text));
    });
    expect(editor.getEditorState().read(() => serializeComposerMarkdown($getSelection(), COMPOSER_CURSOR_MARKER))).toBe(written);
  });

  it('gives the offset of the full text, writing only the block that holds the cursor', () => {
    const editor = createComposerTestEditor();
    importText(editor, '# a*b\n- one\n    - **two**\n\npara `x` :project[X] end');
    const written = editor.getEditorState().read(() => serializeChangedComposerBlocks(new Map(), new Map()).written);
    const leaves = editor.getEditorState().read(() => $getRoot().getAllTextNodes().map((node) => [node.getKey(), node.getTextContentSize()] as const));
    for (const [key, size] of leaves) {
      for (const offset of [0, size]) {
        updateNow(editor, () => {
          const node = $getNodeByKey(key);
          if ($isTextNode(node)) node.select(offset, offset);
        });
        editor.getEditorState().read(() => {
          const full = serializeComposerMarkdown($getSelection(), COMPOSER_CURSOR_MARKER).indexOf(COMPOSER_CURSOR_MARKER);
          expect(full).toBeGreaterThan(-1);
          expect(composerCursorOffset(written, $getSelection(), COMPOSER_CURSOR_MARKER)).toBe(full);
          expect(composerCursorOffset(new Map(), $getSelection(), COMPOSER_CURSOR_MARKER)).toBe(full);
        });
      }
    }
  });

  it('stands in an empty paragraph', () => {
    const editor = createComposerTestEditor();
    importText(editor, 'a\n');
    expect(editor.getEditorState().read(() => serializeComposerMarkdown($getSelection(), COMPOSER_CURSOR_MARKER))).toBe('a\ncomposer-cursor');
    expect(editor.getEditorState().read(() => composerCursorOffset(new Map(), $getSelection(), COMPOSER_CURSOR_MARKER))).toBe(2);
  });
});

describe('a pasted text', () => {
  it('arrives with its blocks, formats and chips', () => {
    const editor = createComposerTestEditor();
    importText(editor, 'start ');
    updateNow(editor, () => {
      const selection = $getSelection();
      if (selection) $insertComposerMarkdown('**bold** :project[X]', selection);
    });
    expect(contentPicture(editor)).toEqual(['p("start " b"bold" " " chip(project:X))']);
    updateNow(editor, () => {
      const selection = $getSelection();
      if (selection) $insertComposerMarkdown('- one\n- two', selection);
    });
    expect(serializedText(editor)).toContain('- one\n- two');
  });
});

describe('link URLs', () => {
  it.each([
    ['https://example.com', true],
    ['http://example.com/a?b=c', true],
    ['mailto:ops@example.com', true],
    ['javascript:alert(1)', false],
    ['data:text/html,x', false],
    ['https://a b', false],
    ['https://a\u0007b', false],
    ['https://a\u007fb', false],
    ['not a url', false],
  ])('%s allowed: %s', (url, allowed) => {
    expect(isAllowedLinkUrl(url)).toBe(allowed);
  });
});

describe('escaping a text run', () => {
  it.each([
    ['1. item', '1\\. item'],
    ['  12. x', '  12\\. x'],
    ['- item', '\\- item'],
    ['a-b', 'a-b'],
    ['see :app[X] and a:b', 'see \\:app\\[X\\] and a:b'],
    ['#!+~|{}<>_', '\\#\\!\\+\\~\\|\\{\\}\\<\\>\\_'],
  ])('%s', (text, escaped) => {
    expect(escapeComposerText(text)).toBe(escaped);
  });
});

describe('writing only the blocks that changed', () => {
  it('gives the same text as writing everything, edit after edit', () => {
    const editor = createComposerTestEditor();
    let written = new Map<string, string>();
    const texts: [string, string][] = [];
    editor.registerUpdateListener(({ editorState, dirtyElements }) => {
      editorState.read(() => {
        const result = serializeChangedComposerBlocks(written, dirtyElements);
        written = result.written;
        texts.push([result.text, serializeComposerMarkdown()]);
      });
    });
    importText(editor, '# a\n- b\n    - c\npara :project[X]');
    updateNow(editor, () => {
      const last = $getRoot().getLastChild();
      const text = $isElementNode(last) ? last.getFirstChild() : null;
      if ($isTextNode(text)) text.setTextContent('changed ');
    });
    updateNow(editor, () => {
      const list = $getRoot().getChildAtIndex(1);
      const item = $isElementNode(list) ? list.getLastDescendant() : null;
      if ($isTextNode(item)) item.toggleFormat('bold');
    });
    expect(texts.at(-1)?.[0]).toBe('# a\n- b\n    - **c**\nchanged :project[X]');
    for (const [incremental, full] of texts) expect(incremental).toBe(full);
  });
});
