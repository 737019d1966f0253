// The appearance a person chose on this device: a mode and a theme package, optionally one package
// for light and another for dark. Pure values and record changes; storage is appearanceStorage.ts.

export type ThemeMode = 'system' | 'light' | 'dark';
export type ResolvedTheme = 'light' | 'dark';
export type ThemePackage = 'classic' | 'graphite';

export interface Appearance {
  version: 1;
  mode: ThemeMode;
  lightPackage: ThemePackage;
  darkPackage: ThemePackage;
  separatePackages: boolean;
}

export const THEME_MODES: readonly ThemeMode[] = ['system', 'light', 'dark'];
export const THEME_PACKAGES: readonly ThemePackage[] = ['classic', 'graphite'];

export const DEFAULT_APPEARANCE: Readonly<Appearance> = Object.freeze({
  version: 1,
  mode: 'system',
  lightPackage: 'classic',
  darkPackage: 'classic',
  separatePackages: false,
});

/** The media query whose match makes the "system" mode dark. */
export const DARK_SCHEME_QUERY = '(prefers-color-scheme: dark)';

export function defaultAppearance(): Appearance {
  return { ...DEFAULT_APPEARANCE };
}

export function readThemeMode(value: unknown): ThemeMode {
  return value === 'light' || value === 'dark' ? value : 'system';
}

function readThemePackage(value: unknown): ThemePackage {
  return value === 'graphite' ? 'graphite' : 'classic';
}

/**
 * Reads a stored record. Text that is not JSON, or a record of another version, is absent (null);
 * unknown field values fall back to their defaults, and without separate packages the dark package
 * is the light one.
 */
export function parseAppearance(text: string | null): Appearance | null {
  if (text === null) return null;
  let value: unknown;
  try {
    value = JSON.parse(text);
  } catch {
    return null;
  }
  if (typeof value !== 'object' || value === null) return null;
  const record = value as Record<string, unknown>;
  if (record.version !== 1) return null;
  const separatePackages = record.separatePackages === true;
  const lightPackage = readThemePackage(record.lightPackage);
  return {
    version: 1,
    mode: readThemeMode(record.mode),
    lightPackage,
    darkPackage: separatePackages ? readThemePackage(record.darkPackage) : lightPackage,
    separatePackages,
  };
}

export function resolveThemeMode(mode: ThemeMode, systemPrefersDark: boolean): ResolvedTheme {
  if (mode === 'system') return systemPrefersDark ? 'dark' : 'light';
  return mode;
}

export function activeThemePackage(appearance: Appearance, theme: ResolvedTheme): ThemePackage {
  return theme === 'dark' ? appearance.darkPackage : appearance.lightPackage;
}

/** With separate packages, sets the package of one theme; without, sets both. */
export function withThemePackage(appearance: Appearance, theme: ResolvedTheme, themePackage: ThemePackage): Appearance {
  if (!appearance.separatePackages) return { ...appearance, lightPackage: themePackage, darkPackage: themePackage };
  return theme === 'dark' ? { ...appearance, darkPackage: themePackage } : { ...appearance, lightPackage: themePackage };
}

/**
 * Turning separate packages on keeps both packages; turning them off copies the package of the
 * theme that is showing into both, so the screen does not change.
 */
export function withSeparatePackages(appearance: Appearance, separate: boolean, currentTheme: ResolvedTheme): Appearance {
  if (separate) return { ...appearance, separatePackages: true };
  const kept = activeThemePackage(appearance, currentTheme);
  return { ...appearance, separatePackages: false, lightPackage: kept, darkPackage: kept };
}

export function sameAppearance(a: Appearance, b: Appearance): boolean {
  return (
    a.mode === b.mode &&
    a.lightPackage === b.lightPackage &&
    a.darkPackage === b.darkPackage &&
    a.separatePackages === b.separatePackages
  );
}
