import { act, renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import type { AnnotationSession } from '../annotations/annotationSession';
import { testDraft, testSession } from '../annotations/annotationTestDrafts';
import { createComposerRuntime, type ComposedMessage } from '../runtime/composerRuntime';
import { useComposerAnnotations } from './useComposerAnnotations';

function composerWith(session: AnnotationSession | null, text = '') {
  const delivered: ComposedMessage[] = [];
  const composer = createComposerRuntime({
    kind: 'thread',
    initialText: text,
    attachmentAdapter: () => null,
    isSendBlocked: () => false,
    canCancel: () => false,
    deliver: (message) => {
      delivered.push(message);
    },
    cancel: vi.fn(),
    reportError: vi.fn(),
  });
  const hook = renderHook((props: { session: AnnotationSession | null }) => useComposerAnnotations(composer, props.session), { initialProps: { session } });
  return { composer, delivered, ...hook };
}

describe('useComposerAnnotations', () => {
  it('registers its send as the session sender and removes it on unmount, unless another composer took over', () => {
    const session = testSession();
    const first = composerWith(session);
    const sender = session.getSnapshot().sender;
    expect(sender).toBeTypeOf('function');
    first.unmount();
    expect(session.getSnapshot().sender).toBeNull();

    const second = composerWith(session);
    const other = () => Promise.resolve();
    act(() => session.update({ sender: other }));
    second.unmount();
    expect(session.getSnapshot().sender).toBe(other);
  });

  it.each([
    { case: 'typed text', text: 'Explain both', drafts: [testDraft('a1', 'Why?'), testDraft('a2', 'And this?')], sent: 'Explain both' },
    { case: 'an empty composer', text: '  ', drafts: [testDraft('a2', 'And this?'), testDraft('a1', 'Why?')], sent: 'Why?\n\nAnd this?' },
    {
      case: "a failed send's text",
      text: '',
      drafts: [testDraft('a1', 'Why?', { retryContent: 'Look at these' }), testDraft('a2', 'And this?')],
      sent: 'Look at these',
    },
  ])('the sender sends $case with the drafts', async ({ text, drafts, sent }) => {
    const session = testSession({ drafts });
    const { composer, delivered } = composerWith(session);
    act(() => composer.setText(text));
    await act(() => session.getSnapshot().sender?.());
    expect(delivered.map((message) => message.text)).toEqual([sent]);
  });

  it('sends nothing while the agent works or while the current draft is not ready with a comment', async () => {
    const session = testSession({ drafts: [testDraft('a1', 'Why?')], busy: true });
    const { composer, delivered } = composerWith(session);
    act(() => composer.setText('Go'));
    await act(() => session.getSnapshot().sender?.());
    expect(composer.getState().canSend).toBe(false);
    act(() => session.update({ busy: false, draft: testDraft('a2', 'Pending', { captureState: 'pending' }) }));
    expect(composer.getState().canSend).toBe(false);
    act(() => session.update({ draft: testDraft('a2', 'Ready') }));
    expect(composer.getState().canSend).toBe(true);
    expect(delivered).toEqual([]);
    // Without drafts the session holds nothing back.
    act(() => session.update({ drafts: [], draft: null, busy: true }));
    expect(composer.getState().canSend).toBe(true);
  });

  it('puts the kept prompt back once the drafts are restored, and keeps its text as the prompt while drafts exist', () => {
    const session = testSession({ isRestoring: true });
    const { composer } = composerWith(session, 'unrelated');
    expect(composer.getState().text).toBe('unrelated');
    act(() => session.update({ isRestoring: false, prompt: 'Compare with March', drafts: [testDraft('a1', 'Why?')] }));
    expect(composer.getState().text).toBe('Compare with March');

    act(() => composer.setText('Compare with April'));
    expect(session.getSnapshot().prompt).toBe('Compare with April');
    act(() => session.update({ submitting: true }));
    act(() => composer.setText(''));
    expect(session.getSnapshot().prompt).toBe('Compare with April');
    act(() => session.update({ submitting: false, drafts: [] }));
    act(() => composer.setText('Something else'));
    expect(session.getSnapshot().prompt).toBe('Compare with April');
  });

  it("shows another session's prompt when the session is replaced, even an empty one", () => {
    const first = testSession({ prompt: 'First chat', drafts: [testDraft('a1', 'Why?')] });
    const { composer, rerender } = composerWith(first);
    expect(composer.getState().text).toBe('First chat');
    rerender({ session: testSession() });
    expect(composer.getState().text).toBe('');
  });
});
