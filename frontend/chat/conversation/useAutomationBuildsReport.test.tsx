import { renderHook } from '@testing-library/react';
import { describe, expect, it, vi } from 'vitest';
import { useAutomationBuildsReport } from './useAutomationBuildsReport';

describe('the automations a chat reports as being built', () => {
  it('reports each list, and an empty one when the view goes', () => {
    const report = vi.fn();
    const view = renderHook(({ ids }) => useAutomationBuildsReport(ids, report), { initialProps: { ids: ['auto-1'] as readonly string[] } });
    view.rerender({ ids: ['auto-1', 'auto-2'] });
    view.unmount();
    expect(report.mock.calls).toEqual([[['auto-1']], [['auto-1', 'auto-2']], [[]]]);
  });
});
