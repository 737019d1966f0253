import { Switch as SwitchPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef } from 'react';
import { FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames } from './mergeClassNames';

export type SwitchProps = ComponentPropsWithRef<typeof SwitchPrimitive.Root>;

export function Switch({ className, ...props }: SwitchProps) {
  return (
    <SwitchPrimitive.Root
      data-slot="switch"
      className={mergeClassNames(
        'peer inline-flex h-5 w-9 shrink-0 cursor-pointer items-center rounded-pill border border-transparent bg-input',
        'transition-colors duration-(--dur-fast) ease-out data-[state=checked]:bg-primary',
        FOCUS_RING_CLASSES,
        // Disabled keeps full opacity; the border keeps the disabled track visible on light surfaces.
        'disabled:cursor-not-allowed disabled:border-border disabled:bg-disabled disabled:data-[state=checked]:bg-disabled',
        className,
      )}
      {...props}
    >
      <SwitchPrimitive.Thumb
        data-slot="switch-thumb"
        className={mergeClassNames(
          'pointer-events-none block size-4 rounded-full bg-background shadow-elev-1',
          'translate-x-px transition-transform duration-(--dur-fast) ease-out data-[state=checked]:translate-x-[calc(1rem+1px)]',
        )}
      />
    </SwitchPrimitive.Root>
  );
}
