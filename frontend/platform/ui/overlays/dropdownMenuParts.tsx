// The menu's parts over the accessible menu primitive. They load on demand through DropdownMenu.tsx,
// which the page's code imports: no menu is open on a first paint.
import { cva } from 'class-variance-authority';
import { Check, ChevronRight } from 'lucide-react';
import { DropdownMenu as MenuPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef, FocusEvent } from 'react';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES, SLIDE_FROM_SIDE_CLASSES } from './motionClasses';
import { useTakeOpenedByKey } from './onDemandParts';
import { useDropdownPortalContainer } from './portalContexts';

export const DropdownMenuRoot = MenuPrimitive.Root;
export const DropdownMenuTrigger = MenuPrimitive.Trigger;
export const DropdownMenuRadioGroup = MenuPrimitive.RadioGroup;
export const DropdownMenuRadioItem = MenuPrimitive.RadioItem;
export const DropdownMenuSub = MenuPrimitive.Sub;

const MENU_SURFACE_CLASS = mergeClassNames(
  'z-50 min-w-32 overflow-x-hidden overflow-y-auto rounded-(--select-menu-radius) border bg-popover p-(--select-menu-padding) text-popover-foreground shadow-elev-2 outline-none',
  FADE_ZOOM_CLASSES,
  SLIDE_FROM_SIDE_CLASSES,
);

const ITEM_BASE =
  "relative flex cursor-default items-center text-sm outline-none select-none data-disabled:pointer-events-none data-disabled:opacity-50 [&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4 [&_svg]:text-current";

const DEFAULT_ITEM_LOOK =
  'h-8 gap-2 rounded-(--select-menu-item-radius) px-2 focus:bg-(--list-item-highlight) focus:text-accent-foreground data-highlighted:bg-(--list-item-highlight) data-highlighted:text-accent-foreground';

/** The command-option look of the palette, shared by menu items of the "command" variant. */
export const COMMAND_OPTION_LOOK =
  'min-h-(--command-option-height) w-full gap-(--command-padding) rounded-(--command-option-radius) p-(--command-padding) text-left text-foreground hover:bg-(--list-item-highlight) focus:bg-(--list-item-highlight) data-highlighted:bg-(--list-item-highlight)';

export const DROPDOWN_MENU_ITEM_VARIANTS = cva(ITEM_BASE, {
  variants: {
    variant: {
      default: DEFAULT_ITEM_LOOK,
      command: COMMAND_OPTION_LOOK,
    },
  },
  defaultVariants: { variant: 'default' },
});

/** The first item that takes the focus in the menu: neither disabled nor in a submenu (which lies elsewhere). */
function firstFocusableItem(menu: Element): HTMLElement | null {
  return menu.querySelector<HTMLElement>('[role^="menuitem"]:not([data-disabled])');
}

export function DropdownMenuContent({ sideOffset = 4, className, onFocus, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.Content>) {
  const container = useDropdownPortalContainer();
  const takeOpenedByKey = useTakeOpenedByKey();
  return (
    <MenuPrimitive.Portal container={container ?? undefined}>
      <MenuPrimitive.Content
        data-slot="dropdown-menu-content"
        sideOffset={sideOffset}
        className={mergeClassNames(
          MENU_SURFACE_CLASS,
          'max-h-(--radix-dropdown-menu-content-available-height) origin-(--radix-dropdown-menu-content-transform-origin)',
          className,
        )}
        {...props}
        onFocus={(event: FocusEvent<HTMLDivElement>) => {
          onFocus?.(event);
          // The menu takes the focus as it opens. Opened by a key on the stand-in trigger, which came
          // before the primitive was there to see it, the first item takes it, as after a key on the real trigger.
          if (event.target !== event.currentTarget || !takeOpenedByKey()) return;
          firstFocusableItem(event.currentTarget)?.focus({ preventScroll: true });
        }}
      />
    </MenuPrimitive.Portal>
  );
}

export function DropdownMenuSubContent({ sideOffset = 8, className, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.SubContent>) {
  const container = useDropdownPortalContainer();
  return (
    <MenuPrimitive.Portal container={container ?? undefined}>
      <MenuPrimitive.SubContent
        data-slot="dropdown-menu-sub-content"
        sideOffset={sideOffset}
        className={mergeClassNames(
          MENU_SURFACE_CLASS,
          'max-h-(--radix-dropdown-menu-content-available-height) origin-(--radix-dropdown-menu-content-transform-origin)',
          className,
        )}
        {...props}
      />
    </MenuPrimitive.Portal>
  );
}

export interface DropdownMenuItemProps extends ComponentPropsWithRef<typeof MenuPrimitive.Item> {
  variant?: 'default' | 'command';
}

export function DropdownMenuItem({ variant, className, ...props }: DropdownMenuItemProps) {
  return (
    <MenuPrimitive.Item
      data-slot="dropdown-menu-item"
      data-variant={variant ?? 'default'}
      className={mergeClassNames(DROPDOWN_MENU_ITEM_VARIANTS({ variant }), className)}
      {...props}
    />
  );
}

export function DropdownMenuCheckboxItem({ className, children, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.CheckboxItem>) {
  return (
    <MenuPrimitive.CheckboxItem
      data-slot="dropdown-menu-checkbox-item"
      className={mergeClassNames(DROPDOWN_MENU_ITEM_VARIANTS(), className)}
      {...props}
    >
      <span className="flex size-4 items-center justify-center">
        <MenuPrimitive.ItemIndicator>
          <Check />
        </MenuPrimitive.ItemIndicator>
      </span>
      {children}
    </MenuPrimitive.CheckboxItem>
  );
}

export function DropdownMenuSubTrigger({ className, children, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.SubTrigger>) {
  return (
    <MenuPrimitive.SubTrigger
      data-slot="dropdown-menu-sub-trigger"
      className={mergeClassNames(
        DROPDOWN_MENU_ITEM_VARIANTS(),
        'data-[state=open]:bg-(--list-item-highlight) data-[state=open]:text-accent-foreground',
        className,
      )}
      {...props}
    >
      {children}
      <ChevronRight className="ml-auto" />
    </MenuPrimitive.SubTrigger>
  );
}

export function DropdownMenuLabel({ className, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.Label>) {
  return (
    <MenuPrimitive.Label
      data-slot="dropdown-menu-label"
      className={mergeClassNames('px-2 py-1.5 text-sm font-semibold', className)}
      {...props}
    />
  );
}

export function DropdownMenuSeparator({ className, ...props }: ComponentPropsWithRef<typeof MenuPrimitive.Separator>) {
  return (
    <MenuPrimitive.Separator
      data-slot="dropdown-menu-separator"
      className={mergeClassNames('-mx-1 my-1 h-px bg-border', className)}
      {...props}
    />
  );
}
