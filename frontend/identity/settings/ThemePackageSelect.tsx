// A choice of theme package; a value that is not one of the packages is ignored.
import { useId } from 'react';
import { THEME_PACKAGES, type ThemePackage } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { Label, Select, SelectContent, SelectItem, SelectTrigger, SelectValue } from '../../platform/ui';

export interface ThemePackageSelectProps {
  label: string;
  value: ThemePackage;
  onChange: (themePackage: ThemePackage) => void;
}

export function isThemePackage(value: string): value is ThemePackage {
  return (THEME_PACKAGES as readonly string[]).includes(value);
}

export function ThemePackageSelect({ label, value, onChange }: ThemePackageSelectProps) {
  const { t } = useTexts('settings');
  const id = useId();
  return (
    <div data-slot="theme-package-select" className="flex flex-col gap-1.5">
      <Label htmlFor={id}>{label}</Label>
      <Select
        value={value}
        onValueChange={(chosen) => {
          if (isThemePackage(chosen)) onChange(chosen);
        }}
      >
        <SelectTrigger id={id} className="w-full sm:w-64">
          <SelectValue />
        </SelectTrigger>
        <SelectContent>
          {THEME_PACKAGES.map((themePackage) => (
            <SelectItem key={themePackage} value={themePackage}>
              {t(`appearance.packages.${themePackage}`)}
            </SelectItem>
          ))}
        </SelectContent>
      </Select>
    </div>
  );
}
