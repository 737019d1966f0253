// Draws its content in a fixed theme and package, whatever the page shows: the preview attributes
// give the element the tokens of that theme, and components inside that choose artwork by theme
// (the brand marks) read the preview's theme.
import { useContext, useMemo, type ComponentPropsWithRef } from 'react';
import { DEFAULT_APPEARANCE, type ResolvedTheme, type ThemePackage } from './appearance';
import { ThemeContext, type ThemeContextValue } from './themeContext';

export interface ThemePreviewProps extends ComponentPropsWithRef<'div'> {
  theme: ResolvedTheme;
  themePackage?: ThemePackage;
}

const ignoreChange = () => undefined;

export function ThemePreview({ theme, themePackage = 'classic', children, ...props }: ThemePreviewProps) {
  const outer = useContext(ThemeContext);
  const value = useMemo<ThemeContextValue>(
    () => ({
      appearance: DEFAULT_APPEARANCE,
      preference: 'system',
      hasStorageFailed: false,
      setPreference: ignoreChange,
      setPackage: ignoreChange,
      setSeparate: ignoreChange,
      resetAppearance: ignoreChange,
      ...outer,
      theme,
      themePackage,
    }),
    [outer, theme, themePackage],
  );
  return (
    <div data-theme-preview={theme} data-theme-package={themePackage} {...props}>
      <ThemeContext.Provider value={value}>{children}</ThemeContext.Provider>
    </div>
  );
}
