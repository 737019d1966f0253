import { act, render } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { CoverablePage } from '../../platform/routing';
import { createAgentChatRuntime } from '../runtime/agentChatRuntime';
import { ChatRuntimeProvider, ComposerScope } from '../runtime/ChatRuntimeProvider';
import { createComposerRuntime, type ComposerRuntime } from '../runtime/composerRuntime';
import { ComposerDraftSync } from './ComposerDraftSync';
import {
  applyComposerPrefill,
  composerDraftSlot,
  composerDraftStorageKey,
  lockComposerDraft,
  NEW_CHAT_COMPOSER_INPUT_ID,
  readComposerDraft,
  storeComposerDraft,
  unlockComposerDraft,
} from './composerDrafts';

beforeEach(() => {
  sessionStorage.clear();
});
afterEach(() => {
  unlockComposerDraft('new');
  unlockComposerDraft('chat-1');
  vi.restoreAllMocks();
});

describe('the draft store', () => {
  it.each([
    { name: 'a chat', chatId: 'chat-1', marker: 'chat-composer-input', slot: 'chat-1' },
    { name: 'the new-chat composer', chatId: null, marker: NEW_CHAT_COMPOSER_INPUT_ID, slot: 'new' },
    { name: 'any other composer', chatId: null, marker: 'chat-composer-input', slot: null },
  ])('gives $name the slot $slot', ({ chatId, marker, slot }) => {
    expect(composerDraftSlot(chatId, marker)).toBe(slot);
  });

  it('keeps a text under an encoded key and removes it when emptied', () => {
    storeComposerDraft('a/b c', 'Compare March');
    expect(sessionStorage.getItem('quarlent:composer-draft:a%2Fb%20c')).toBe('Compare March');
    expect(composerDraftStorageKey('a/b c')).toBe('quarlent:composer-draft:a%2Fb%20c');
    storeComposerDraft('a/b c', '');
    expect(readComposerDraft('a/b c')).toBeNull();
  });

  it('takes no text into a locked slot until it is unlocked', () => {
    storeComposerDraft('new', 'Sent text');
    lockComposerDraft('new');
    expect(readComposerDraft('new')).toBeNull();
    storeComposerDraft('new', 'Sent text');
    expect(readComposerDraft('new')).toBeNull();
    expect(unlockComposerDraft('new')).toBe(true);
    expect(unlockComposerDraft('new')).toBe(false);
    storeComposerDraft('new', 'Next text');
    expect(readComposerDraft('new')).toBe('Next text');
  });

  it('applies a pre-fill once per pair, keeping the user’s edits of it', () => {
    expect(applyComposerPrefill('new', 'app|', ':command[App]{name=app} ')).toBe(true);
    storeComposerDraft('new', ':command[App]{name=app} a cash dashboard');
    expect(applyComposerPrefill('new', 'app|', ':command[App]{name=app} ')).toBe(false);
    expect(readComposerDraft('new')).toBe(':command[App]{name=app} a cash dashboard');
    expect(applyComposerPrefill('new', '|Close March', 'Close March')).toBe(true);
    expect(readComposerDraft('new')).toBe('Close March');
  });

  it('pre-fills again once the pre-filled draft was emptied', () => {
    applyComposerPrefill('new', 'app|', 'App ');
    storeComposerDraft('new', '');
    expect(applyComposerPrefill('new', 'app|', 'App ')).toBe(true);
    expect(readComposerDraft('new')).toBe('App ');
  });

  it('keeps nothing and throws nothing when storage fails', () => {
    vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    vi.spyOn(Storage.prototype, 'getItem').mockImplementation(() => {
      throw new DOMException('denied', 'SecurityError');
    });
    expect(() => storeComposerDraft('chat-1', 'Hello')).not.toThrow();
    expect(readComposerDraft('chat-1')).toBeNull();
    expect(applyComposerPrefill('new', 'app|', 'App ')).toBe(true);
  });
});

function threadRuntime() {
  return createAgentChatRuntime({
    messages: [],
    isRunning: false,
    isLoading: false,
    onNew: vi.fn(),
    onCancel: vi.fn(),
    attachmentAdapter: null,
    uploadsReady: true,
    language: 'en',
  });
}

/**
 * A composer that takes a text set from outside only later (as an editor reading it in), while
 * `edit` is what the editor itself writes.
 */
function slowComposer(): { composer: ComposerRuntime; edit: (text: string) => void } {
  const inner = createComposerRuntime({
    kind: 'thread',
    attachmentAdapter: () => null,
    isSendBlocked: () => false,
    canCancel: () => true,
    deliver: vi.fn(),
    cancel: vi.fn(),
    reportError: vi.fn(),
  });
  return { composer: { ...inner, setText: () => undefined }, edit: (text) => inner.setText(text) };
}

