import { cva, type VariantProps } from 'class-variance-authority';
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

export const BADGE_VARIANTS = cva('inline-flex w-fit shrink-0 items-center gap-1 whitespace-nowrap rounded-pill font-medium', {
  variants: {
    variant: {
      secondary: 'bg-muted text-muted-foreground',
      default: 'bg-primary-tint text-primary-ink',
      success: 'bg-success-tint text-success',
      warning: 'bg-warning-tint text-warning',
      destructive: 'bg-danger-tint text-destructive',
    },
    size: {
      default: 'px-2 py-0.5 text-xs',
      compact: 'px-1.5 py-0.5 text-11',
    },
  },
  defaultVariants: { variant: 'secondary', size: 'default' },
});

export interface BadgeProps extends ComponentPropsWithRef<'span'>, VariantProps<typeof BADGE_VARIANTS> {}

export function Badge({ variant, size, className, ...props }: BadgeProps) {
  return <span data-slot="badge" className={mergeClassNames(BADGE_VARIANTS({ variant, size }), className)} {...props} />;
}
