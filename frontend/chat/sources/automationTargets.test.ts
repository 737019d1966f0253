import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { NO_AUTOMATION_TARGETS, automationTargetsCache, loadAutomationTargets, readAutomationTargets, uploadTargetListeners } from './automationTargets';

const answer = (status: number, body: unknown) => new Response(JSON.stringify(body), { status });
const fetchMock = vi.fn<(input: string, init?: RequestInit) => Promise<Response>>();

beforeEach(() => {
  fetchMock.mockReset();
  automationTargetsCache.clear();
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

  it('shares one request between two callers, keeps the answer and tells the listeners', async () => {
    fetchMock.mockResolvedValue(answer(200, [{ nodeId: 'n1', label: 'Bank input' }]));
    const listener = vi.fn();
    uploadTargetListeners.add(listener);
    const [first, second] = await Promise.all([loadAutomationTargets('p1'), loadAutomationTargets('p1')]);
    await loadAutomationTargets('p1');
    uploadTargetListeners.delete(listener);
    expect(fetchMock).toHaveBeenCalledTimes(1);
    expect(String(fetchMock.mock.calls[0]?.[0])).toContain('/projects/p1/automation-integrations');
    expect(first).toEqual({ targets: [{ nodeId: 'n1', label: 'Bank input' }], unavailable: false, loading: false });
    expect(second).toBe(first);
    expect(listener).toHaveBeenCalledTimes(1);
  });

  it.each([
    ['a refusal', () => fetchMock.mockResolvedValue(answer(500, { error: 'x' }))],
    ['a network failure', () => fetchMock.mockRejectedValue(new TypeError('offline'))],
  ])('after %s, has no targets and does not ask again', async (_name, arrange) => {
    arrange();
    expect(await loadAutomationTargets('p2')).toBe(NO_AUTOMATION_TARGETS);
    expect(await loadAutomationTargets('p2')).toBe(NO_AUTOMATION_TARGETS);
    expect(fetchMock).toHaveBeenCalledTimes(1);
  });
});
