import { Download, LoaderCircle, RotateCw, type LucideIcon } from 'lucide-react';
import { useEffect, useSyncExternalStore, type ComponentPropsWithRef } from 'react';
import { useTexts } from '../i18n/useTexts';
import { usePrefersReducedMotion } from '../appearance/useMediaQuery';
import { Button } from '../ui/Button';
import { mergeClassNames } from '../ui/mergeClassNames';
import { toast } from '../ui/overlays/toastStore';
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from '../ui/overlays/Tooltip';
import type { DesktopUpdater } from './DesktopUpdater';
import { desktopUpdater } from './desktopUpdaterInstance';
import { updateButtonView, type UpdateIcon } from './updateButtonView';
import { followUpdateChecks } from './updateCheckSchedule';

const ICONS: Record<UpdateIcon, LucideIcon> = { progress: LoaderCircle, restart: RotateCw, download: Download };

export interface DesktopUpdateButtonProps extends Omit<ComponentPropsWithRef<'button'>, 'children' | 'onClick'> {
  /** Icon only, in a square button. */
  isCompact?: boolean;
  /** The machine it follows; the page's one unless a test hands in another. */
  updater?: DesktopUpdater;
}

/** The update control of the desktop shell: nothing while idle, else the next step to take. */
export function DesktopUpdateButton({ isCompact = false, updater = desktopUpdater, className, ...props }: DesktopUpdateButtonProps) {
  const { t } = useTexts('common');
  const reducedMotion = usePrefersReducedMotion();
  const state = useSyncExternalStore(updater.subscribe, updater.snapshot, updater.snapshot);
  useEffect(() => followUpdateChecks(updater), [updater]);

  useEffect(() => {
    const failure = updater.takeFailureNotice();
    if (failure !== null) toast.error(failure);
  }, [updater, state]);

  const view = updateButtonView(state);
  if (!view) return null;
  const label = t(view.label.key, view.label.values);
  const Icon = ICONS[view.icon];
  const onClick = () => {
    if (view.working) return;
    if (state.phase === 'installed') void updater.restart();
    else if (state.phase === 'available') void updater.install();
  };

  return (
    <>
      <TooltipProvider delayDuration={300}>
        <Tooltip>
          <TooltipTrigger asChild>
            <Button
              data-slot="desktop-update-button"
              data-phase={state.phase}
              variant="ghost"
              size={isCompact ? 'icon' : 'sm'}
              aria-label={label}
              title={label}
              aria-busy={view.working || undefined}
              aria-disabled={view.working || undefined}
              className={mergeClassNames(isCompact ? 'size-8' : 'gap-1.5 px-2.5', className)}
              onClick={onClick}
              {...props}
            >
              <Icon aria-hidden="true" className={view.icon === 'progress' && !reducedMotion ? 'animate-spin' : undefined} />
              {isCompact ? null : <span>{t(view.shortText.key, view.shortText.values)}</span>}
            </Button>
          </TooltipTrigger>
          <TooltipContent side="top">{label}</TooltipContent>
        </Tooltip>
      </TooltipProvider>
      <span className="sr-only" aria-live="polite">
        {label}
      </span>
    </>
  );
}
