// The popover. No popover is open on a first paint, so the popover primitive (its focus trap, scroll
// lock and positioning machinery) loads on demand (./onDemandParts.tsx): until it is in, the trigger
// is a plain stand-in with the trigger's roles, and a click on it opens the popover as soon as the
// code arrives. On the signed-in start the load ends while the page still waits hidden behind the
// loading screen.
import type { ComponentPropsWithRef, MouseEvent } from 'react';
import { StandInTrigger, onDemandParts, useCarriedTriggerFocus } from './onDemandParts';
import { composeRefs } from '../Slot';
import type * as Parts from './popoverParts';

export type { PopoverContentProps } from './popoverParts';

type PartsModule = typeof Parts;

const popoverParts = onDemandParts(() => import('./popoverParts'));

export const Popover = popoverParts.root('PopoverRoot');

export function PopoverTrigger({ asChild, ...props }: ComponentPropsWithRef<PartsModule['PopoverTrigger']>) {
  const parts = popoverParts.useParts();
  const requestOpen = popoverParts.useRequestOpen();
  const takeFocus = useCarriedTriggerFocus();
  if (parts !== null) return <parts.PopoverTrigger asChild={asChild} {...props} ref={composeRefs<HTMLButtonElement>(props.ref, takeFocus)} />;
  const { onClick, disabled, ...rest } = props;
  return (
    <StandInTrigger
      asChild={asChild}
      popup="dialog"
      disabled={disabled}
      {...rest}
      onClick={(event: MouseEvent<HTMLButtonElement>) => {
        onClick?.(event);
        if (!disabled && !event.defaultPrevented) requestOpen();
      }}
    />
  );
}

export const PopoverContent = popoverParts.openPart('PopoverContent');
