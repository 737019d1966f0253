import { act, renderHook, waitFor } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { buildDecisionAnswer, decisionReceiptContent, type DecisionAnswerEntry, type DecisionSubmission } from './decisionAnswer';
import { decisionDockStorageKey, type DockStorage } from './decisionDockStorage';
import type { DecisionRequest } from '../decisionRequests/decisionRequest';
import { QUEUED_IDLE_GRACE_MS, useDecisionDockController, type DecisionSubmit } from './useDecisionDockController';

const KEY = '1b4e28ba-2fa1-41d2-883f-0016d3cca427';
const REQUEST: DecisionRequest = {
  version: 1,
  decisionRequestId: 'd1',
  questions: [
    { id: 'one', prompt: 'One?', options: [{ id: 'a', label: 'A' }, { id: 'b', label: 'B' }], allowCancel: true },
    { id: 'two', prompt: 'Two?', options: [{ id: 'x', label: 'X' }], allowFreeText: true },
  ],
};
const ONE: DecisionAnswerEntry = { questionId: 'one', kind: 'selected', optionIds: ['a'] };
const TWO: DecisionAnswerEntry = { questionId: 'two', kind: 'free_text', text: 'mine' };
const ANSWERS = { one: ONE, two: TWO };
const CONTENT = decisionReceiptContent(buildDecisionAnswer(REQUEST, [ONE, TWO]));

/** Lets pending promise callbacks and the effects they cause run. */
const settle = () => act(() => Promise.resolve());

function memoryStorage(entries: Record<string, string> = {}): DockStorage & { entries: Map<string, string> } {
  const map = new Map(Object.entries(entries));
  return {
    entries: map,
    get length() {
      return map.size;
    },
    key: (index) => [...map.keys()][index] ?? null,
    getItem: (key) => map.get(key) ?? null,
    setItem: (key, value) => void map.set(key, value),
    removeItem: (key) => void map.delete(key),
  };
}

function stored(overrides: Record<string, unknown> = {}, state: Record<string, unknown> = {}): string {
  return JSON.stringify({
    version: 2,
    decisionRequestId: 'd1',
    submissionKey: KEY,
    submission: { receipt: {}, content: CONTENT, submissionKey: KEY },
    accepted: false,
    state: { activeIndex: 1, answers: ANSWERS, drafts: {}, direction: 'forward', completed: true, cancelled: false, ...state },
    ...overrides,
  });
}

function renderController(raw: string | null, submit: DecisionSubmit | undefined = vi.fn(() => Promise.resolve<'accepted'>('accepted'))) {
  const storage = memoryStorage(raw === null ? {} : { [decisionDockStorageKey('c1', 'd1')]: raw });
  const view = renderHook(({ idle }) => useDecisionDockController(REQUEST, 'c1', submit, { storage, chatIdle: idle }), { initialProps: { idle: true } });
  return { ...view, storage, submit };
}

describe('restoring the stored dock', () => {
  it.each([
    { name: 'an unknown version', raw: stored({ version: 1 }) },
    { name: 'another request', raw: stored({ decisionRequestId: 'd2' }) },
    { name: 'a key that is not a UUID', raw: stored({ submissionKey: 'key-1' }) },
    { name: 'a UUID of version 0', raw: stored({ submissionKey: '1b4e28ba-2fa1-01d2-883f-0016d3cca427' }) },
    { name: 'an index past the questions', raw: stored({}, { activeIndex: 2 }) },
    { name: 'free text where none is allowed', raw: stored({ submission: null }, { completed: false, answers: { one: { questionId: 'one', kind: 'free_text', text: 'x' } } }) },
    { name: 'a draft with an unknown option', raw: stored({ submission: null }, { completed: false, drafts: { one: { optionIds: ['zz'], text: '' } } }) },
    { name: 'a completed state missing an answer', raw: stored({}, { answers: { one: ONE } }) },
    { name: 'accepted while still open', raw: stored({ accepted: true, submission: null }, { completed: false }) },
    { name: 'a submission with another key', raw: stored({ submission: { content: CONTENT, submissionKey: '2b4e28ba-2fa1-41d2-883f-0016d3cca427' } }) },
    { name: 'a submission whose text was re-spaced', raw: stored({ submission: { content: CONTENT.replace('"answers":', '"answers": '), submissionKey: KEY } }) },
    { name: 'a completed state without a submission', raw: stored({ submission: null }) },
    { name: 'broken JSON', raw: '{' },
  ])('$name starts fresh with a new key', async ({ raw }) => {
    const { result, submit } = renderController(raw);
    expect(result.current.submissionKey).not.toBe(KEY);
    expect(result.current.state.activeIndex).toBe(0);
    expect(result.current.submissionStatus).toBe('idle');
    await settle();
    expect(submit).not.toHaveBeenCalled();
  });

  it('shows an unsent answer without sending it, and Retry sends the same content and key', async () => {
    const { result, submit } = renderController(stored());
    expect(result.current.submissionStatus).toBe('unsent');
    await settle();
    expect(submit).not.toHaveBeenCalled();
    act(() => result.current.retrySubmission());
    await settle();
    expect(submit).toHaveBeenCalledTimes(1);
    expect(vi.mocked(submit).mock.calls[0]?.[0]).toMatchObject({ content: CONTENT, submissionKey: KEY });
    expect(result.current.submissionStatus).toBe('accepted');
  });

  it('keeps an accepted answer accepted', () => {
    expect(renderController(stored({ accepted: true })).result.current.submissionStatus).toBe('accepted');
  });
});

