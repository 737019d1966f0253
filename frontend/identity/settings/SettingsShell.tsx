// The frame of every settings page: the way back to the application and the settings navigation
// in the sidebar column, the page beside it (`SettingsFrame`). The navigation's placeholders stand
// in its place until its entries are in, which the skeleton has mostly loaded by then.
import { ArrowLeft } from 'lucide-react';
import type { ReactNode } from 'react';
import { Link } from 'react-router';
import { useTexts } from '../../platform/i18n';
import { ROUTE_PATHS } from '../../platform/routing';
import { FOCUS_RING_CLASSES, mergeClassNames } from '../../platform/ui';
import { SettingsFrame } from './SettingsFrame';
import { SettingsNavigationOnDemand } from './SettingsNavigationOnDemand';
import type { SettingsNavId } from './settingsNavigation';

export interface SettingsShellProps {
  /** The navigation identifier of the page shown. */
  current: SettingsNavId;
  children?: ReactNode;
}

export function SettingsShell({ current, children }: SettingsShellProps) {
  const { t } = useTexts('common');
  return (
    <SettingsFrame
      data-slot="settings-shell"
      data-current={current}
      sidebar={
        <>
          <Link
            to={ROUTE_PATHS.projects}
            className={mergeClassNames(
              'flex h-8 w-fit items-center gap-2 rounded-md px-2 text-sm text-muted-foreground transition-colors hover:bg-secondary-hover hover:text-foreground',
              FOCUS_RING_CLASSES,
            )}
          >
            <ArrowLeft aria-hidden="true" className="size-4" />
            {t('settingsNav.back')}
          </Link>
          <SettingsNavigationOnDemand current={current} />
        </>
      }
    >
      {children}
    </SettingsFrame>
  );
}
