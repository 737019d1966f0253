// A row that looks like one field: an input with buttons or icons beside it.
import type { ComponentPropsWithRef } from 'react';
import { Button, type ButtonProps } from './Button';
import { FIELD_CLASSES, Input, type InputProps } from './Input';
import { mergeClassNames } from './mergeClassNames';

export type InputGroupProps = ComponentPropsWithRef<'div'>;

export function InputGroup({ className, ...props }: InputGroupProps) {
  return (
    <div
      role="group"
      data-slot="input-group"
      className={mergeClassNames(
        FIELD_CLASSES,
        'flex h-input w-full min-w-0 items-center rounded-input px-1 text-sm',
        'focus-within:border-(color:--input-border-focus) focus-within:shadow-input-focus focus-within:hover:border-(color:--input-border-focus)',
        className,
      )}
      {...props}
    />
  );
}

export function InputGroupInput({ className, ...props }: InputProps) {
  return (
    <Input
      data-slot="input-group-input"
      className={mergeClassNames(
        'h-full flex-1 rounded-none border-0 bg-transparent px-2 shadow-none hover:border-0 focus:border-0 focus:shadow-none',
        className,
      )}
      {...props}
    />
  );
}

export function InputGroupButton({ className, variant = 'ghost', size = 'icon', ...props }: ButtonProps) {
  return (
    <Button
      data-slot="input-group-button"
      variant={variant}
      size={size}
      className={mergeClassNames('ml-1 size-7 rounded-full border-0 bg-transparent hover:bg-secondary-hover', className)}
      {...props}
    />
  );
}
