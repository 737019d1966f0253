import { renderHook, waitFor } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { cachedResourceStoredAt, clearResourceCache } from '../../platform/cache';
import { NO_AUTOMATION_TARGETS, readAutomationTargets, useAutomationTargets } from './automationTargets';

const answer = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
const fetchMock = vi.fn<(input: string, init?: RequestInit) => Promise<Response>>();

beforeEach(() => {
  fetchMock.mockReset();
  clearResourceCache();
  vi.stubGlobal('fetch', fetchMock);
});
afterEach(() => {
  vi.unstubAllGlobals();
});

describe('automation targets', () => {
  const entries = [{ nodeId: 'n1', label: 'Bank input', automationId: 'a1' }, { nodeId: 'n2' }, 'text', { nodeId: 3, label: 'x' }, { nodeId: 'n4', label: 'Payroll' }];
  it.each([
    ['a list', entries],
    ['an object with items', { items: entries }],
    ['an object with integrations', { integrations: entries }],
  ])('reads %s and drops entries without a text node id and label', (_name, body) => {
    expect(readAutomationTargets(body)).toEqual([
      { nodeId: 'n1', label: 'Bank input', automationId: 'a1' },
      { nodeId: 'n4', label: 'Payroll' },
    ]);
  });

  it('shares one request between two views and keeps the answer for a later view', async () => {
    fetchMock.mockResolvedValue(answer(200, [{ nodeId: 'n1', label: 'Bank input' }]));
    const first = renderHook(() => useAutomationTargets('p1'));
    const second = renderHook(() => useAutomationTargets('p1'));
    expect(first.result.current).toBe(NO_AUTOMATION_TARGETS);
    await waitFor(() => expect(first.result.current.unavailable).toBe(false));
    await waitFor(() => expect(second.result.current).toBe(first.result.current));
    const later = renderHook(() => useAutomationTargets('p1'));
    expect(later.result.current).toBe(first.result.current);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(String(fetchMock.mock.calls[0]?.[0])).toContain('/projects/p1/automation-integrations');
    expect(first.result.current).toEqual({ targets: [{ nodeId: 'n1', label: 'Bank input' }], unavailable: false, loading: false });
  });

  it('has no targets without a project and asks nothing', () => {
    const { result } = renderHook(() => useAutomationTargets(null));
    expect(result.current).toBe(NO_AUTOMATION_TARGETS);
    expect(fetchMock).not.toHaveBeenCalled();
  });

  it.each([
    ['a refusal', () => fetchMock.mockResolvedValue(answer(500, { error: 'x' }))],
    ['a network failure', () => fetchMock.mockRejectedValue(new TypeError('offline'))],
  ])('after %s, has no targets and does not ask again', async (_name, arrange) => {
    arrange();
    const first = renderHook(() => useAutomationTargets('p2'));
    // The failure is kept as the project's answer.
    await waitFor(() => expect(cachedResourceStoredAt('project:p2:automation-targets')).toBeDefined());
    first.unmount();
    const later = renderHook(() => useAutomationTargets('p2'));
    expect(later.result.current).toBe(NO_AUTOMATION_TARGETS);
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });

  it('asks again when the only view left before the answer, instead of keeping no targets', async () => {
    let answerFirst: (response: Response) => void = () => undefined;
    fetchMock.mockImplementationOnce(
      (_url, init) =>
        new Promise<Response>((resolve, reject) => {
          answerFirst = resolve;
          init?.signal?.addEventListener('abort', () => reject(new DOMException('Aborted', 'AbortError')));
        }),
    );
    fetchMock.mockResolvedValue(answer(200, [{ nodeId: 'n1', label: 'Bank input' }]));
    const left = renderHook(() => useAutomationTargets('p3'));
    await waitFor(() => expect(fetchMock).toHaveBeenCalledTimes(1));
    left.unmount();
    answerFirst(answer(200, []));
    const { result } = renderHook(() => useAutomationTargets('p3'));
    await waitFor(() => expect(result.current.targets).toEqual([{ nodeId: 'n1', label: 'Bank input' }]));
    expect(fetchMock).toHaveBeenCalledTimes(2);
  });
});
