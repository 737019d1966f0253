import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fixedTexts, type Texts } from '../../platform/i18n';
import { deferred, type Deferred } from '../../testing/deferred';
import {
  blockedContextCategory,
  broadcastContextEvent,
  contextBudgetLabel,
  contextBudgetStatusText,
  contextBudgetVisible,
  fetchContextBudgetPreview,
  readContextBudgetPreview,
  type ContextBudgetPreview,
  type ContextBudgetRequest,
} from './contextBudget';
import { useContextBudget, type ContextBudgetIndicatorProps } from './ContextBudgetIndicator';

const t = fixedTexts('chat', 'en') as unknown as Texts<'chat'>['t'];
const number = (value: number) => value.toLocaleString('en-US');

const MEASURED = readContextBudgetPreview({
  estimator: 'provider',
  state: 'normal',
  projectedPercentage: 42,
  projectedTokens: 84_000,
  windowTokens: 200_000,
  availableTokens: 116_000,
  breakdown: { lastPrompt: 84_000, freeSpace: 116_000, unknownThing: 5 },
});
const PENDING = readContextBudgetPreview({ estimator: 'pending', state: 'normal' });

describe('the context budget texts', () => {
  it('reads a preview leniently, keeping known categories only', () => {
    expect(MEASURED.breakdown).toEqual({ lastPrompt: 84_000, freeSpace: 116_000 });
    expect(readContextBudgetPreview(null)).toMatchObject({ estimator: 'pending', state: 'normal', projectedPercentage: 0 });
    expect(readContextBudgetPreview({ blockedCategory: 'tools' }).blockedCategory).toBe('tools');
    expect(readContextBudgetPreview({ blockedCategory: 'everything' }).blockedCategory).toBeUndefined();
  });

  it.each([
    ['instructions', 'instructionsPolicies'],
    ['attachments', 'attachmentsKnowledge'],
    ['conversation', 'conversation'],
    [undefined, 'conversation'],
  ])('maps a blocked event of category %s to %s', (category, expected) => {
    expect(blockedContextCategory(category)).toBe(expected);
  });

  it.each([
    ['nothing measured and quiet', 'loading', null, false],
    ['a pending estimate in the normal state', 'normal', PENDING, false],
    ['a pending estimate in a warning', 'warning', PENDING, true],
    ['a provider measurement', 'normal', MEASURED, true],
    ['a failure before any preview', 'error', null, true],
  ] as const)('shows the ring for %s: %s', (_, state, preview, shown) => {
    expect(contextBudgetVisible(state, preview)).toBe(shown);
  });

  it.each<[string, string, ContextBudgetPreview | null, string]>([
    ['normal, measured', 'normal', MEASURED, '42% context used, 116,000 tokens available'],
    ['compacting, measured', 'compacting', MEASURED, 'Compacting context. 42% context used, 116,000 tokens available'],
    ['warning, measured', 'warning', MEASURED, 'Context warning. 42% context used, 116,000 tokens available'],
    ['compacting, pending', 'compacting', PENDING, 'Compacting context. Context usage pending'],
    ['completed, none', 'completed', null, 'Context compacted. Recalculating context usage'],
    ['error, none', 'error', null, 'Context compaction failed. Context usage unavailable'],
    ['blocked, pending', 'blocked', PENDING, 'Context blocked. Context usage unavailable'],
    ['loading, none', 'loading', null, 'Per-call context usage not available yet'],
  ])('names the ring for %s', (_, state, preview, label) => {
    expect(contextBudgetLabel(t, state, preview, number)).toBe(label);
  });

  it.each([
    ['normal', null, null],
    ['blocked', 'attachmentsKnowledge', 'Attachments must be reduced before sending.'],
    ['error', 'instructionsPolicies', 'System prompt must be reduced before sending.'],
    ['blocked', null, 'Required context still does not fit after recalculation.'],
    ['error', null, 'Context could not be prepared. Your draft is preserved; inspect the breakdown and retry.'],
    ['warning', null, 'The last call used substantial context. The next request is checked separately.'],
    ['compacting', null, 'Compacting context. Your draft is preserved.'],
    ['completed', null, 'Context compacted. Waiting for the next model measurement.'],
    ['overloaded', null, 'Context could not be prepared. Your draft is preserved; inspect the breakdown and retry.'],
  ] as const)('reads the status of %s with category %s', (state, category, text) => {
    expect(contextBudgetStatusText(t, state, category)).toBe(text);
  });
});

