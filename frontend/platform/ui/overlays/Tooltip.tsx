// Tooltips. None is open on a first paint, so the tooltip primitive and its positioning load on
// demand (./onDemandParts.tsx, ./tooltipParts.tsx): until the code is in, a trigger is its plain
// element (with the closed state the primitive gives it) and nothing opens. The provider is a plain
// context, so the regions it wraps (the sidebar, the thread) never render again as the code comes;
// only each tooltip's own trigger is replaced, and it keeps the focus.
import { useMemo, useRef, useState, type ComponentPropsWithRef, type ElementType, type ReactNode } from 'react';
import { formatFullDateTime, formatShortDateTime } from '../../i18n/formatters';
import { useUiLanguage } from '../../i18n/useTexts';
import { composeRefs, Slot } from '../Slot';
import { mergeClassNames } from '../mergeClassNames';
import { onDemandParts, useCarriedTriggerFocus, useStandInFocusNote } from './onDemandParts';
import type * as Parts from './tooltipParts';
import { createRecentTooltips, DEFAULT_TOOLTIP_SETTINGS, TooltipSettingsContext } from './tooltipSettings';
import { isTextTruncated } from './truncation';

export type { TooltipContentProps } from './tooltipParts';
export { TOOLTIP_CONTENT_CLASS, TooltipVariantContext, type TooltipVariant } from './tooltipSettings';

type PartsModule = typeof Parts;

/** Tooltips whose primitive comes from `importParts` once the first of them renders. */
export function tooltipsOnDemand(importParts: () => Promise<PartsModule>) {
  const parts = onDemandParts(importParts);
  function TooltipTrigger({ asChild, ref, ...props }: ComponentPropsWithRef<PartsModule['TooltipTrigger']>) {
    const loaded = parts.useParts();
    const takeFocus = useCarriedTriggerFocus();
    const noteFocus = useStandInFocusNote();
    if (loaded !== null) return <loaded.TooltipTrigger asChild={asChild} {...props} ref={composeRefs<HTMLButtonElement>(ref, takeFocus)} />;
    // The element as the primitive's closed trigger renders it.
    const Trigger = asChild ? Slot : 'button';
    return <Trigger data-state="closed" {...props} ref={composeRefs<HTMLButtonElement>(ref, noteFocus)} />;
  }
  return { load: parts.load, Tooltip: parts.root('TooltipRoot'), TooltipTrigger, TooltipContent: parts.openPart('TooltipContent') };
}

const tooltips = tooltipsOnDemand(() => import('./tooltipParts'));

export const { Tooltip, TooltipTrigger, TooltipContent } = tooltips;

/** Loads the tooltips' code (it loads by itself as the first tooltip renders). */
export const loadTooltips = tooltips.load;

export interface TooltipProviderProps {
  /** How long the pointer rests on a trigger before its tooltip opens, in ms. */
  delayDuration?: number;
  /** How long after a tooltip closed the next opens without the wait, in ms (0: never). */
  skipDelayDuration?: number;
  disableHoverableContent?: boolean;
  children?: ReactNode;
}

/** The settings of the tooltips below it, and their shared "one was open a moment ago". */
export function TooltipProvider({
  delayDuration = DEFAULT_TOOLTIP_SETTINGS.delayDuration,
  skipDelayDuration = DEFAULT_TOOLTIP_SETTINGS.skipDelayDuration,
  disableHoverableContent = DEFAULT_TOOLTIP_SETTINGS.disableHoverableContent,
  children,
}: TooltipProviderProps) {
  const [recent] = useState(createRecentTooltips);
  const settings = useMemo(
    () => ({ delayDuration, skipDelayDuration, disableHoverableContent, recent }),
    [delayDuration, skipDelayDuration, disableHoverableContent, recent],
  );
  return <TooltipSettingsContext value={settings}>{children}</TooltipSettingsContext>;
}

/** The key hint after a tooltip's text ("Ctrl+B", "⌘B" on Apple; `shortcutHint`). */
export const KBD_HINT_CLASS =
  'ml-1.5 inline-flex h-4 min-w-4 items-center justify-center rounded-sm bg-background/15 px-1 text-11 text-background';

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
    <TooltipProvider delayDuration={300}>
      <Tooltip open={isOpen} onOpenChange={onOpenChange}>
        <TooltipTrigger asChild>
          <Element ref={ref} data-truncated-text="" data-slot="truncated-text" className={mergeClassNames('block truncate', className)}>
            {children ?? text}
          </Element>
        </TooltipTrigger>
        <TooltipContent side={side} align="start" className="max-w-[24rem] break-words whitespace-normal">
          {text}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>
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
    <TooltipProvider delayDuration={300}>
      <Tooltip>
        <TooltipTrigger asChild>
          <time data-slot="timestamp" dateTime={machineValue} className={className} {...props}>
            {formatShortDateTime(value, language)}
          </time>
        </TooltipTrigger>
        <TooltipContent side="top" align="start">
          {formatFullDateTime(value, language)}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}
