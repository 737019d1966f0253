import { renderHook } from '@testing-library/react';
import type { ReactNode } from 'react';
import { describe, expect, it, vi } from 'vitest';
import { CoverablePage } from '../../platform/routing';
import { FIRST_MOUNT, useMountedLength } from './useMountedLength';

describe('how much of a long reply is in the page', () => {
  it.each([
    { name: 'a shown page', covered: false },
    { name: 'a page behind the loading screen', covered: true },
  ])('puts its beginning in at once and the rest in idle steps, in $name', async ({ covered }) => {
    const wrapper = ({ children }: { children: ReactNode }) => <CoverablePage covered={covered}>{children}</CoverablePage>;
    const { result } = renderHook(() => useMountedLength(50_000), { wrapper });
    expect(result.current).toBe(FIRST_MOUNT);
    await vi.waitFor(() => expect(result.current).toBe(50_000), { timeout: 10_000 });
  });
});
