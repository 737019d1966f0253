// The dropdown menu. No menu is open on a first paint, so the menu primitive (its focus, collection
// and positioning machinery) loads on demand (./onDemandParts.ts): until it is in, the trigger is a
// plain stand-in with the trigger's roles, and a press on it opens the menu as soon as the code
// arrives. On the signed-in start the load ends while the page still waits hidden behind the
// loading screen, so the member only ever meets the real menu.
import type { ComponentPropsWithRef, FocusEvent, KeyboardEvent, PointerEvent } from 'react';
import type * as Parts from './dropdownMenuParts';
import { StandInTrigger, onDemandParts, useCarriedTriggerFocus } from './onDemandParts';
import { composeRefs } from '../Slot';

type PartsModule = typeof Parts;

const menuParts = onDemandParts(() => import('./dropdownMenuParts'));

export const DropdownMenu = menuParts.root('DropdownMenuRoot');

// The keys with which the primitive's trigger opens its menu.
const OPENING_KEYS = new Set(['Enter', ' ', 'ArrowDown']);

export function DropdownMenuTrigger({ asChild, ...props }: ComponentPropsWithRef<PartsModule['DropdownMenuTrigger']>) {
  const parts = menuParts.useParts();
  const requestOpen = menuParts.useRequestOpen();
  const approach = menuParts.useApproach();
  const takeFocus = useCarriedTriggerFocus();
  if (parts !== null) return <parts.DropdownMenuTrigger asChild={asChild} {...props} ref={composeRefs<HTMLButtonElement>(props.ref, takeFocus)} />;
  const { onPointerDown, onKeyDown, onPointerEnter, onFocus, disabled, ...rest } = props;
  return (
    <StandInTrigger
      asChild={asChild}
      popup="menu"
      data-disabled={disabled ? '' : undefined}
      disabled={disabled}
      {...rest}
      onPointerEnter={(event: PointerEvent<HTMLButtonElement>) => {
        onPointerEnter?.(event);
        approach();
      }}
      onFocus={(event: FocusEvent<HTMLButtonElement>) => {
        onFocus?.(event);
        approach();
      }}
      onPointerDown={(event: PointerEvent<HTMLButtonElement>) => {
        onPointerDown?.(event);
        // As the primitive's trigger: the main button without Control opens the menu.
        if (!disabled && !event.defaultPrevented && event.button === 0 && !event.ctrlKey) {
          event.preventDefault();
          requestOpen();
        }
      }}
      onKeyDown={(event: KeyboardEvent<HTMLButtonElement>) => {
        onKeyDown?.(event);
        if (!disabled && !event.defaultPrevented && OPENING_KEYS.has(event.key)) {
          event.preventDefault();
          requestOpen(true);
        }
      }}
    />
  );
}

export const DropdownMenuContent = menuParts.openPart('DropdownMenuContent');
export const DropdownMenuSubContent = menuParts.openPart('DropdownMenuSubContent');
export const DropdownMenuItem = menuParts.openPart('DropdownMenuItem');
export const DropdownMenuCheckboxItem = menuParts.openPart('DropdownMenuCheckboxItem');
export const DropdownMenuSubTrigger = menuParts.openPart('DropdownMenuSubTrigger');
export const DropdownMenuLabel = menuParts.openPart('DropdownMenuLabel');
export const DropdownMenuSeparator = menuParts.openPart('DropdownMenuSeparator');
export const DropdownMenuRadioGroup = menuParts.openPart('DropdownMenuRadioGroup');
export const DropdownMenuRadioItem = menuParts.openPart('DropdownMenuRadioItem');
export const DropdownMenuSub = menuParts.openPart('DropdownMenuSub');
