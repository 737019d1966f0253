// A miniature of the workspace drawn in one mode and package, whatever the page shows: a narrow
// rail with the brand mark and two icons beside a surface with a result card.
import { FolderKanban, LayoutDashboard } from 'lucide-react';
import { ThemePreview, type ResolvedTheme, type ThemePackage } from '../../platform/appearance';
import { useTexts } from '../../platform/i18n';
import { Badge, BrandMark } from '../../platform/ui';

export interface AppearancePreviewProps {
  theme: ResolvedTheme;
  themePackage: ThemePackage;
}

export function AppearancePreview({ theme, themePackage }: AppearancePreviewProps) {
  const { t } = useTexts('settings');
  return (
    <figure data-slot="appearance-preview" className="flex min-w-0 flex-col gap-2">
      <ThemePreview theme={theme} themePackage={themePackage} className="flex h-36 overflow-hidden rounded-lg border border-border bg-background text-foreground">
        <div className="flex w-10 shrink-0 flex-col items-center gap-3 border-r border-border bg-sidebar py-3 text-muted-foreground">
          <BrandMark format="isotype" accessibleName="" className="size-5" />
          <LayoutDashboard aria-hidden="true" className="size-4" />
          <FolderKanban aria-hidden="true" className="size-4" />
        </div>
        <div className="flex min-w-0 flex-1 flex-col gap-2 p-3">
          <p className="truncate text-xs font-semibold">{t('appearance.sample.title')}</p>
          <div className="flex flex-col items-start gap-2 rounded-md border border-border bg-card p-2.5 text-card-foreground">
            <p className="text-xs text-muted-foreground">{t('appearance.sample.label')}</p>
            <Badge variant="success">{t('appearance.sample.value')}</Badge>
            <span className="rounded-sm border border-border px-1.5 py-0.5 text-xs font-medium">{t('appearance.sample.action')}</span>
          </div>
        </div>
      </ThemePreview>
      <figcaption className="text-xs text-muted-foreground">
        {t('appearance.preview', { package: t(`appearance.packages.${themePackage}`), mode: t(`appearance.modes.${theme}`) })}
      </figcaption>
    </figure>
  );
}
