// The tooltip primitive and its positioning, loaded on demand by ./Tooltip.tsx.
import { Tooltip as TooltipPrimitive } from 'radix-ui';
import { use, useSyncExternalStore, type ComponentPropsWithRef } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';
import { TOOLTIP_CONTENT_CLASS, TooltipSettingsContext, TooltipVariantContext } from './tooltipSettings';

/**
 * One tooltip with the settings of the provider above it. Each tooltip holds the primitive's
 * provider of its own, so the provider above can be a plain context that the page holds before this
 * code is in; the provider's shared state (a tooltip was open a moment ago, so the next skips the
 * wait) is kept by the settings' `recent`.
 */
export function TooltipRoot({ delayDuration, disableHoverableContent, onOpenChange, ...props }: TooltipPrimitive.TooltipProps) {
  const settings = use(TooltipSettingsContext);
  const { recent } = settings;
  const waits = useSyncExternalStore(recent.subscribe, recent.waits, recent.waits);
  return (
    <TooltipPrimitive.Provider
      delayDuration={waits ? (delayDuration ?? settings.delayDuration) : 0}
      skipDelayDuration={0}
      disableHoverableContent={disableHoverableContent ?? settings.disableHoverableContent}
    >
      <TooltipPrimitive.Root
        {...props}
        onOpenChange={(open) => {
          if (settings.skipDelayDuration > 0) {
            if (open) recent.opened();
            else recent.closed(settings.skipDelayDuration);
          }
          onOpenChange?.(open);
        }}
      />
    </TooltipPrimitive.Provider>
  );
}

export const TooltipTrigger = TooltipPrimitive.Trigger;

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
