import { renderHook } from '@testing-library/react';
import { describe, expect, it } from 'vitest';
import { useOrganizationChange } from './useOrganizationChange';
import { ORGANIZATION_CHANGED_EVENT, dispatchWindowEvent } from './windowEvents';

describe('useOrganizationChange', () => {
  it('runs the latest render’s action on each change, and nothing once the view is gone', () => {
    const heard: string[] = [];
    const view = renderHook(({ name }) => useOrganizationChange(() => heard.push(name)), { initialProps: { name: 'first' } });
    view.rerender({ name: 'second' });
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    view.unmount();
    dispatchWindowEvent(ORGANIZATION_CHANGED_EVENT);
    expect(heard).toEqual(['second', 'second']);
  });
});
