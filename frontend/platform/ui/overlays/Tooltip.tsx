import { Tooltip as TooltipPrimitive } from 'radix-ui';
import { createContext, useContext, useRef, useState, type ComponentPropsWithRef, type ElementType, type ReactNode } from 'react';
import { formatFullDateTime, formatShortDateTime } from '../../i18n/formatters';
import { useUiLanguage } from '../../i18n/useTexts';
import { mergeClassNames } from '../mergeClassNames';
import { FADE_ZOOM_CLASSES } from './motionClasses';
import { isTextTruncated } from './truncation';

export type TooltipVariant = 'default' | 'sidebar';

/** Tooltips below a "sidebar" value are wider, wrapping labels. */
export const TooltipVariantContext = createContext<TooltipVariant>('default');

export const TooltipProvider = TooltipPrimitive.Provider;
export const Tooltip = TooltipPrimitive.Root;
export const TooltipTrigger = TooltipPrimitive.Trigger;

/** The key hint after a tooltip's text ("Ctrl+B", "⌘B" on Apple; `shortcutHint`). */
export const KBD_HINT_CLASS =
  'ml-1.5 inline-flex h-4 min-w-4 items-center justify-center rounded-sm bg-background/15 px-1 text-11 text-background';

const TOOLTIP_LOOK = {
  default: 'rounded-md px-2 py-1 text-xs',
  sidebar: 'max-w-[20rem] whitespace-normal rounded-lg px-3 py-1.5 text-xs leading-4',
} as const;

/** The class recipe of a tooltip label, shared with the page-wide truncation tooltip. */
export const TOOLTIP_CONTENT_CLASS = 'bg-foreground text-background';

export interface TooltipContentProps extends ComponentPropsWithRef<typeof TooltipPrimitive.Content> {
  /** Where it renders; a dialog passes its element so the tooltip shows above it. */
  container?: HTMLElement | null;
}

export function TooltipContent({ sideOffset = 4, container, className, ...props }: TooltipContentProps) {
  const variant = useContext(TooltipVariantContext);
  return (
    <TooltipPrimitive.Portal container={container ?? undefined}>
      <TooltipPrimitive.Content
        data-slot="tooltip-content"
        sideOffset={sideOffset}
        className={mergeClassNames('z-50 origin-(--radix-tooltip-content-transform-origin)', TOOLTIP_CONTENT_CLASS, TOOLTIP_LOOK[variant], FADE_ZOOM_CLASSES, className)}
        {...props}
      />
    </TooltipPrimitive.Portal>
  );
}

export interface TruncatedTextProps {
  text: string;
  as?: ElementType;
  side?: 'top' | 'right' | 'bottom' | 'left';
  className?: string;
  children?: ReactNode;
}

/** One line cut with an ellipsis; the whole text in a tooltip, only while it is actually cut. */
export function TruncatedText({ text, as: Element = 'span', side = 'top', className, children }: TruncatedTextProps) {
  const ref = useRef<HTMLElement>(null);
  const [isOpen, setOpen] = useState(false);
  const onOpenChange = (next: boolean) => {
    const element = ref.current;
    setOpen(next && element !== null && isTextTruncated(element));
  };
  return (
    <TooltipPrimitive.Provider delayDuration={300}>
      <TooltipPrimitive.Root open={isOpen} onOpenChange={onOpenChange}>
        <TooltipPrimitive.Trigger asChild>
          <Element ref={ref} data-truncated-text="" data-slot="truncated-text" className={mergeClassNames('block truncate', className)}>
            {children ?? text}
          </Element>
        </TooltipPrimitive.Trigger>
        <TooltipContent side={side} align="start" className="max-w-[24rem] break-words whitespace-normal">
          {text}
        </TooltipContent>
      </TooltipPrimitive.Root>
    </TooltipPrimitive.Provider>
  );
}

export interface TimestampWithTooltipProps extends Omit<ComponentPropsWithRef<'time'>, 'children'> {
  value: string | Date;
}

/** A short date and time with the full one in a tooltip, in the interface language. */
export function TimestampWithTooltip({ value, className, ...props }: TimestampWithTooltipProps) {
  const language = useUiLanguage();
  const machineValue = value instanceof Date ? value.toISOString() : value;
  return (
    <TooltipPrimitive.Provider delayDuration={300}>
      <TooltipPrimitive.Root>
        <TooltipPrimitive.Trigger asChild>
          <time data-slot="timestamp" dateTime={machineValue} className={className} {...props}>
            {formatShortDateTime(value, language)}
          </time>
        </TooltipPrimitive.Trigger>
        <TooltipContent side="top" align="start">
          {formatFullDateTime(value, language)}
        </TooltipContent>
      </TooltipPrimitive.Root>
    </TooltipPrimitive.Provider>
  );
}
