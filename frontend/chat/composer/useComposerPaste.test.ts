import { act, renderHook } from '@testing-library/react';
import type { ClipboardEvent } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { DEFAULT_UPLOAD_LIMITS } from '../../platform/files';
import { attachmentOfFile, type ComposerAttachmentAdapter } from '../runtime/composerAttachments';
import { createComposerRuntime } from '../runtime/composerRuntime';
import { pastedTextAsFile, useComposerPaste } from './useComposerPaste';

const NOW = new Date(2026, 2, 4, 9, 5, 7);
const limitsOf = (maxFilesPerTurn: number) => ({ ...DEFAULT_UPLOAD_LIMITS, maxFilesPerTurn });

describe('a pasted text as a file', () => {
  it.each([
    { name: '9,999 characters into an empty composer', pasted: 9_999, current: 0, file: false },
    { name: '10,000 characters', pasted: 10_000, current: 0, file: true },
    { name: '5,000 characters into 15,000', pasted: 5_000, current: 15_000, file: false },
    { name: '5,000 characters into 15,001', pasted: 5_000, current: 15_001, file: true },
    { name: 'an empty text', pasted: 0, current: 20_000, file: false },
  ])('$name: a file $file', ({ pasted, current, file }) => {
    const made = pastedTextAsFile('p'.repeat(pasted), current, NOW);
    expect(made !== null).toBe(file);
  });

  it('is named by the local date and time, seconds unpadded', () => {
    const made = pastedTextAsFile('p'.repeat(10_000), 0, NOW);
    expect(made?.name).toBe('pasted-text-20260304-0905-7.txt');
    expect(made?.type).toBe('text/plain;charset=utf-8');
  });
});

function composerWith(add: ComposerAttachmentAdapter['add']) {
  return createComposerRuntime({
    kind: 'thread',
    attachmentAdapter: () => ({ accept: '*', add, send: vi.fn(), remove: vi.fn() }),
    isSendBlocked: () => false,
    canCancel: () => true,
    deliver: vi.fn(),
    cancel: vi.fn(),
    reportError: vi.fn(),
  });
}

function textPaste(text: string) {
  const event = {
    clipboardData: { items: [], files: [], getData: (type: string) => (type === 'text/plain' ? text : '') },
    preventDefault: vi.fn(),
    stopPropagation: vi.fn(),
  };
  return { event, reactEvent: event as unknown as ClipboardEvent };
}

