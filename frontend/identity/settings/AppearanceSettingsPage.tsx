// The Appearance settings page, "/settings/appearance": how the client looks for this account on
// this device. Every control applies and stores its change at once through the theme; there is
// nothing to save.
import { ChevronRight, Monitor, Moon, RotateCcw, Sun } from 'lucide-react';
import { useId, type ReactNode } from 'react';
import { THEME_MODES, useTheme, type ThemeMode } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { Alert, Button, Card, FOCUS_RING_CLASSES, Label, Switch, ToggleGroup, ToggleGroupItem, mergeClassNames } from '../../platform/ui';
import { AppearancePreview } from './AppearancePreview';
import { SettingsPageHeading } from './SettingsPageHeading';
import { SettingsShell } from './SettingsShell';
import { ThemePackageSelect } from './ThemePackageSelect';

const MODE_ICONS: Readonly<Record<ThemeMode, ReactNode>> = {
  system: <Monitor aria-hidden="true" />,
  light: <Sun aria-hidden="true" />,
  dark: <Moon aria-hidden="true" />,
};

export function AppearanceSettingsPage() {
  const { t } = useTexts('settings');
  const { appearance, preference, theme, themePackage, hasStorageFailed, setPreference, setPackage, setSeparate, resetAppearance } = useTheme();
  const modeLabelId = useId();
  const separateId = useId();
  const separateHintId = useId();
  const packageName = (value: typeof themePackage) => t(`appearance.packages.${value}`);
  const applied = t('appearance.applied', { package: packageName(themePackage), mode: t(`appearance.modes.${theme}`) });
  return (
    <SettingsShell current="appearance">
      <SettingsPageHeading title={t('appearance.title')} description={t('appearance.description')} />
      <Card className="flex flex-col gap-5 p-4">
        <div className="flex flex-col gap-1.5">
          <span id={modeLabelId} className="text-sm leading-5 font-medium text-secondary-foreground">
            {t('appearance.mode')}
          </span>
          <ToggleGroup aria-labelledby={modeLabelId} className="w-fit">
            {THEME_MODES.map((mode) => (
              <ToggleGroupItem key={mode} isSelected={preference === mode} onClick={() => setPreference(mode)} className="gap-1.5 [&_svg]:size-3.5">
                {MODE_ICONS[mode]}
                {t(`appearance.modes.${mode}`)}
              </ToggleGroupItem>
            ))}
          </ToggleGroup>
        </div>
        {appearance.separatePackages ? null : (
          <ThemePackageSelect label={t('appearance.package')} value={appearance.lightPackage} onChange={(chosen) => setPackage(theme, chosen)} />
        )}
        <p role="status" className="text-sm text-muted-foreground">
          {preference === 'system' ? `${applied} · ${t('appearance.followingSystem')}` : applied}
        </p>
        <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
          <AppearancePreview theme="light" themePackage={appearance.lightPackage} />
          <AppearancePreview theme="dark" themePackage={appearance.darkPackage} />
        </div>
        <Button variant="ghost" size="sm" className="w-fit" onClick={resetAppearance}>
          <RotateCcw aria-hidden="true" />
          {t('appearance.reset')}
        </Button>
        {hasStorageFailed ? <Alert variant="destructive">{t('appearance.storageFailed')}</Alert> : null}
        <details className="group flex flex-col gap-3">
          <summary
            className={mergeClassNames(
              'flex w-fit cursor-pointer list-none items-center gap-1.5 rounded-sm text-sm font-medium text-foreground [&::-webkit-details-marker]:hidden',
              FOCUS_RING_CLASSES,
            )}
          >
            <ChevronRight aria-hidden="true" className="size-4 transition-transform group-open:rotate-90" />
            {t('appearance.advanced')}
          </summary>
          <div className="mt-3 flex flex-col gap-4 pl-5">
            <div className="flex items-start gap-3">
              <Switch id={separateId} checked={appearance.separatePackages} onCheckedChange={setSeparate} aria-describedby={separateHintId} className="mt-0.5" />
              <div className="flex flex-col gap-0.5">
                <Label htmlFor={separateId}>{t('appearance.separate')}</Label>
                <p id={separateHintId} className="text-sm text-muted-foreground">
                  {appearance.separatePackages ? t('appearance.unifyHint') : t('appearance.separateHint')}
                </p>
              </div>
            </div>
            {appearance.separatePackages ? (
              <div className="grid grid-cols-1 gap-4 sm:grid-cols-2">
                <ThemePackageSelect label={t('appearance.lightPackage')} value={appearance.lightPackage} onChange={(chosen) => setPackage('light', chosen)} />
                <ThemePackageSelect label={t('appearance.darkPackage')} value={appearance.darkPackage} onChange={(chosen) => setPackage('dark', chosen)} />
              </div>
            ) : null}
          </div>
        </details>
      </Card>
    </SettingsShell>
  );
}
