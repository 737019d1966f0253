import { act, renderHook, waitFor } from '@testing-library/react';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { MODEL_SETTINGS_CHANGED_EVENT, clearResourceCache, dispatchWindowEvent } from '../../platform';
import { useAgentModels } from './useAgentModels';

afterEach(() => {
  vi.restoreAllMocks();
  clearResourceCache();
});

function catalog(defaultModelId: string): Response {
  return Response.json({ defaultModelId, models: [{ id: defaultModelId, provider: 'p' }] });
}

describe('useAgentModels', () => {
  it('reads the catalog again when the model settings change, though it is still fresh', async () => {
    const answers = [catalog('m-1'), catalog('m-2')];
    const fetchSpy = vi.spyOn(globalThis, 'fetch').mockImplementation(() => Promise.resolve(answers.shift() ?? catalog('m-3')));
    const { result } = renderHook(() => useAgentModels());
    await waitFor(() => expect(result.current).toMatchObject({ defaultModelId: 'm-1' }));

    act(() => dispatchWindowEvent(MODEL_SETTINGS_CHANGED_EVENT));
    await waitFor(() => expect(result.current).toMatchObject({ defaultModelId: 'm-2' }));
    expect(fetchSpy).toHaveBeenCalledTimes(2);
    expect(fetchSpy.mock.calls[1]?.[0]).toMatch(/\/agent\/models$/);
  });
});
