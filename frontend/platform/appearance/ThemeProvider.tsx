// Applies the appearance of the current account to the document and offers it through useTheme.
// The root element carries the class "dark" when the dark theme shows and data-theme-package with
// the active package; the colour tokens of themeTokens.css follow from those two.
import { useCallback, useLayoutEffect, useMemo, useRef, useState, type ReactNode } from 'react';
import { usePrefersColorSchemeDark } from './usePrefersColorSchemeDark';
import {
  activeThemePackage,
  defaultAppearance,
  resolveThemeMode,
  sameAppearance,
  withSeparatePackages,
  withThemePackage,
  type Appearance,
  type ResolvedTheme,
  type ThemeMode,
  type ThemePackage,
} from './appearance';
import { loadAppearanceSafe, migrateAppearance, readAppearanceOwner, saveAppearance, type AppearanceOwner } from './appearanceStorage';
import { ThemeContext, type ThemeContextValue } from './themeContext';

export interface ThemeProviderProps {
  /** Undefined while the session is still loading, then the signed-in user's id, or null. */
  userId: string | null | undefined;
  children?: ReactNode;
}

interface ThemeState {
  account: AppearanceOwner;
  appearance: Appearance;
  hasStorageFailed: boolean;
}

export function applyThemeToDocument(theme: ResolvedTheme, themePackage: ThemePackage): void {
  const root = document.documentElement;
  root.classList.toggle('dark', theme === 'dark');
  root.setAttribute('data-theme-package', themePackage);
}

export function ThemeProvider({ userId, children }: ThemeProviderProps) {
  const [state, setState] = useState<ThemeState>(() => {
    // Until the session is known, the account remembered on this device.
    const account = userId !== undefined ? userId : readAppearanceOwner();
    return { account, appearance: loadAppearanceSafe(account), hasStorageFailed: false };
  });
  const systemPrefersDark = usePrefersColorSchemeDark();
  const theme = resolveThemeMode(state.appearance.mode, systemPrefersDark);
  const themePackage = activeThemePackage(state.appearance, theme);

  // Setters read the newest state through these, so two changes in one event both count.
  const stateRef = useRef(state);
  const themeRef = useRef(theme);
  useLayoutEffect(() => {
    stateRef.current = state;
    themeRef.current = theme;
  });

  useLayoutEffect(() => {
    if (userId === undefined) return;
    const loaded = migrateAppearance(userId);
    const current = stateRef.current;
    if (current.account === userId && sameAppearance(current.appearance, loaded)) return;
    const next: ThemeState =
      current.account === userId ? { ...current, appearance: loaded } : { account: userId, appearance: loaded, hasStorageFailed: false };
    stateRef.current = next;
    // The account became known or changed: its record must show before the next paint.
    setState(next);
  }, [userId]);

  useLayoutEffect(() => {
    applyThemeToDocument(theme, themePackage);
  }, [theme, themePackage]);

  const change = useCallback((update: (appearance: Appearance, currentTheme: ResolvedTheme) => Appearance) => {
    const current = stateRef.current;
    const appearance = update(current.appearance, themeRef.current);
    // The change applies on screen whether or not it could be stored.
    const next = { ...current, appearance, hasStorageFailed: !saveAppearance(current.account, appearance) };
    stateRef.current = next;
    setState(next);
  }, []);

  const setPreference = useCallback((mode: ThemeMode) => change((appearance) => ({ ...appearance, mode })), [change]);
  const setPackage = useCallback(
    (forTheme: ResolvedTheme, newPackage: ThemePackage) => change((appearance) => withThemePackage(appearance, forTheme, newPackage)),
    [change],
  );
  const setSeparate = useCallback(
    (separate: boolean) => change((appearance, currentTheme) => withSeparatePackages(appearance, separate, currentTheme)),
    [change],
  );
  const resetAppearance = useCallback(() => change(() => defaultAppearance()), [change]);

  const value = useMemo<ThemeContextValue>(
    () => ({
      theme,
      preference: state.appearance.mode,
      appearance: state.appearance,
      themePackage,
      hasStorageFailed: state.hasStorageFailed,
      setPreference,
      setPackage,
      setSeparate,
      resetAppearance,
    }),
    [theme, themePackage, state, setPreference, setPackage, setSeparate, resetAppearance],
  );
  return <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>;
}
