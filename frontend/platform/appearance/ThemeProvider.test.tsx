import { act, render, renderHook, screen } from '@testing-library/react';
import { useLayoutEffect } from 'react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { installFakeMatchMedia, type FakeMatchMedia } from '../../testing/fakeMatchMedia';
import { DARK_SCHEME_QUERY, type Appearance } from './appearance';
import { useTheme, type ThemeContextValue } from './themeContext';
import { ThemePreview } from './ThemePreview';
import { ThemeProvider } from './ThemeProvider';

const v1 = (fields: Partial<Appearance>) => JSON.stringify({ version: 1, mode: 'system', lightPackage: 'classic', darkPackage: 'classic', separatePackages: false, ...fields });

let system: FakeMatchMedia;

function seed(entries: Record<string, string>) {
  for (const [key, value] of Object.entries(entries)) localStorage.setItem(key, value);
}

function documentTheme() {
  const root = document.documentElement;
  return { dark: root.classList.contains('dark'), themePackage: root.getAttribute('data-theme-package') };
}

function renderTheme(userId: string | null | undefined) {
  const result: { current: ThemeContextValue } = { current: undefined as unknown as ThemeContextValue };
  function Probe() {
    const theme = useTheme();
    useLayoutEffect(() => {
      result.current = theme;
    });
    return null;
  }
  const view = render(
    <ThemeProvider userId={userId}>
      <Probe />
    </ThemeProvider>,
  );
  return {
    result,
    rerender: ({ id }: { id: string | null | undefined }) => {
      view.rerender(
        <ThemeProvider userId={id}>
          <Probe />
        </ThemeProvider>,
      );
    },
    unmount: view.unmount,
  };
}

beforeEach(() => {
  localStorage.clear();
  document.documentElement.removeAttribute('class');
  document.documentElement.removeAttribute('data-theme-package');
  system = installFakeMatchMedia({ [DARK_SCHEME_QUERY]: false });
});
afterEach(() => {
  localStorage.clear();
});

describe('ThemeProvider', () => {
  it('follows the system while the mode is system: the dark package shows at once', () => {
    seed({ 'quarlent-appearance-anonymous': v1({ lightPackage: 'classic', darkPackage: 'graphite', separatePackages: true }) });
    const { result } = renderTheme(null);
    expect(documentTheme()).toEqual({ dark: false, themePackage: 'classic' });
    act(() => system.set(DARK_SCHEME_QUERY, true));
    expect(documentTheme()).toEqual({ dark: true, themePackage: 'graphite' });
    expect(result.current).toMatchObject({ theme: 'dark', preference: 'system', themePackage: 'graphite' });
  });

  it('uses the remembered owner while the session loads, then switches to the signed-in account', () => {
    seed({
      'quarlent-appearance-owner': 'u1',
      'quarlent-appearance:u1': v1({ mode: 'dark' }),
      'quarlent-appearance:u2': v1({ mode: 'light', lightPackage: 'graphite' }),
      'quarlent-appearance-migrated': 'true',
    });
    const { result, rerender } = renderTheme(undefined);
    expect(documentTheme()).toEqual({ dark: true, themePackage: 'classic' });
    // Nothing moves while the session is unknown.
    expect(localStorage.getItem('quarlent-appearance-owner')).toBe('u1');

    rerender({ id: 'u2' });
    expect(documentTheme()).toEqual({ dark: false, themePackage: 'graphite' });
    expect(result.current.appearance.lightPackage).toBe('graphite');
    expect(localStorage.getItem('quarlent-appearance-owner')).toBe('u2');
  });

  it('moves the older mode to the first account that signs in', () => {
    seed({ 'quarlent-theme': 'dark' });
    const { rerender } = renderTheme(undefined);
    expect(documentTheme().dark).toBe(true);
    rerender({ id: 'u1' });
    expect(documentTheme().dark).toBe(true);
    expect(localStorage.getItem('quarlent-appearance-migrated')).toBe('true');
    expect(localStorage.getItem('quarlent-theme')).toBeNull();
    rerender({ id: 'u2' });
    expect(documentTheme().dark).toBe(false);
  });

  it('signed out: shows the anonymous record and forgets the owner', () => {
    seed({ 'quarlent-appearance-owner': 'u1', 'quarlent-appearance:u1': v1({ mode: 'dark' }), 'quarlent-appearance-anonymous': v1({ mode: 'light' }) });
    const { result, rerender } = renderTheme(undefined);
    expect(result.current.preference).toBe('dark');
    rerender({ id: null });
    expect(result.current.preference).toBe('light');
    expect(localStorage.getItem('quarlent-appearance-owner')).toBeNull();
  });

  it('saves each change for the account and applies it', () => {
    seed({ 'quarlent-appearance-migrated': 'true' });
    const { result } = renderTheme('u1');
    act(() => result.current.setPreference('dark'));
    act(() => result.current.setPackage('dark', 'graphite'));
    expect(documentTheme()).toEqual({ dark: true, themePackage: 'graphite' });
    expect(JSON.parse(localStorage.getItem('quarlent-appearance:u1')!)).toMatchObject({ mode: 'dark', lightPackage: 'graphite', darkPackage: 'graphite' });

    act(() => result.current.setSeparate(true));
    act(() => result.current.setPackage('light', 'classic'));
    expect(result.current.appearance).toMatchObject({ separatePackages: true, lightPackage: 'classic', darkPackage: 'graphite' });
    // Turning them off while dark shows keeps the dark package for both.
    act(() => result.current.setSeparate(false));
    expect(result.current.appearance).toMatchObject({ separatePackages: false, lightPackage: 'graphite', darkPackage: 'graphite' });

    act(() => result.current.resetAppearance());
    expect(documentTheme()).toEqual({ dark: false, themePackage: 'classic' });
    expect(localStorage.getItem('quarlent-appearance:u1')).toBe(v1({}));
  });

  it('keeps a change that storage refused for this page only, says so, and clears that on an account change', () => {
    seed({ 'quarlent-appearance-migrated': 'true', 'quarlent-appearance:u1': v1({ mode: 'light' }) });
    const { result, rerender, unmount } = renderTheme('u1');
    const setItem = vi.spyOn(Storage.prototype, 'setItem').mockImplementation(() => {
      throw new DOMException('full', 'QuotaExceededError');
    });
    act(() => result.current.setPreference('dark'));
    expect(documentTheme().dark).toBe(true);
    expect(result.current.hasStorageFailed).toBe(true);
    setItem.mockRestore();
    rerender({ id: 'u2' });
    expect(result.current.hasStorageFailed).toBe(false);
    unmount();

    // A reload brings back what was stored.
    renderTheme('u1');
    expect(documentTheme().dark).toBe(false);
  });

  it('fails outside a provider with its message', () => {
    vi.spyOn(console, 'error').mockImplementation(() => undefined);
    expect(() => renderHook(() => useTheme())).toThrow('useTheme must be used within <ThemeProvider>');
  });

  it('previews give their content a fixed theme and package', () => {
    function Shown() {
      const { theme, themePackage } = useTheme();
      return <span>{`${theme} ${themePackage}`}</span>;
    }
    render(
      <ThemeProvider userId={null}>
        <ThemePreview theme="dark" themePackage="graphite" data-testid="preview">
          <Shown />
        </ThemePreview>
      </ThemeProvider>,
    );
    expect(screen.getByText('dark graphite')).toBeInTheDocument();
    expect(screen.getByTestId('preview')).toHaveAttribute('data-theme-preview', 'dark');
    expect(documentTheme()).toEqual({ dark: false, themePackage: 'classic' });
  });
});
