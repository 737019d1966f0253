import { RadioGroup as RadioGroupPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef } from 'react';
import { FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames } from './mergeClassNames';

export type RadioGroupProps = ComponentPropsWithRef<typeof RadioGroupPrimitive.Root>;

export function RadioGroup({ className, ...props }: RadioGroupProps) {
  return <RadioGroupPrimitive.Root data-slot="radio-group" className={mergeClassNames('grid gap-2', className)} {...props} />;
}

export type RadioGroupItemProps = ComponentPropsWithRef<typeof RadioGroupPrimitive.Item>;

// The ring of an unselected item has the field edge's contrast in every theme; a selected item is
// filled with the primary colour, so it always stands out more than an unselected one.
export function RadioGroupItem({ className, ...props }: RadioGroupItemProps) {
  return (
    <RadioGroupPrimitive.Item
      data-slot="radio-group-item"
      className={mergeClassNames(
        'grid aspect-square size-4 shrink-0 cursor-pointer place-content-center rounded-full border border-input bg-control-background data-[state=checked]:border-primary data-[state=checked]:bg-primary',
        FOCUS_RING_CLASSES,
        'disabled:cursor-not-allowed disabled:opacity-50',
        className,
      )}
      {...props}
    >
      <RadioGroupPrimitive.Indicator data-slot="radio-group-indicator" className="grid place-content-center">
        <span className="size-2 rounded-full bg-primary-foreground" />
      </RadioGroupPrimitive.Indicator>
    </RadioGroupPrimitive.Item>
  );
}
