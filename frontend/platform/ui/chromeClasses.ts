// Class recipes of the window chrome, shared by the title bar and the workspace shell's top bar.
import { FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames, type ClassNameValue } from './mergeClassNames';

export const TITLEBAR_HEIGHT_CLASS = 'h-(--space-titlebar)';
/** Room left for the window buttons that the other desktop platform draws in the title bar. */
export const TRAFFIC_LIGHTS_SPACER_CLASS = 'w-(--space-traffic) shrink-0';
export const CHROME_CONTROL_SIZE_CLASS = 'size-(--space-chrome-control) rounded-sm';
export const TOPBAR_GAP_CLASS = 'gap-1.5';

const CHROME_ICON_BUTTON_CLASSES = [
  'inline-flex items-center justify-center rounded-full text-faint transition-colors duration-(--dur-fast) ease-out',
  'hover:bg-secondary-hover hover:text-muted-foreground',
  FOCUS_RING_CLASSES,
  'disabled:pointer-events-none disabled:opacity-40',
  '[&_svg]:size-4 hover:[&_svg]:animate-chrome-icon-pop focus-visible:[&_svg]:animate-chrome-icon-pop',
].join(' ');

/** A round icon button of the chrome; the caller's classes win. */
export function chromeIconButtonClassName(...classNames: ClassNameValue[]): string {
  return mergeClassNames(CHROME_ICON_BUTTON_CLASSES, ...classNames);
}