describe('a long paste on the composer box', () => {
  it('shows the files limit and lets the text through to the editor when the composer is full', async () => {
    let next = 0;
    const composer = composerWith(({ file }) => attachmentOfFile(file, `f-${String((next += 1))}`));
    await composer.addAttachment(new File(['a'], 'a.csv'));
    await composer.addAttachment(new File(['b'], 'b.csv'));
    const { result } = renderHook(() => useComposerPaste({ enabled: true, composer, limits: limitsOf(2), scope: null }));
    const { event, reactEvent } = textPaste('q'.repeat(10_000));
    act(() => result.current.onPaste(reactEvent));
    expect(result.current.error).toBe('You can attach up to 2 files per message.');
    expect(event.preventDefault).not.toHaveBeenCalled();
    expect(composer.getState().attachments).toHaveLength(2);
  });

  it('puts the text into the composer after its text, with the failure, when the file cannot be added', async () => {
    const composer = composerWith(() => Promise.reject(new Error('Files of this kind cannot be attached.')));
    composer.setText('Look at this:');
    const { result } = renderHook(() => useComposerPaste({ enabled: true, composer, limits: limitsOf(50), scope: null }));
    const pasted = 'r'.repeat(10_000);
    const { event, reactEvent } = textPaste(pasted);
    await act(async () => {
      result.current.onPaste(reactEvent);
      await Promise.resolve();
    });
    expect(event.preventDefault).toHaveBeenCalled();
    expect(composer.getState().text).toBe(`Look at this:\n${pasted}`);
    expect(result.current.error).toBe('Files of this kind cannot be attached.');
  });

  it('clears an earlier error once a paste is attached', async () => {
    const composer = composerWith(({ file }) => attachmentOfFile(file, 'only'));
    await composer.addAttachment(new File(['a'], 'a.csv'));
    const { result, rerender } = renderHook(({ max }) => useComposerPaste({ enabled: true, composer, limits: limitsOf(max), scope: null }), { initialProps: { max: 1 } });
    act(() => result.current.onPaste(textPaste('s'.repeat(10_000)).reactEvent));
    expect(result.current.error).not.toBeNull();
    rerender({ max: 5 });
    await act(async () => {
      result.current.onPaste(textPaste('s'.repeat(10_000)).reactEvent);
      await Promise.resolve();
    });
    expect(result.current.error).toBeNull();
  });

  it('attaches pasted files only up to the per-message limit and names the limit', async () => {
    let next = 0;
    const composer = composerWith(({ file }) => attachmentOfFile(file, `f-${String((next += 1))}`));
    await composer.addAttachment(new File(['a'], 'a.csv'));
    const { result } = renderHook(() => useComposerPaste({ enabled: true, composer, limits: limitsOf(2), scope: null }));
    const pasted = [new File(['b'], 'b.csv'), new File(['c'], 'c.csv')];
    const event = {
      clipboardData: { items: pasted.map((file) => ({ kind: 'file', getAsFile: () => file })), files: pasted, getData: () => '' },
      preventDefault: vi.fn(),
      stopPropagation: vi.fn(),
    };
    await act(async () => {
      result.current.onPaste(event as unknown as ClipboardEvent);
      await Promise.resolve();
    });
    expect(composer.getState().attachments.map((attachment) => attachment.name)).toEqual(['a.csv', 'b.csv']);
    expect(result.current.error).toBe('You can attach up to 2 files per message.');
  });
});

describe('the paste error', () => {
  async function failedPaste() {
    const composer = composerWith(() => Promise.reject(new Error('Files of this kind cannot be attached.')));
    const view = renderHook(() => useComposerPaste({ enabled: true, composer, limits: limitsOf(50), scope: null }));
    await act(async () => {
      view.result.current.onPaste(textPaste('r'.repeat(10_000)).reactEvent);
      await Promise.resolve();
    });
    expect(view.result.current.error).toBe('Files of this kind cannot be attached.');
    return { composer, result: view.result };
  }

  it.each([
    { name: 'an edit of the text', act: ({ composer }: Awaited<ReturnType<typeof failedPaste>>) => composer.setText('Only the summary') },
    { name: 'a short paste that goes to the editor', act: ({ result }: Awaited<ReturnType<typeof failedPaste>>) => result.current.onPaste(textPaste('ok').reactEvent) },
  ])('clears on $name', async ({ act: clearIt }) => {
    const pasted = await failedPaste();
    act(() => clearIt(pasted));
    expect(pasted.result.current.error).toBeNull();
  });

  it('stays while the paste it names enters the editor, and clears on the edit after', async () => {
    let next = 0;
    const composer = composerWith(({ file }) => attachmentOfFile(file, `f-${String((next += 1))}`));
    await composer.addAttachment(new File(['a'], 'a.csv'));
    await composer.addAttachment(new File(['b'], 'b.csv'));
    composer.setText('Note: ');
    const { result } = renderHook(() => useComposerPaste({ enabled: true, composer, limits: limitsOf(2), scope: null }));
    const pasted = 't'.repeat(10_000);
    act(() => result.current.onPaste(textPaste(pasted).reactEvent));
    act(() => composer.setText(`Note: ${pasted}`));
    expect(result.current.error).toBe('You can attach up to 2 files per message.');
    act(() => composer.setText(`Note: ${pasted}!`));
    expect(result.current.error).toBeNull();
  });
});
