import { act, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { $getRoot, $getSelection, $isRangeSelection, $isTextNode, UNDO_COMMAND, type LexicalEditor } from 'lexical';
import { MemoryRouter } from 'react-router';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { setUpPageWorld, signIn } from '../../testing/pageWorld';
import { stubResizeObserver } from '../../testing/stubResizeObserver';
import type { AgentChatRuntime } from '../runtime/agentChatRuntime';
import { ComposerTestHost } from '../thread/composerTestHost';
import { formattingToolbarPosition } from './composerTrigger';

const world = setUpPageWorld();

beforeEach(() => {
  stubResizeObserver();
  sessionStorage.clear();
  signIn(world, { organizations: [{ name: 'Acme' }], active: 0 });
});
afterEach(() => {
  vi.restoreAllMocks();
});


/** A composer holding `text`, with its editor for selecting and undoing. */
async function renderComposer(text: string) {
  let runtime: AgentChatRuntime | undefined;
  render(
    <MemoryRouter>
      <ComposerTestHost onRuntime={(made) => (runtime = made)} />
    </MemoryRouter>,
  );
  const composer = () => (runtime as AgentChatRuntime).composer;
  await act(async () => {
    composer().setText(text);
    await Promise.resolve();
  });
  const input = screen.getByTestId('chat-composer-input');
  const editor = (input as HTMLElement & { __lexicalEditor: LexicalEditor }).__lexicalEditor;
  await waitFor(() => expect(input.textContent).toBe(text.replace(/\*/g, '')));
  return { composer, input, editor };
}

/** Selects characters `from` to `to` of the first paragraph's first text, as a drag would. */
async function select(editor: LexicalEditor, input: HTMLElement, from: number, to: number): Promise<void> {
  await act(async () => {
    input.focus();
    editor.update(
      () => {
        const text = $getRoot().getAllTextNodes()[0];
        if ($isTextNode(text)) text.select(from, to);
      },
      { discrete: true },
    );
    document.dispatchEvent(new Event('selectionchange'));
    await Promise.resolve();
  });
}

function selectedText(editor: LexicalEditor): string {
  return editor.getEditorState().read(() => $getSelection()?.getTextContent() ?? '');
}

const toolbar = () => screen.findByRole('toolbar', { name: 'Formatting (Alt+F10)' });

describe('where the formatting toolbar goes', () => {
  it.each([
    { name: '48 pixels above the selection', selection: { top: 300, left: 120 }, width: 1440, expected: { top: 252, left: 120 } },
    { name: 'never above 8 pixels from the top', selection: { top: 30, left: 120 }, width: 1440, expected: { top: 8, left: 120 } },
    { name: 'exactly 8 pixels down at a selection 56 down', selection: { top: 56, left: 120 }, width: 1440, expected: { top: 8, left: 120 } },
    { name: 'kept 272 pixels from the right edge', selection: { top: 300, left: 1300 }, width: 1440, expected: { top: 252, left: 1168 } },
    { name: 'never left of 8 pixels', selection: { top: 300, left: 2 }, width: 1440, expected: { top: 252, left: 8 } },
    { name: 'at the left edge of a window narrower than the toolbar', selection: { top: 300, left: 100 }, width: 200, expected: { top: 252, left: 8 } },
  ])('is placed $name', ({ selection, width, expected }) => {
    expect(formattingToolbarPosition(selection, width)).toEqual(expected);
  });

  it('shows over a selection at that place, follows it on a scroll, and goes when the selection collapses', async () => {
    const rect = vi.spyOn(Range.prototype, 'getBoundingClientRect').mockReturnValue(new DOMRect(140, 200, 60, 18));
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    const shown = await toolbar();
    expect(shown.style.top).toBe('152px');
    expect(shown.style.left).toBe('140px');
    rect.mockReturnValue(new DOMRect(140, 260, 60, 18));
    act(() => void document.body.dispatchEvent(new Event('scroll')));
    await waitFor(() => expect(shown.style.top).toBe('212px'));
    await select(view.editor, view.input, 3, 3);
    await waitFor(() => expect(screen.queryByRole('toolbar')).toBeNull());
  });
});

describe('the formatting toolbar', () => {
  it('hides on Escape until the selection collapses, and then shows for the next selection', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    await toolbar();
    fireEvent.keyDown(view.input, { key: 'Escape', code: 'Escape', keyCode: 27 });
    await waitFor(() => expect(screen.queryByRole('toolbar')).toBeNull());
    await select(view.editor, view.input, 0, 8);
    await act(async () => {
      await new Promise((resolve) => setTimeout(resolve, 50));
    });
    expect(screen.queryByRole('toolbar')).toBeNull();
    expect(view.composer().getState().text).toBe('hello world');

    await select(view.editor, view.input, 2, 2);
    await select(view.editor, view.input, 6, 11);
    await toolbar();
  });

  // Where the focus goes afterwards needs a browser's selection: the composer's walk in Chromium checks it.
  it('hides on Escape inside it and keeps the selection', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    const shown = await toolbar();
    const bold = within(shown).getByRole('button', { name: 'Bold' });
    bold.focus();
    fireEvent.keyDown(bold, { key: 'Escape', code: 'Escape' });
    await waitFor(() => expect(screen.queryByRole('toolbar')).toBeNull());
    expect(selectedText(view.editor)).toBe('hello');
  });

  it('moves the focus to its first button on Alt+F10', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    const shown = await toolbar();
    fireEvent.keyDown(view.input, { key: 'F10', code: 'F10', altKey: true });
    expect(document.activeElement).toBe(within(shown).getByRole('button', { name: 'Link' }));
    expect(screen.getByRole('toolbar')).toBe(shown);
  });

  it('keeps the focus and the selection when pressed, and formats the selected words', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    const bold = within(await toolbar()).getByRole('button', { name: 'Bold' });
    expect(fireEvent.mouseDown(bold)).toBe(false);
    expect(document.activeElement).toBe(view.input);
    expect(selectedText(view.editor)).toBe('hello');

    await act(async () => {
      fireEvent.click(bold);
      await Promise.resolve();
    });
    await waitFor(() => expect(view.composer().getState().text).toBe('**hello** world'));
    expect(document.activeElement).toBe(view.input);
    expect(selectedText(view.editor)).toBe('hello');
    expect(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Bold' }).getAttribute('aria-pressed')).toBe('true');
  });

  it('formats the selection as it is when pressed, not as it was when the toolbar appeared', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 1);
    await toolbar();
    await select(view.editor, view.input, 0, 5);
    fireEvent.click(within(await toolbar()).getByRole('button', { name: 'Bold' }));
    await waitFor(() => expect(view.composer().getState().text).toBe('**hello** world'));
  });

  it('refuses a link that is not http, https or mailto, and keeps the text', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    const shown = await toolbar();
    fireEvent.click(within(shown).getByRole('button', { name: 'Link' }));
    const address = within(shown).getByRole('textbox', { name: 'Link' });
    fireEvent.change(address, { target: { value: 'javascript:alert(1)' } });
    fireEvent.click(within(shown).getByRole('button', { name: 'Apply' }));
    expect(within(shown).getByRole('alert').textContent).toBe('Use an http, https or mailto link.');
    expect(address.getAttribute('aria-invalid')).toBe('true');
    expect(view.composer().getState().text).toBe('hello world');

    fireEvent.change(address, { target: { value: 'https://example.com/a' } });
    expect(within(shown).queryByRole('alert')).toBeNull();
    await act(async () => {
      fireEvent.click(within(shown).getByRole('button', { name: 'Apply' }));
      await Promise.resolve();
    });
    await waitFor(() => expect(view.composer().getState().text).toBe('[hello](https://example.com/a) world'));
    expect(document.activeElement).toBe(view.input);
  });

  it.each([
    { name: 'Bold', apply: (shown: HTMLElement) => fireEvent.click(within(shown).getByRole('button', { name: 'Bold' })), formatted: '**hello** world' },
    { name: 'Italic', apply: (shown: HTMLElement) => fireEvent.click(within(shown).getByRole('button', { name: 'Italic' })), formatted: '*hello* world' },
    {
      name: 'a heading',
      apply: (shown: HTMLElement) => {
        fireEvent.click(within(shown).getByRole('button', { name: 'Block style' }));
        fireEvent.click(within(shown).getByRole('menuitem', { name: 'Heading 2' }));
      },
      formatted: '## hello world',
    },
    {
      name: 'a link',
      apply: (shown: HTMLElement) => {
        fireEvent.click(within(shown).getByRole('button', { name: 'Link' }));
        fireEvent.change(within(shown).getByRole('textbox', { name: 'Link' }), { target: { value: 'mailto:ana@example.com' } });
        fireEvent.click(within(shown).getByRole('button', { name: 'Apply' }));
      },
      formatted: '[hello](mailto:ana@example.com) world',
    },
  ])('undoes $name in one step', async ({ apply, formatted }) => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    apply(await toolbar());
    await waitFor(() => expect(view.composer().getState().text).toBe(formatted));
    await act(async () => {
      view.editor.dispatchCommand(UNDO_COMMAND, undefined);
      await Promise.resolve();
    });
    await waitFor(() => expect(view.composer().getState().text).toBe('hello world'));
  });

  it('undoes the last of two formats alone', async () => {
    const view = await renderComposer('hello world');
    await select(view.editor, view.input, 0, 5);
    await act(async () => {
      fireEvent.click(within(await toolbar()).getByRole('button', { name: 'Bold' }));
      await Promise.resolve();
    });
    await act(async () => {
      fireEvent.click(within(screen.getByRole('toolbar')).getByRole('button', { name: 'Italic' }));
      await Promise.resolve();
    });
    await waitFor(() => expect(view.composer().getState().text).toBe('***hello*** world'));
    await act(async () => {
      view.editor.dispatchCommand(UNDO_COMMAND, undefined);
      await Promise.resolve();
    });
    await waitFor(() => expect(view.composer().getState().text).toBe('**hello** world'));
    expect(view.editor.getEditorState().read(() => $isRangeSelection($getSelection()))).toBe(true);
  });
});
