import { Popover as PopoverPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';

export const Popover = PopoverPrimitive.Root;
export const PopoverTrigger = PopoverPrimitive.Trigger;
export const PopoverAnchor = PopoverPrimitive.Anchor;

export interface PopoverContentProps extends ComponentPropsWithRef<typeof PopoverPrimitive.Content> {
  /** Where it renders; a dialog passes its element so the popover shows above it. */
  container?: HTMLElement | null;
}

export function PopoverContent({ align = 'center', sideOffset = 4, container, className, ...props }: PopoverContentProps) {
  return (
    <PopoverPrimitive.Portal container={container ?? undefined}>
      <PopoverPrimitive.Content
        data-slot="popover-content"
        align={align}
        sideOffset={sideOffset}
        className={mergeClassNames(
          'z-50 origin-(--radix-popover-content-transform-origin) rounded-(--select-menu-radius) border bg-popover text-popover-foreground shadow-elev-2 outline-none',
          FADE_ZOOM_CLASSES,
          className,
        )}
        {...props}
      />
    </PopoverPrimitive.Portal>
  );
}
