import { act, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { REDUCED_MOTION_QUERY, ThemeProvider } from '../../platform/appearance';
import { installFakeMatchMedia } from '../../testing/fakeMatchMedia';
import { AuthLayout, WIDE_LAYOUT_QUERY } from './AuthLayout';

function renderLayout() {
  return render(
    <ThemeProvider userId={null}>
      <AuthLayout>
        <h1>Page content</h1>
      </AuthLayout>
    </ThemeProvider>,
  );
}

function activeDataset(container: HTMLElement): string | null {
  return container.querySelector('[data-slot="auth-engine-dataset"]')?.getAttribute('data-dataset') ?? null;
}

function pillText(container: HTMLElement): string | null {
  return container.querySelector('[data-slot="status-pill"]')?.textContent ?? null;
}

describe('AuthLayout and its illustration', () => {
  beforeEach(() => vi.useFakeTimers());
  afterEach(() => {
    vi.useRealTimers();
    vi.unstubAllGlobals();
  });

  it('shows the illustration only on wide windows, hidden from assistive technology', () => {
    const media = installFakeMatchMedia({ [WIDE_LAYOUT_QUERY]: false });
    const { container } = renderLayout();
    expect(screen.getByRole('heading', { name: 'Page content' })).toBeInTheDocument();
    expect(container.querySelector('[data-slot="auth-engine-panel"]')).toBeNull();

    act(() => media.set(WIDE_LAYOUT_QUERY, true));
    const panel = container.querySelector('[data-slot="auth-engine-panel"]');
    expect(panel).toHaveAttribute('aria-hidden', 'true');
    expect(screen.queryByRole('table')).toBeNull();
  });

  it('reads the datasets in order, one every six seconds, then stays on the last', () => {
    installFakeMatchMedia({ [WIDE_LAYOUT_QUERY]: true });
    const { container } = renderLayout();
    expect(activeDataset(container)).toBe('ds_wallet_ledger');
    expect(pillText(container)).toBe('Reading');
    expect(container.querySelectorAll('[data-active-edge]')).toHaveLength(2);

    act(() => void vi.advanceTimersByTime(800));
    expect(pillText(container)).toBe('Done');

    act(() => void vi.advanceTimersByTime(5200));
    expect(activeDataset(container)).toBe('ds_settlements');
    expect(pillText(container)).toBe('Reading');
    expect([...container.querySelectorAll('[data-active-edge]')].map((edge) => edge.getAttribute('data-active-edge'))).toEqual(['2']);

    act(() => void vi.advanceTimersByTime(6000));
    expect(activeDataset(container)).toBe('ds_authorizations');
    expect(container.querySelector('[data-node="ds_authorizations"]')).toHaveAttribute('data-active', 'true');

    act(() => void vi.advanceTimersByTime(60_000));
    expect(activeDataset(container)).toBe('ds_authorizations');
    expect(pillText(container)).toBe('Done');
  });

  it('shows the last dataset at once and never reads with reduced motion', () => {
    installFakeMatchMedia({ [WIDE_LAYOUT_QUERY]: true, [REDUCED_MOTION_QUERY]: true });
    const { container } = renderLayout();
    expect(activeDataset(container)).toBe('ds_authorizations');
    expect(pillText(container)).toBe('Done');
    expect(container.querySelector('animate')).toBeNull();
    act(() => void vi.advanceTimersByTime(20_000));
    expect(activeDataset(container)).toBe('ds_authorizations');
  });
});