describe('the context ring of a chat', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => vi.useRealTimers());

  function renderBudget(props: Partial<ContextBudgetIndicatorProps> = {}, answers: (ContextBudgetPreview | Error)[] = [MEASURED]) {
    const requests: ContextBudgetRequest[] = [];
    const load = vi.fn((body: ContextBudgetRequest) => {
      requests.push(body);
      const answer = answers.length > 1 ? answers.shift()! : answers[0]!;
      return answer instanceof Error ? Promise.reject(answer) : Promise.resolve(answer);
    });
    const putBack = vi.fn();
    const initial: ContextBudgetIndicatorProps = { modelId: 'deep', chatId: 'chat-1', draft: '', ...props };
    const hook = renderHook((current: ContextBudgetIndicatorProps) => useContextBudget(current, putBack, load), { initialProps: initial });
    return { ...hook, requests, load, putBack, rerender: (next: Partial<ContextBudgetIndicatorProps>) => hook.rerender({ ...initial, ...next }) };
  }
  const advance = (ms: number) => act(async () => vi.advanceTimersByTimeAsync(ms));
  const progress = (event: Record<string, unknown>, chatId = 'chat-1') => act(() => broadcastContextEvent(chatId, event as { type: string }));

  it('measures 250 ms after it opens, never sending the composer text', async () => {
    const view = renderBudget({ draft: 'secret draft', projectId: 'p-1' });
    await advance(249);
    expect(view.load).not.toHaveBeenCalled();
    await advance(1);
    expect(view.requests).toEqual([{ modelId: 'deep', draft: '', attachments: [], chatId: 'chat-1', projectId: 'p-1' }]);
    expect(view.result.current).toMatchObject({ state: 'normal', preview: MEASURED });
  });

  it('measures nothing without a chat', async () => {
    const view = renderBudget({ chatId: undefined });
    await advance(1000);
    expect(view.load).not.toHaveBeenCalled();
    expect(view.result.current.state).toBe('loading');
  });

  it('shows "completed" 1.5 s after a compaction completed, measures again, and clears it 2.4 s later', async () => {
    const view = renderBudget();
    await advance(250);
    progress({ type: 'context-compaction-completed' });
    expect(view.result.current.state).toBe('compacting');
    await advance(1499);
    expect(view.result.current.state).toBe('compacting');
    await advance(1);
    expect(view.result.current.state).toBe('completed');
    await advance(250);
    expect(view.load).toHaveBeenCalledTimes(2);
    await advance(2399 - 250);
    expect(view.result.current.state).toBe('completed');
    await advance(1);
    expect(view.result.current.state).toBe('normal');
  });

  it('puts the last text back into an empty composer when the context is blocked, naming the category', async () => {
    const view = renderBudget({ draft: 'Reconcile March' });
    await advance(250);
    view.rerender({ draft: '' });
    progress({ type: 'context-budget-blocked', category: 'attachments' });
    expect(view.putBack).toHaveBeenCalledWith('Reconcile March');
    expect(view.result.current).toMatchObject({ state: 'blocked', blockedCategory: 'attachmentsKnowledge' });

    // The block lasts while the composer holds that text, through a new measurement.
    view.rerender({ draft: 'Reconcile March' });
    view.rerender({ draft: 'Reconcile March', turnRunning: true });
    view.rerender({ draft: 'Reconcile March', turnRunning: false });
    await advance(250);
    expect(view.result.current.state).toBe('blocked');

    // Another text drops the category at once and the block at the next measurement.
    view.rerender({ draft: 'Reconcile April' });
    expect(view.result.current.blockedCategory).toBeNull();
    progress({ type: 'context-usage' });
    await advance(250);
    expect(view.result.current.state).toBe('normal');
  });

  it('leaves a composer that holds text alone when a compaction fails', async () => {
    const view = renderBudget({ draft: 'first' });
    await advance(250);
    view.rerender({ draft: 'second thoughts' });
    progress({ type: 'context-compaction-failed' });
    expect(view.putBack).not.toHaveBeenCalled();
    expect(view.result.current.state).toBe('error');
  });

  it.each([
    ['a measurement', MEASURED],
    ['a failure', new Error('context budget preview failed: 500')],
  ])('drops a measurement that a new one replaced: its late answer, %s, changes nothing', async (_name, late) => {
    const measurements: { signal: AbortSignal | undefined; answer: Deferred<ContextBudgetPreview> }[] = [];
    const load = vi.fn((_body: ContextBudgetRequest, signal?: AbortSignal) => {
      const answer = deferred<ContextBudgetPreview>();
      measurements.push({ signal, answer });
      return answer.promise;
    });
    /** Answers a held measurement (a failure for an error) and waits until it has settled. */
    const settle = async ({ answer }: { answer: Deferred<ContextBudgetPreview> }, reply: ContextBudgetPreview | Error) => {
      if (reply instanceof Error) answer.reject(reply);
      else answer.resolve(reply);
      await answer.promise.catch(() => undefined);
    };
    const props: ContextBudgetIndicatorProps = { modelId: 'deep', chatId: 'chat-1', draft: '' };
    const view = renderHook(() => useContextBudget(props, vi.fn(), load));
    await advance(250);
    progress({ type: 'context-usage' });
    await advance(250);
    expect(load).toHaveBeenCalledTimes(2);
    const [first, second] = measurements;
    expect(first?.signal?.aborted).toBe(true);
    await act(() => settle(second!, PENDING));
    await act(() => settle(first!, late));
    expect(view.result.current).toMatchObject({ preview: PENDING });
    expect(view.result.current.state).not.toBe('error');
  });

  it('turns a failed measurement into "error" and ignores another chat\'s events', async () => {
    const view = renderBudget({}, [new Error('context budget preview failed: 500')]);
    await advance(250);
    expect(view.result.current.state).toBe('error');
    progress({ type: 'context-compaction-started' }, 'chat-2');
    expect(view.result.current.state).toBe('error');
  });
});

