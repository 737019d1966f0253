import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

/** The look shared by single-line fields and the field-like group. */
export const FIELD_CLASSES =
  'border border-(color:--input-border-rest) bg-(--input-background) transition-[border-color,box-shadow] duration-(--dur-fast) ease-out hover:border-(color:--input-border-hover)';

export const INPUT_CLASSES = mergeClassNames(
  FIELD_CLASSES,
  'h-input w-full min-w-0 rounded-input px-(--input-padding-x) py-(--input-padding-y) text-sm text-foreground outline-hidden',
  'placeholder:text-faint focus:border-(color:--input-border-focus) focus:shadow-input-focus',
  'disabled:cursor-not-allowed disabled:border-border disabled:bg-disabled disabled:text-disabled-foreground',
  'file:border-0 file:bg-transparent file:text-sm file:font-medium',
);

export type InputProps = ComponentPropsWithRef<'input'>;

export function Input({ className, ...props }: InputProps) {
  return <input data-slot="input" className={mergeClassNames(INPUT_CLASSES, className)} {...props} />;
}
