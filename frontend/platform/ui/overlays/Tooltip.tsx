// Tooltips. None shows on a first paint, so the tooltip primitive and its positioning library load
// on demand (./onDemandParts.tsx, ./tooltipParts.tsx): the first render of a tooltip starts the
// load, and until the code is in its trigger is a plain stand-in that asks the tooltip to open on
// hover or focus; the tooltip shows as soon as the code arrives. On the signed-in start the load
// ends while the page still waits hidden behind the loading screen.
import { use, useMemo, useRef, useState, type ComponentPropsWithRef, type ElementType, type FocusEvent, type PointerEvent, type ReactNode, type Ref } from 'react';
import { formatFullDateTime, formatShortDateTime } from '../../i18n/formatters';
import { useUiLanguage } from '../../i18n/useTexts';
import { mergeClassNames } from '../mergeClassNames';
import { Slot } from '../Slot';
import { onDemandParts } from './onDemandParts';
import { recentlyOpenTooltips, TooltipOpenRequestedContext, TooltipSettingsContext, type TooltipSettings } from './tooltipSettings';
import type * as Parts from './tooltipParts';
import { isTextTruncated } from './truncation';

export { TOOLTIP_CONTENT_CLASS, TooltipVariantContext, type TooltipVariant } from './tooltipSettings';
export type { TooltipContentProps } from './tooltipParts';

type PartsModule = typeof Parts;

const tooltipParts = onDemandParts(() => import('./tooltipParts'));

export interface TooltipProviderProps {
  /** How long the pointer rests on a trigger before its tooltip shows (ms). */
  delayDuration?: number;
  /** How soon after a tooltip closed the next one shows without the delay (ms). */
  skipDelayDuration?: number;
  disableHoverableContent?: boolean;
  children?: ReactNode;
}

/** The delays of the tooltips below it. */
export function TooltipProvider({ delayDuration = 700, skipDelayDuration = 300, disableHoverableContent = false, children }: TooltipProviderProps) {
  const [recentlyOpen] = useState(recentlyOpenTooltips);
  const settings = useMemo<TooltipSettings>(
    () => ({ delayDuration, skipDelayDuration, disableHoverableContent, recentlyOpen }),
    [delayDuration, skipDelayDuration, disableHoverableContent, recentlyOpen],
  );
  return <TooltipSettingsContext value={settings}>{children}</TooltipSettingsContext>;
}

export const Tooltip = tooltipParts.root('TooltipRoot');

/** Loads the tooltip code ahead of the first tooltip (the unit tests' world starts with it in). */
export function loadTooltipParts(): Promise<unknown> {
  return tooltipParts.load();
}

// The stand-in trigger that has the focus. When the code comes, the real trigger takes its place as a
// new element: the focus, which the browser then drops, goes on to it.
let focusedStandIn: HTMLElement | null = null;

function passRef<T>(ref: Ref<T> | undefined, node: T | null) {
  if (typeof ref === 'function') ref(node);
  else if (ref) ref.current = node;
}

export function TooltipTrigger({ asChild, ...props }: ComponentPropsWithRef<PartsModule['TooltipTrigger']>) {
  const parts = tooltipParts.useParts();
  const requestOpen = tooltipParts.useRequestOpen();
  const wasRequested = use(TooltipOpenRequestedContext);
  if (parts !== null) {
    const takeFocus = (node: HTMLButtonElement | null) => {
      passRef(props.ref, node);
      const standIn = focusedStandIn;
      if (node === null || !wasRequested || standIn === null || standIn.isConnected) return;
      focusedStandIn = null;
      const active = document.activeElement;
      if (active === null || active === document.body) node.focus();
    };
    return <parts.TooltipTrigger asChild={asChild} {...props} ref={takeFocus} />;
  }
  const Trigger = asChild ? Slot : 'button';
  const { onPointerMove, onFocus, onBlur, ...rest } = props;
  return (
    <Trigger
      type={asChild ? undefined : 'button'}
      data-state="closed"
      {...rest}
      onPointerMove={(event: PointerEvent<HTMLButtonElement>) => {
        onPointerMove?.(event);
        if (event.pointerType !== 'touch' && !event.defaultPrevented) requestOpen();
      }}
      onFocus={(event: FocusEvent<HTMLButtonElement>) => {
        onFocus?.(event);
        focusedStandIn = event.currentTarget;
        if (!event.defaultPrevented) requestOpen();
      }}
      onBlur={(event: FocusEvent<HTMLButtonElement>) => {
        onBlur?.(event);
        // The focus left for another element (not dropped with the element itself).
        if (event.relatedTarget !== null && focusedStandIn === event.currentTarget) focusedStandIn = null;
      }}
    />
  );
}

export const TooltipContent = tooltipParts.openPart('TooltipContent');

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
