// What the tooltips below a provider share: their delays, and whether one was open a moment ago,
// in which case the next one shows without waiting (moving along a row of buttons).
import { createContext } from 'react';

export type TooltipVariant = 'default' | 'sidebar';

export interface TooltipSettings {
  delayDuration: number;
  skipDelayDuration: number;
  disableHoverableContent: boolean;
  recentlyOpen: RecentlyOpen;
}

/** Whether a tooltip below the provider is open or closed less than the skip delay ago. */
export interface RecentlyOpen {
  subscribe: (listener: () => void) => () => void;
  read: () => boolean;
  opened: () => void;
  closed: (skipDelayDuration: number) => void;
}

export function recentlyOpenTooltips(): RecentlyOpen {
  let isRecent = false;
  let timer: ReturnType<typeof setTimeout> | undefined;
  const listeners = new Set<() => void>();
  const set = (next: boolean) => {
    if (next === isRecent) return;
    isRecent = next;
    for (const listener of listeners) listener();
  };
  const stopTimer = () => {
    if (timer !== undefined) clearTimeout(timer);
    timer = undefined;
  };
  return {
    subscribe: (listener) => {
      listeners.add(listener);
      return () => listeners.delete(listener);
    },
    read: () => isRecent,
    opened: () => {
      stopTimer();
      set(true);
    },
    closed: (skipDelayDuration) => {
      stopTimer();
      if (skipDelayDuration <= 0) set(false);
      else
        timer = setTimeout(() => {
          timer = undefined;
          set(false);
        }, skipDelayDuration);
    },
  };
}

export const DEFAULT_TOOLTIP_SETTINGS: TooltipSettings = {
  delayDuration: 700,
  skipDelayDuration: 300,
  disableHoverableContent: false,
  recentlyOpen: recentlyOpenTooltips(),
};

export const TooltipSettingsContext = createContext<TooltipSettings>(DEFAULT_TOOLTIP_SETTINGS);

/** True inside a tooltip asked to open before its code was in (a hover or focus on the stand-in). */
export const TooltipOpenRequestedContext = createContext(false);

/** Tooltips below a "sidebar" value are wider, wrapping labels. */
export const TooltipVariantContext = createContext<TooltipVariant>('default');

/** The class recipe of a tooltip label, shared with the page-wide truncation tooltip. */
export const TOOLTIP_CONTENT_CLASS = 'bg-foreground text-background';
