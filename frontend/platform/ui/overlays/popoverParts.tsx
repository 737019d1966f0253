// The popover's parts over the accessible popover primitive. They load on demand through
// Popover.tsx, which the page's code imports: no popover is open on a first paint.
import { Popover as PopoverPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';
import { useDropdownPortalContainer } from './portalContexts';

export const PopoverRoot = PopoverPrimitive.Root;
export const PopoverTrigger = PopoverPrimitive.Trigger;
export const PopoverAnchor = PopoverPrimitive.Anchor;

export interface PopoverContentProps extends ComponentPropsWithRef<typeof PopoverPrimitive.Content> {
  /** Where it renders; by default inside the nearest dialog surface, else at the end of the body. */
  container?: HTMLElement | null;
}

export function PopoverContent({ align = 'center', sideOffset = 4, container, className, ...props }: PopoverContentProps) {
  // Inside a modal dialog the popover must render into it: the rest of the page is inert and
  // lies below the dialog's top layer.
  const dialogContainer = useDropdownPortalContainer();
  return (
    <PopoverPrimitive.Portal container={container ?? dialogContainer ?? undefined}>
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
