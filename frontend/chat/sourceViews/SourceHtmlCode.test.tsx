import { act, fireEvent, render, screen } from '@testing-library/react';
import type { Root } from 'hast';
import { toHtml } from 'hast-util-to-html';
import { describe, expect, it, vi } from 'vitest';
import { CODE_BLOCK_HEIGHT_PX, blocksNear, codeLayout } from './codeBlockLayout';

/** A tree shaped as the highlighter's: a line element per line, the lines joined by "\n". */
function treeOf(code: string): Root {
  const lines = code.split('\n');
  return {
    type: 'root',
    children: [
      {
        type: 'element',
        tagName: 'pre',
        properties: { className: ['shiki'] },
        children: [
          {
            type: 'element',
            tagName: 'code',
            properties: {},
            children: lines.flatMap((line, index) => [
              ...(index > 0 ? [{ type: 'text' as const, value: '\n' }] : []),
              { type: 'element' as const, tagName: 'span', properties: { className: ['line'] }, children: [{ type: 'text' as const, value: line }] },
            ]),
          },
        ],
      },
    ],
  };
}

const highlightCode = vi.fn((code: string) => Promise.resolve(toHtml(treeOf(code))));
vi.mock('../../platform/code/highlightCode', () => ({ highlightCodeAsMarkup: (code: string) => highlightCode(code) }));

const { SourceHtmlCode, prepareSourceCode } = await import('./SourceHtmlCode');

/** Lines "<p>line N</p>", numbered from 1. */
const numberedLines = (count: number) => Array.from({ length: count }, (_, index) => `<p>line ${String(index + 1)}</p>`).join('\n');

describe('codeLayout and blocksNear', () => {
  it('cuts the text into blocks of 120 lines that know where they start in the whole text', () => {
    const layout = codeLayout('a\r\nbb\n'.repeat(130));
    expect(layout.lineCount).toBe(261);
    expect(layout.blocks.map((block) => [block.first, block.lineCount])).toEqual([
      [1, 120],
      [121, 120],
      [241, 21],
    ]);
    expect(layout.text).toBe('a\nbb\n'.repeat(130));
    for (const block of layout.blocks) expect(layout.text.slice(block.start, block.start + block.text.length)).toBe(block.text);
  });

  it.each([
    { name: 'plain characters', text: 'ab\nabcdef\nabc', columns: 6 },
    { name: 'a tab reaching the next multiple of eight', text: 'ab\tc', columns: 9 },
    { name: 'two tabs', text: '\t\tx', columns: 17 },
    { name: 'an empty text', text: '', columns: 0 },
  ])('measures the widest line of $name', ({ text, columns }) => {
    expect(codeLayout(text).columns).toBe(columns);
  });

  it.each([
    { name: 'the top of a short view', top: 0, height: 0, count: 10, range: { from: 0, to: 0 } },
    { name: 'the top of a tall view', top: 0, height: 2000, count: 10, range: { from: 0, to: 1 } },
    { name: 'the middle', top: 5 * CODE_BLOCK_HEIGHT_PX, height: 800, count: 10, range: { from: 4, to: 5 } },
    { name: 'past the end', top: 50 * CODE_BLOCK_HEIGHT_PX, height: 800, count: 10, range: { from: 9, to: 9 } },
    { name: 'a text without lines', top: 0, height: 800, count: 0, range: { from: 0, to: 0 } },
  ])('places the blocks near $name', ({ top, height, count, range }) => {
    expect(blocksNear(top, height, count)).toEqual(range);
  });
});

function codeView(text: string) {
  highlightCode.mockClear();
  render(<SourceHtmlCode html={text} label="Code of report.html" />);
  const box = screen.getByTestId('session-source-html-code');
  const lines = box.firstElementChild as HTMLElement;
  const placed = () => [...lines.querySelectorAll<HTMLElement>('[data-code-block]')].map((block) => Number(block.dataset.codeBlock));
  const scrollTo = (top: number) => {
    Object.defineProperty(box, 'clientHeight', { configurable: true, value: 800 });
    Object.defineProperty(box, 'scrollTop', { configurable: true, value: top });
    fireEvent.scroll(box);
  };
  const block = (index: number) => {
    const element = lines.querySelector<HTMLElement>(`[data-code-block="${String(index)}"]`);
    if (element === null) throw new Error(`block ${String(index)} is not placed`);
    return { element, numbers: element.querySelector('pre[aria-hidden]')?.textContent ?? '', code: element.querySelector('[data-code-text]') as HTMLElement };
  };
  return { box, lines, placed, scrollTo, block };
}

/** The point `offset` characters into the line's text within a placed block's code (plain or highlighted). */
function pointIn(code: HTMLElement, line: string, offset: number): [Text, number] {
  const walker = document.createTreeWalker(code, NodeFilter.SHOW_TEXT);
  for (let node = walker.nextNode(); node !== null; node = walker.nextNode()) {
    const at = node.textContent?.indexOf(line) ?? -1;
    if (at >= 0) return [node as Text, at + offset];
  }
  throw new Error(`no text "${line}"`);
}

function copied(box: HTMLElement): string {
  let text = '';
  fireEvent.copy(box, { clipboardData: { setData: (_type: string, value: string) => (text = value) } });
  return text;
}

