import { cva, type VariantProps } from 'class-variance-authority';
import type { ComponentPropsWithRef } from 'react';
import { mergeClassNames } from './mergeClassNames';

// An icon given as the first child sits at the left; the following children are indented.
const ALERT_VARIANTS = cva(
  [
    'relative w-full rounded-sm px-3 py-2 text-sm',
    '[&>svg:first-child]:absolute [&>svg:first-child]:top-2.5 [&>svg:first-child]:left-3 [&>svg:first-child]:size-4 [&>svg:first-child]:text-destructive',
    '[&>svg:first-child~*]:pl-7',
  ],
  {
    variants: {
      variant: {
        default: 'bg-muted text-card-foreground',
        info: 'rounded-xl bg-[#8da8f9]/10 text-info-foreground [&>svg:first-child]:text-current',
        destructive: 'bg-st-fail-bg text-st-fail-fg [&>svg:first-child]:text-st-fail-fg',
      },
    },
    defaultVariants: { variant: 'default' },
  },
);

export interface AlertProps extends ComponentPropsWithRef<'div'>, VariantProps<typeof ALERT_VARIANTS> {}

export function Alert({ variant, className, ...props }: AlertProps) {
  return (
    <div role="alert" data-slot="alert" data-variant={variant ?? 'default'} className={mergeClassNames(ALERT_VARIANTS({ variant }), className)} {...props} />
  );
}

export function AlertTitle({ className, ...props }: ComponentPropsWithRef<'h5'>) {
  return <h5 data-slot="alert-title" className={mergeClassNames('mb-1 leading-none font-medium tracking-tight', className)} {...props} />;
}

export function AlertDescription({ className, ...props }: ComponentPropsWithRef<'div'>) {
  return <div data-slot="alert-description" className={mergeClassNames('[&_p]:leading-relaxed', className)} {...props} />;
}
