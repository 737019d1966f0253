// The theme: light, dark or the system’s, its tokens and the provider that applies it.
export { REDUCED_MOTION_QUERY, useMediaQuery, usePrefersReducedMotion } from './useMediaQuery';
export { useShownTheme, useTheme } from './themeContext';
export { ThemeProvider } from './ThemeProvider';
export { ThemePreview } from './ThemePreview';
export { type ResolvedTheme, THEME_MODES, THEME_PACKAGES, type ThemeMode, type ThemePackage } from './appearance';
