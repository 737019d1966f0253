// The appearance of the client on this device: the record per account, the theme provider and
// the theme previews.
export {
  activeThemePackage,
  DEFAULT_APPEARANCE,
  resolveThemeMode,
  THEME_MODES,
  THEME_PACKAGES,
  withSeparatePackages,
  withThemePackage,
  type Appearance,
  type ResolvedTheme,
  type ThemeMode,
  type ThemePackage,
} from './appearance';
export {
  loadAppearance,
  loadAppearanceSafe,
  migrateAppearance,
  readAppearanceOwner,
  saveAppearance,
} from './appearanceStorage';
export { ThemeProvider, type ThemeProviderProps } from './ThemeProvider';
export { ThemePreview, type ThemePreviewProps } from './ThemePreview';
export { useShownTheme, useTheme, type ThemeContextValue } from './themeContext';
export { REDUCED_MOTION_QUERY, useMediaQuery, usePrefersReducedMotion } from './useMediaQuery';