describe('SourceHtmlCode', () => {
  it('places only the blocks near the view, at their places, with their own line numbers, over the full height and width', async () => {
    const view = codeView(`${numberedLines(999)}\n<p>${'x'.repeat(300)}</p>`);
    expect(view.placed()).toEqual([0]);
    expect(view.lines.style.height).toBe(`${String(1000 * 20)}px`);
    // Four columns of line numbers, the widest line's 307 characters.
    expect(view.lines.style.width).toBe('calc(311ch + 1rem)');
    expect(await screen.findByText('<p>line 1</p>')).toBeInTheDocument();
    expect(highlightCode).toHaveBeenCalledTimes(1);

    act(() => view.scrollTo(5 * CODE_BLOCK_HEIGHT_PX));
    expect(view.placed()).toEqual([4, 5]);
    const fifth = view.block(5);
    expect(fifth.element.style.top).toBe(`${String(5 * CODE_BLOCK_HEIGHT_PX)}px`);
    expect(fifth.numbers.split('\n')).toEqual(Array.from({ length: 120 }, (_, index) => String(601 + index)));
    expect(fifth.code.textContent.split('\n')[0]).toBe('<p>line 601</p>');
    await vi.waitFor(() => expect(fifth.element).toHaveAttribute('data-highlighted'));
    expect(highlightCode.mock.calls.map(([code]) => code.split('\n')[0])).toEqual(['<p>line 1</p>', '<p>line 481</p>', '<p>line 601</p>']);

    // A block scrolled back to keeps its highlighting without asking again.
    act(() => view.scrollTo(0));
    expect(view.block(0).element).toHaveAttribute('data-highlighted');
    expect(highlightCode).toHaveBeenCalledTimes(3);
  });

  it('shows the markup of the file as text once highlighted, never as elements of the page', async () => {
    const text = ['<img src="x" onerror="document.body.dataset.ran = 1">', '<script>document.body.dataset.ran = 2</script>', '<p title="a &amp; b">&lt;kept&gt;</p>'].join('\n');
    const view = codeView(text);
    await vi.waitFor(() => expect(view.block(0).element).toHaveAttribute('data-highlighted'));
    const code = view.block(0).code;
    expect(code.querySelectorAll('img, script, p')).toHaveLength(0);
    expect([...code.querySelectorAll('.line')].map((line) => line.textContent)).toEqual(text.split('\n'));
    expect(code.textContent).toBe(text);
    expect(document.body.dataset.ran).toBeUndefined();
  });

  it('leaves a block with an overlong line plain', async () => {
    const view = codeView(`<p>short</p>\n<script>${'a;'.repeat(7000)}</script>`);
    expect(view.block(0).code.textContent).toContain('<p>short</p>');
    await Promise.resolve();
    expect(highlightCode).not.toHaveBeenCalled();
    expect(view.block(0).element).not.toHaveAttribute('data-highlighted');
  });

  it('copies the selected part of the whole text, the blocks scrolled out of the page included', async () => {
    const text = numberedLines(1000);
    const view = codeView(text);
    await vi.waitFor(() => expect(view.block(0).element).toHaveAttribute('data-highlighted'));
    const selection = document.getSelection();
    if (selection === null) throw new Error('no selection');
    selection.collapse(...pointIn(view.block(0).code, '<p>line 3</p>', 3));
    document.dispatchEvent(new Event('selectionchange'));

    // The block holding the selection's start stays placed while the view is far below it.
    act(() => view.scrollTo(6 * CODE_BLOCK_HEIGHT_PX));
    expect(view.placed()).toEqual([0, 5, 6]);
    selection.extend(...pointIn(view.block(6).code, '<p>line 730</p>', 5));
    document.dispatchEvent(new Event('selectionchange'));
    const start = text.indexOf('<p>line 3</p>') + 3;
    const end = text.indexOf('<p>line 730</p>') + 5;
    expect(copied(view.box)).toBe(text.slice(start, end));

    // Selecting all in the code copies all of it.
    fireEvent.keyDown(view.box, { key: 'a', ctrlKey: true });
    expect(copied(view.box)).toBe(text);
  });

  it('opens on the first block highlighted ahead, asking the highlighter once for it', async () => {
    const text = numberedLines(300);
    highlightCode.mockClear();
    let answer: (root: Root) => void = () => undefined;
    highlightCode.mockImplementationOnce(() => new Promise<string>((resolve) => (answer = (root) => resolve(toHtml(root)))));
    prepareSourceCode(text);
    prepareSourceCode(text);
    expect(highlightCode).toHaveBeenCalledTimes(1);

    // The view opened while the first block is still being highlighted waits for that answer.
    render(<SourceHtmlCode html={text} label="Code of report.html" />);
    const first = screen.getByTestId('session-source-html-code').querySelector('[data-code-block="0"]');
    expect(first).not.toHaveAttribute('data-highlighted');
    answer(treeOf(text.split('\n').slice(0, 120).join('\n')));
    await vi.waitFor(() => expect(first).toHaveAttribute('data-highlighted'));
    expect(highlightCode).toHaveBeenCalledTimes(1);
  });
});
