// The tooltip's parts over the accessible tooltip primitive and its positioning. They load on
// demand through Tooltip.tsx, which the page's code imports: no tooltip shows on a first paint.
import { Tooltip as TooltipPrimitive } from 'radix-ui';
import { use, useSyncExternalStore, type ComponentPropsWithRef } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';
import { TOOLTIP_CONTENT_CLASS, TooltipOpenRequestedContext, TooltipSettingsContext, TooltipVariantContext } from './tooltipSettings';

export const TooltipTrigger = TooltipPrimitive.Trigger;

/**
 * A tooltip with the settings of the nearest provider. Each tooltip has a provider of its own, so
 * that the code of none is needed before the first tooltip mounts; the providers' shared state
 * (a tooltip was open a moment ago) drops the delay of the next one.
 */
export function TooltipRoot({ delayDuration, onOpenChange, ...props }: ComponentPropsWithRef<typeof TooltipPrimitive.Root>) {
  const settings = use(TooltipSettingsContext);
  const { recentlyOpen } = settings;
  const isRecent = useSyncExternalStore(recentlyOpen.subscribe, recentlyOpen.read, recentlyOpen.read);
  const delay = isRecent ? 0 : (delayDuration ?? settings.delayDuration);
  return (
    <TooltipOpenRequestedContext value={props.defaultOpen === true}>
      <TooltipPrimitive.Provider
        delayDuration={delay}
        skipDelayDuration={settings.skipDelayDuration}
        disableHoverableContent={settings.disableHoverableContent}
      >
        <TooltipPrimitive.Root
          delayDuration={delay}
          onOpenChange={(open) => {
            if (open) recentlyOpen.opened();
            else recentlyOpen.closed(settings.skipDelayDuration);
            onOpenChange?.(open);
          }}
          {...props}
        />
      </TooltipPrimitive.Provider>
    </TooltipOpenRequestedContext>
  );
}

const TOOLTIP_LOOK = {
  default: 'rounded-md px-2 py-1 text-xs',
  sidebar: 'max-w-[20rem] whitespace-normal rounded-lg px-3 py-1.5 text-xs leading-4',
} as const;

export interface TooltipContentProps extends ComponentPropsWithRef<typeof TooltipPrimitive.Content> {
  /** Where it renders; a dialog passes its element so the tooltip shows above it. */
  container?: HTMLElement | null;
}

export function TooltipContent({ sideOffset = 4, container, className, ...props }: TooltipContentProps) {
  const variant = use(TooltipVariantContext);
  return (
    <TooltipPrimitive.Portal container={container ?? undefined}>
      <TooltipPrimitive.Content
        data-slot="tooltip-content"
        sideOffset={sideOffset}
        className={mergeClassNames('z-50 origin-(--radix-tooltip-content-transform-origin)', TOOLTIP_CONTENT_CLASS, TOOLTIP_LOOK[variant], FADE_ZOOM_CLASSES, className)}
        {...props}
      />
    </TooltipPrimitive.Portal>
  );
}
