import { act, renderHook } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { clearResourceCache, clearResourceCacheOnOrganizationChange } from '../../platform/cache';
import { MODEL_SETTINGS_CHANGED_EVENT, ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from '../../platform/events';
import { effortForProvider, effortIndexAtPointer, effortIndexForKey, effortLevelsForProvider, resolveEffort } from './effort';
import { INVALID_CATALOG_TEXT, modelCatalogRetryDelay, readAgentModelCatalog, useAgentModels, type AgentModelCatalog } from './useAgentModels';

const CATALOG: AgentModelCatalog = { defaultModelId: 'm-1', models: [{ id: 'm-1', label: 'One', provider: 'anthropic' }] };

describe('the model catalog', () => {
  it.each([
    { name: 'a default among the models', value: { defaultModelId: 'm-1', models: [{ id: 'm-1', provider: 'openai', label: 'One' }] }, valid: true },
    { name: 'a default missing from the models', value: { defaultModelId: 'm-9', models: [{ id: 'm-1', provider: 'openai' }] }, valid: false },
    { name: 'no list of models', value: { defaultModelId: 'm-1', models: 'm-1' }, valid: false },
    { name: 'no default', value: { models: [{ id: 'm-1', provider: 'openai' }] }, valid: false },
  ])('is valid only with $name', ({ value, valid }) => {
    const read = () => readAgentModelCatalog(value);
    if (valid) expect(read().models[0]).toMatchObject({ id: 'm-1', label: 'One' });
    else expect(read).toThrow(INVALID_CATALOG_TEXT);
  });

  it('waits 1, 2, 4, 8, 16, then 30 s between retries', () => {
    expect([0, 1, 2, 3, 4, 5, 6, 9].map(modelCatalogRetryDelay)).toEqual([1000, 2000, 4000, 8000, 16000, 30000, 30000, 30000]);
  });
});

describe('useAgentModels', () => {
  let stopClearing: () => void;
  beforeEach(() => {
    vi.useFakeTimers();
    clearResourceCache();
    stopClearing = clearResourceCacheOnOrganizationChange();
  });
  afterEach(() => {
    stopClearing();
    vi.unstubAllGlobals();
    vi.useRealTimers();
  });

  const answer = (catalog: unknown) => new Response(JSON.stringify(catalog), { status: 200, headers: { 'Content-Type': 'application/json' } });

  it('shows the error, retries after a growing wait, and loads again on a reload event', async () => {
    const load = vi.fn<(url: string, init: RequestInit) => Promise<Response>>();
    load
      .mockResolvedValueOnce(new Response('', { status: 503 }))
      .mockRejectedValueOnce(new TypeError('offline'))
      .mockImplementation(() => Promise.resolve(answer(CATALOG)));
    vi.stubGlobal('fetch', load);
    const { result } = renderHook(() => useAgentModels());
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(result.current).toBe('error');
    await act(async () => vi.advanceTimersByTimeAsync(999));
    expect(load).toHaveBeenCalledTimes(1);
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(load).toHaveBeenCalledTimes(2);
    expect(result.current).toBe('error');
    await act(async () => vi.advanceTimersByTimeAsync(1999));
    expect(load).toHaveBeenCalledTimes(2);
    await act(async () => vi.advanceTimersByTimeAsync(1));
    expect(result.current).toEqual(CATALOG);

    for (const name of [MODEL_SETTINGS_CHANGED_EVENT, 'online', 'focus'] as const) {
      const before = load.mock.calls.length;
      act(() => {
        if (name === MODEL_SETTINGS_CHANGED_EVENT) dispatchWindowEvent(name);
        else window.dispatchEvent(new Event(name));
      });
      await act(async () => vi.advanceTimersByTimeAsync(0));
      expect(load).toHaveBeenCalledTimes(before + 1);
    }
    expect(result.current).toEqual(CATALOG);
  });

  it('shows nothing of the old organization, and a late answer of its catalog never lands', async () => {
    const other: AgentModelCatalog = { defaultModelId: 'm-2', models: [{ id: 'm-2', label: 'Two', provider: 'openai' }] };
    const answers: ((response: Response) => void)[] = [];
    vi.stubGlobal('fetch', () => new Promise<Response>((resolve) => answers.push(resolve)));
    const { result } = renderHook(() => useAgentModels());
    await act(async () => vi.advanceTimersByTimeAsync(0));
    answers[0]?.(answer(CATALOG));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(result.current).toEqual(CATALOG);

    act(() => {
      window.dispatchEvent(new Event('focus'));
    });
    await act(async () => vi.advanceTimersByTimeAsync(0));
    act(() => dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(result.current).toBeNull();
    expect(answers).toHaveLength(3);
    answers[2]?.(answer(other));
    answers[1]?.(answer(CATALOG));
    await act(async () => vi.advanceTimersByTimeAsync(0));
    expect(result.current).toEqual(other);
  });
});

describe('effort levels', () => {
  it('offers five levels to the full providers and three to the others', () => {
    expect(effortLevelsForProvider('anthropic')).toHaveLength(5);
    expect(effortLevelsForProvider('gemini')).toEqual(['low', 'medium', 'high']);
    expect(effortLevelsForProvider(undefined)).toHaveLength(3);
    expect(effortForProvider('xhigh', 'gemini')).toBe('high');
    expect(effortForProvider('xhigh', 'anthropic')).toBe('xhigh');
  });

  it.each([
    { chat: 'ultra', user: 'max', expected: 'max' },
    { chat: null, user: 'ultra', expected: 'medium' },
    { chat: 'low', user: 'max', expected: 'low' },
  ])('resolves $chat over $user to $expected', ({ chat, user, expected }) => {
    expect(resolveEffort(chat, user)).toBe(expected);
  });

  it('picks the level under the pointer and moves by keys within the ends', () => {
    expect(effortIndexAtPointer(60, { left: 0, width: 100 }, 5)).toBe(2);
    expect(effortIndexAtPointer(-20, { left: 0, width: 100 }, 5)).toBe(0);
    expect(effortIndexAtPointer(150, { left: 0, width: 100 }, 5)).toBe(4);
    expect(effortIndexAtPointer(50, { left: 0, width: 0 }, 5)).toBe(0);
    expect(effortIndexAtPointer(50, { left: 0, width: 100 }, 1)).toBe(0);
    expect(effortIndexForKey('Home', 3, 5)).toBe(0);
    expect(effortIndexForKey('End', 0, 3)).toBe(2);
    expect(effortIndexForKey('ArrowUp', 4, 5)).toBe(4);
    expect(effortIndexForKey('ArrowLeft', 0, 5)).toBe(0);
    expect(effortIndexForKey('ArrowDown', 2, 5)).toBe(1);
    expect(effortIndexForKey('Tab', 2, 5)).toBeNull();
  });
});