function renderSync(composer: ComposerRuntime, slot = 'chat-1', marker = 'chat-composer-input') {
  return render(
    <ChatRuntimeProvider runtime={threadRuntime()}>
      <ComposerScope composer={composer}>
        <ComposerDraftSync chatId={slot} inputTestId={marker} />
      </ComposerScope>
    </ChatRuntimeProvider>,
  );
}

/** The sync on a page covered or shown, beside an input with the marker the focus looks for. */
function CoveredSync({ composer, covered }: { composer: ComposerRuntime; covered: boolean }) {
  return (
    <CoverablePage covered={covered}>
      <div contentEditable data-testid="chat-composer-input" />
      <ChatRuntimeProvider runtime={threadRuntime()}>
        <ComposerScope composer={composer}>
          <ComposerDraftSync chatId="chat-1" inputTestId="chat-composer-input" />
        </ComposerScope>
      </ChatRuntimeProvider>
    </CoverablePage>
  );
}

const nextFrame = () => act(() => new Promise<void>((resolve) => requestAnimationFrame(() => resolve())));

describe('the draft kept in step with a composer', () => {
  it.each([
    { name: 'a composer that shows the draft at once', start: () => ({ composer: threadRuntime().composer, echo: () => undefined }) },
    {
      name: 'a composer that shows the draft later',
      start: () => {
        const { composer, edit } = slowComposer();
        return { composer, echo: () => edit('Compare March') };
      },
    },
  ])('focuses the composer for a draft restored on a covered page only once the page is shown: $name', async ({ start }) => {
    sessionStorage.setItem('quarlent:composer-draft:chat-1', 'Compare March');
    const { composer, echo } = start();
    const view = render(<CoveredSync composer={composer} covered />);
    act(echo);
    // Both tries of the focus, now and on the next frame, have passed.
    await nextFrame();
    expect(document.activeElement).toBe(document.body);

    view.rerender(<CoveredSync composer={composer} covered={false} />);
    expect(document.activeElement).toBe(view.getByTestId('chat-composer-input'));
    // The retry on the next frame ends within this test.
    await nextFrame();
    expect(document.activeElement).toBe(view.getByTestId('chat-composer-input'));
  });

  it('restores the stored draft without writing it back, then saves each change', () => {
    sessionStorage.setItem('quarlent:composer-draft:chat-1', 'Compare March');
    const setItem = vi.spyOn(Storage.prototype, 'setItem');
    const composer = threadRuntime().composer;
    renderSync(composer);
    expect(composer.getState().text).toBe('Compare March');
    expect(setItem).not.toHaveBeenCalled();
    act(() => composer.setText('Compare March and April'));
    expect(readComposerDraft('chat-1')).toBe('Compare March and April');
  });

  it('skips the echo of a restore and an empty text while the restore is awaited', () => {
    sessionStorage.setItem('quarlent:composer-draft:chat-1', 'Compare March');
    const { composer, edit } = slowComposer();
    renderSync(composer);
    act(() => edit('Compare Marc'));
    act(() => edit(''));
    expect(readComposerDraft('chat-1')).toBe('Compare March');
    act(() => edit('Compare March, then April'));
    expect(readComposerDraft('chat-1')).toBe('Compare March, then April');
  });

  it('saves the text when the composer goes away, except after the slot was locked', () => {
    const composer = threadRuntime().composer;
    const first = renderSync(composer, 'new', NEW_CHAT_COMPOSER_INPUT_ID);
    act(() => composer.setText('Close March'));
    first.unmount();
    expect(readComposerDraft('new')).toBe('Close March');

    const second = renderSync(composer, 'new', NEW_CHAT_COMPOSER_INPUT_ID);
    lockComposerDraft('new');
    act(() => composer.setText('Close March, sent'));
    second.unmount();
    expect(readComposerDraft('new')).toBeNull();
    expect(unlockComposerDraft('new')).toBe(false);
  });

  it('saves the previous slot’s text when the slot changes and restores the next one', () => {
    sessionStorage.setItem('quarlent:composer-draft:chat-2', 'Second chat');
    const composer = threadRuntime().composer;
    const view = renderSync(composer, 'chat-1');
    act(() => composer.setText('First chat'));
    view.rerender(
      <ChatRuntimeProvider runtime={threadRuntime()}>
        <ComposerScope composer={composer}>
          <ComposerDraftSync chatId="chat-2" inputTestId="chat-composer-input" />
        </ComposerScope>
      </ChatRuntimeProvider>,
    );
    expect(readComposerDraft('chat-1')).toBe('First chat');
    expect(composer.getState().text).toBe('Second chat');
  });
});
