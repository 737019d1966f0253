import type { ComponentPropsWithRef } from 'react';
import { INPUT_CLASSES } from './Input';
import { mergeClassNames } from './mergeClassNames';

export type TextareaProps = ComponentPropsWithRef<'textarea'>;

export function Textarea({ className, ...props }: TextareaProps) {
  return (
    <textarea
      data-slot="textarea"
      className={mergeClassNames(INPUT_CLASSES, 'h-auto min-h-16 rounded-textarea py-2', className)}
      {...props}
    />
  );
}