describe('sending', () => {
  function answerAll(dispatch: ReturnType<typeof renderController>['result']['current']['dispatch']) {
    act(() => dispatch({ type: 'select_option', optionId: 'a' }));
    act(() => dispatch({ type: 'set_text', text: 'mine' }));
    act(() => dispatch({ type: 'next' }));
  }

  it('sends once by itself, stores the accepted state, and a failure keeps content and key for Retry', async () => {
    const submit = vi.fn<DecisionSubmit>().mockRejectedValueOnce(new Error('El agente aún no está listo')).mockResolvedValue('accepted');
    const { result, storage } = renderController(null, submit);
    answerAll(result.current.dispatch);
    await waitFor(() => expect(result.current.submissionStatus).toBe('error'));
    expect(result.current.submissionError).toBe('El agente aún no está listo');
    const first = submit.mock.calls[0]?.[0] as DecisionSubmission;
    expect(first.content).toBe(CONTENT);
    act(() => result.current.retrySubmission());
    await settle();
    expect(submit).toHaveBeenCalledTimes(2);
    expect(submit.mock.calls[1]?.[0]).toEqual(first);
    expect(result.current.submissionStatus).toBe('accepted');
    expect(JSON.parse(storage.entries.get(decisionDockStorageKey('c1', 'd1')) ?? '{}')).toMatchObject({ accepted: true, submissionKey: first.submissionKey });
  });

  it('reopens the last question instead of sending an answer over the turn limit', async () => {
    const long: DecisionRequest = {
      version: 1,
      decisionRequestId: 'long',
      questions: ['q1', 'q2', 'q3'].map((id) => ({ id, prompt: `${id}?`, options: [{ id: 'a', label: 'A' }], allowFreeText: true })),
    };
    const submit = vi.fn<DecisionSubmit>();
    const { result } = renderHook(() => useDecisionDockController(long, 'c1', submit, { storage: null }));
    for (let index = 0; index < 3; index += 1) {
      act(() => result.current.dispatch({ type: 'set_text', text: 'x'.repeat(7000) }));
      act(() => result.current.dispatch({ type: 'next' }));
    }
    await settle();
    expect(result.current.state).toMatchObject({ completed: false, turnTooLong: true, activeIndex: 2 });
    expect(submit).not.toHaveBeenCalled();
  });

  it('settles a queued answer, and once the chat is idle again offers Retry with the same key', async () => {
    const submit = vi.fn<DecisionSubmit>().mockResolvedValueOnce('queued').mockResolvedValue('accepted');
    const { result, rerender } = renderController(null, submit);
    answerAll(result.current.dispatch);
    await waitFor(() => expect(result.current.submissionStatus).toBe('queued'));
    vi.useFakeTimers();
    try {
      rerender({ idle: false });
      expect(result.current.submissionStatus).toBe('queued');
      // The gap between the run that ended and the queued turn starting is not a failure.
      rerender({ idle: true });
      act(() => {
        vi.advanceTimersByTime(QUEUED_IDLE_GRACE_MS - 1);
      });
      rerender({ idle: false });
      act(() => {
        vi.advanceTimersByTime(QUEUED_IDLE_GRACE_MS);
      });
      expect(result.current.submissionStatus).toBe('queued');
      rerender({ idle: true });
      act(() => {
        vi.advanceTimersByTime(QUEUED_IDLE_GRACE_MS);
      });
      expect(result.current.submissionStatus).toBe('unsent');
    } finally {
      vi.useRealTimers();
    }
    act(() => result.current.retrySubmission());
    await settle();
    expect(submit.mock.calls[1]?.[0]).toEqual(submit.mock.calls[0]?.[0]);
    expect(result.current.submissionStatus).toBe('accepted');
  });

  it('cancels with a receipt naming the question on screen', async () => {
    const { result, submit } = renderController(null);
    act(() => result.current.dispatch({ type: 'cancel' }));
    await waitFor(() => expect(result.current.submissionStatus).toBe('accepted'));
    expect(vi.mocked(submit).mock.calls[0]?.[0].receipt).toEqual({ version: 1, decisionRequestId: 'd1', status: 'cancelled', cancelledAtQuestionId: 'one', answers: [] });
  });

  it('fails clearly without a send function', async () => {
    const { result } = renderHook(() => useDecisionDockController(REQUEST, 'c1', undefined, { storage: null }));
    act(() => result.current.dispatch({ type: 'cancel' }));
    await waitFor(() => expect(result.current.submissionError).toBe('Decision submission is unavailable'));
  });
});
