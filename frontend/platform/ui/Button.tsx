import { cva, type VariantProps } from 'class-variance-authority';
import type { ComponentPropsWithRef } from 'react';
import { FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames } from './mergeClassNames';
import { Slot } from './Slot';

/** The Button's class recipe; also styles links and other elements as buttons. */
export const BUTTON_VARIANTS = cva(
  [
    'inline-flex shrink-0 cursor-pointer items-center justify-center gap-[7px] whitespace-nowrap rounded-pill border border-transparent',
    'text-sm font-medium transition-[color,background-color,border-color,box-shadow,opacity] duration-(--dur-fast) ease-out',
    FOCUS_RING_CLASSES,
    'disabled:cursor-not-allowed aria-disabled:cursor-not-allowed',
    "[&_svg]:pointer-events-none [&_svg]:shrink-0 [&_svg:not([class*='size-'])]:size-4",
  ],
  {
    variants: {
      variant: {
        default: 'bg-primary text-primary-foreground hover:bg-primary-hover disabled:opacity-50 disabled:hover:bg-primary',
        secondary:
          'bg-secondary text-secondary-foreground hover:bg-secondary-hover disabled:bg-disabled disabled:text-disabled-foreground',
        outline:
          'border-input bg-control-background text-foreground hover:bg-accent hover:text-accent-foreground disabled:bg-disabled disabled:text-disabled-foreground disabled:hover:text-disabled-foreground',
        ghost: 'bg-transparent hover:bg-secondary-hover hover:text-foreground disabled:text-disabled-foreground disabled:hover:bg-transparent',
        destructive: 'bg-destructive text-background hover:bg-danger-hover disabled:bg-disabled disabled:text-disabled-foreground',
        link: 'text-primary-ink underline-offset-4 hover:underline disabled:text-disabled-foreground disabled:hover:no-underline',
      },
      size: {
        default: 'h-9 px-4',
        sm: 'h-8 px-3 text-xs',
        lg: 'h-11 px-6',
        icon: 'size-9 p-0',
      },
    },
    defaultVariants: { variant: 'default', size: 'default' },
  },
);

export type ButtonVariant = NonNullable<VariantProps<typeof BUTTON_VARIANTS>['variant']>;
export type ButtonSize = NonNullable<VariantProps<typeof BUTTON_VARIANTS>['size']>;

export interface ButtonProps extends ComponentPropsWithRef<'button'> {
  variant?: ButtonVariant;
  size?: ButtonSize;
  /** Renders no button of its own and hands everything to the single child (a link, say). */
  asChild?: boolean;
}

export function Button({ variant, size, asChild = false, className, ...props }: ButtonProps) {
  const classes = mergeClassNames(BUTTON_VARIANTS({ variant, size }), className);
  if (asChild) {
    const { ref, ...rest } = props;
    return <Slot data-slot="button" className={classes} ref={ref} {...rest} />;
  }
  return <button data-slot="button" className={classes} {...props} />;
}