describe('fetchContextBudgetPreview', () => {
  const asked: ContextBudgetRequest = { modelId: 'model-a', draft: 'Hello', attachments: [] };
  afterEach(() => {
    vi.unstubAllGlobals();
  });

  it('posts the request as JSON and reads the preview', async () => {
    const send = vi.fn<(url: string, init: RequestInit) => Promise<Response>>(() => Promise.resolve(Response.json({ estimator: 'exact', projectedTokens: 12 })));
    vi.stubGlobal('fetch', send);
    await expect(fetchContextBudgetPreview(asked)).resolves.toMatchObject({ estimator: 'exact', projectedTokens: 12 });
    const [url, init] = send.mock.calls[0] ?? [];
    expect(url).toMatch(/agent-context\/budget-preview$/);
    expect(init?.method).toBe('POST');
    expect(JSON.parse(init?.body as string)).toEqual(asked);
    expect(new Headers(init?.headers).get('Content-Type')).toBe('application/json');
  });

  it.each([
    { failure: 'an error answer', answer: () => Promise.resolve(new Response(null, { status: 503 })), message: 'context budget preview failed: 503' },
    { failure: 'no answer', answer: () => Promise.reject(new TypeError('Failed to fetch')), message: 'context budget preview failed: no answer' },
  ])('names the failure of $failure', async ({ answer, message }) => {
    vi.stubGlobal('fetch', vi.fn(answer));
    await expect(fetchContextBudgetPreview(asked)).rejects.toThrow(message);
  });
});
