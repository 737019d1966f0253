import { Label as LabelPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export type LabelProps = ComponentPropsWithRef<typeof LabelPrimitive.Root>;

export function Label({ className, ...props }: LabelProps) {
  return (
    <LabelPrimitive.Root
      data-slot="label"
      className={mergeClassNames(
        'text-sm leading-5 font-medium text-secondary-foreground select-none',
        'peer-disabled:cursor-not-allowed peer-disabled:text-disabled-foreground',
        className,
      )}
      {...props}
    />
  );
}
