// What the tooltips below a provider share, kept apart from the tooltip primitive so that the page
// can hold it before the primitive's code is in (./Tooltip.tsx).
import { createContext } from 'react';

export type TooltipVariant = 'default' | 'sidebar';

/** Tooltips below a "sidebar" value are wider, wrapping labels. */
export const TooltipVariantContext = createContext<TooltipVariant>('default');

/**
 * Whether a tooltip of the provider was open a moment ago: while one was, the next opens without
 * the wait, so a pointer moving along a row of buttons reads their tooltips one after the other.
 */
export interface RecentTooltips {
  subscribe: (listener: () => void) => () => void;
  /** True when a tooltip waits before opening (none was open a moment ago). */
  waits: () => boolean;
  opened: () => void;
  /** A tooltip closed: the next still opens at once for `skipDelayDuration` ms. */
  closed: (skipDelayDuration: number) => void;
}

export function createRecentTooltips(): RecentTooltips {
  let waits = true;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const listeners = new Set<() => void>();
  const set = (next: boolean) => {
    if (waits === next) return;
    waits = next;
    for (const listener of listeners) listener();
  };
  return {
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    waits: () => waits,
    opened: () => {
      clearTimeout(timer);
      set(false);
    },
    closed: (skipDelayDuration) => {
      clearTimeout(timer);
      timer = setTimeout(() => set(true), skipDelayDuration);
    },
  };
}

export interface TooltipSettings {
  /** How long the pointer rests on a trigger before its tooltip opens, in ms. */
  delayDuration: number;
  /** How long after a tooltip closed the next opens without the wait, in ms (0: never). */
  skipDelayDuration: number;
  /** Whether a tooltip closes as the pointer leaves its trigger, even towards the tooltip. */
  disableHoverableContent: boolean;
  recent: RecentTooltips;
}

export const DEFAULT_TOOLTIP_SETTINGS: TooltipSettings = {
  delayDuration: 700,
  skipDelayDuration: 300,
  disableHoverableContent: false,
  recent: createRecentTooltips(),
};

export const TooltipSettingsContext = createContext<TooltipSettings>(DEFAULT_TOOLTIP_SETTINGS);

/** The class recipe of a tooltip label, shared with the page-wide truncation tooltip. */
export const TOOLTIP_CONTENT_CLASS = 'bg-foreground text-background';
