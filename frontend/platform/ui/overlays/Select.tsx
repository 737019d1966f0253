import { cva } from 'class-variance-authority';
import { Check, ChevronDown, ChevronUp } from 'lucide-react';
import { Select as SelectPrimitive } from 'radix-ui';
import type { ComponentPropsWithRef, ReactNode } from 'react';
import { FIELD_CLASSES } from '../Input';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';
import { useSelectPortalContainer } from './portalContexts';

export const Select = SelectPrimitive.Root;
export const SelectValue = SelectPrimitive.Value;

export type SelectTriggerSize = 'default' | 'sm' | 'xs';

export const SELECT_TRIGGER_VARIANTS = cva(
  [
    FIELD_CLASSES,
    'flex w-full min-w-0 cursor-pointer items-center justify-between rounded-input text-sm text-foreground outline-hidden',
    'focus:border-(color:--input-border-focus) focus:shadow-input-focus data-placeholder:text-faint',
    'disabled:cursor-not-allowed disabled:border-border disabled:bg-disabled disabled:text-disabled-foreground',
    '*:data-[slot=select-value]:line-clamp-1 *:data-[slot=select-value]:truncate *:data-[slot=select-value]:text-left',
  ],
  {
    variants: {
      size: {
        default: 'h-input gap-2 px-(--input-padding-x) py-(--input-padding-y)',
        sm: 'h-8 gap-2 px-2.5',
        xs: 'h-7 gap-1.5 px-2 text-xs',
      },
    },
    defaultVariants: { size: 'default' },
  },
);

export interface SelectTriggerProps extends ComponentPropsWithRef<typeof SelectPrimitive.Trigger> {
  size?: SelectTriggerSize;
}

export function SelectTrigger({ size = 'default', className, children, ...props }: SelectTriggerProps) {
  return (
    <SelectPrimitive.Trigger
      data-slot="select-trigger"
      data-size={size}
      className={mergeClassNames(SELECT_TRIGGER_VARIANTS({ size }), className)}
      {...props}
    >
      {children}
      <SelectPrimitive.Icon asChild>
        <ChevronDown className="size-4 shrink-0 text-muted-foreground" />
      </SelectPrimitive.Icon>
    </SelectPrimitive.Trigger>
  );
}

export interface SelectContentProps extends ComponentPropsWithRef<typeof SelectPrimitive.Content> {
  /** Where it renders; otherwise the nearest select portal container, otherwise the body. */
  container?: HTMLElement | null;
}

export function SelectContent({ position = 'popper', container, className, children, ...props }: SelectContentProps) {
  const contextContainer = useSelectPortalContainer();
  const isPopper = position === 'popper';
  return (
    <SelectPrimitive.Portal container={container ?? contextContainer ?? undefined}>
      <SelectPrimitive.Content
        data-slot="select-content"
        position={position}
        className={mergeClassNames(
          'relative z-50 max-h-80 min-w-32 overflow-hidden rounded-(--select-menu-radius) border',
          'bg-(--select-menu-background) text-(--select-menu-foreground) shadow-(--select-menu-shadow)',
          FADE_ZOOM_CLASSES,
          isPopper &&
            'min-w-(--radix-select-trigger-width) max-h-[min(20rem,var(--radix-select-content-available-height))] data-[side=bottom]:translate-y-1 data-[side=top]:-translate-y-1 data-[side=left]:-translate-x-1 data-[side=right]:translate-x-1',
          className,
        )}
        {...props}
      >
        <SelectPrimitive.ScrollUpButton className="flex h-6 cursor-default items-center justify-center">
          <ChevronUp className="size-4" />
        </SelectPrimitive.ScrollUpButton>
        <SelectPrimitive.Viewport className="p-(--select-menu-padding)">{children}</SelectPrimitive.Viewport>
        <SelectPrimitive.ScrollDownButton className="flex h-6 cursor-default items-center justify-center">
          <ChevronDown className="size-4" />
        </SelectPrimitive.ScrollDownButton>
      </SelectPrimitive.Content>
    </SelectPrimitive.Portal>
  );
}

export interface SelectItemProps extends ComponentPropsWithRef<typeof SelectPrimitive.Item> {
  description?: ReactNode;
  descriptionPosition?: 'below' | 'right';
  indicatorPosition?: 'right' | 'left';
}

export function SelectItem({
  description,
  descriptionPosition = 'below',
  indicatorPosition = 'right',
  className,
  children,
  value,
  ...props
}: SelectItemProps) {
  const indicator = (
    <span className="flex size-4 shrink-0 items-center justify-center">
      <SelectPrimitive.ItemIndicator>
        <Check className="size-4" />
      </SelectPrimitive.ItemIndicator>
    </span>
  );
  return (
    <SelectPrimitive.Item
      data-slot="select-item"
      data-value={value}
      value={value}
      className={mergeClassNames(
        'relative flex w-full cursor-default items-center gap-2 rounded-(--select-menu-item-radius) px-2 py-2 text-sm outline-none select-none',
        'data-highlighted:bg-(--list-item-highlight) data-[state=checked]:bg-(--list-item-highlight) data-disabled:pointer-events-none data-disabled:opacity-50',
        className,
      )}
      {...props}
    >
      {indicatorPosition === 'left' && indicator}
      <span
        className={mergeClassNames(
          'flex min-w-0 flex-1',
          descriptionPosition === 'right' ? 'items-baseline gap-2' : 'flex-col',
        )}
      >
        <SelectPrimitive.ItemText asChild>
          <span className="truncate">{children}</span>
        </SelectPrimitive.ItemText>
        {description !== undefined && (
          <span className={mergeClassNames('text-xs text-muted-foreground', descriptionPosition === 'right' && 'whitespace-nowrap')}>
            {description}
          </span>
        )}
      </span>
      {indicatorPosition === 'right' && indicator}
    </SelectPrimitive.Item>
  );
}
