import { createContext, useContext } from 'react';
import type { Appearance, ResolvedTheme, ThemeMode, ThemePackage } from './appearance';

export interface ThemeContextValue {
  /** The theme that shows: the mode, or for "system" the operating system's choice. */
  theme: ResolvedTheme;
  preference: ThemeMode;
  appearance: Appearance;
  /** The package of the theme that shows. */
  themePackage: ThemePackage;
  /** The last save of this account's record failed; the change applies for this page only. */
  hasStorageFailed: boolean;
  setPreference: (mode: ThemeMode) => void;
  setPackage: (theme: ResolvedTheme, themePackage: ThemePackage) => void;
  setSeparate: (separate: boolean) => void;
  resetAppearance: () => void;
}

export const ThemeContext = createContext<ThemeContextValue | null>(null);

/** The theme that shows; light outside a ThemeProvider (a development page, a component test). */
export function useShownTheme(): ResolvedTheme {
  return useContext(ThemeContext)?.theme ?? 'light';
}

export function useTheme(): ThemeContextValue {
  const value = useContext(ThemeContext);
  if (!value) throw new Error('useTheme must be used within <ThemeProvider>');
  return value;
}
