// The window's title-bar pieces: the drag region that the desktop shell's page script turns into a
// window move (see docs/bridge.md), a top bar that carries it behind its content, and the one-line
// heading that such bars show.
import { useRef, useState, type ElementType, type ReactNode } from 'react';
import { isDesktopShell } from '../desktop/shellBridge';
import { mergeClassNames } from './mergeClassNames';
import { TITLEBAR_HEIGHT_CLASS } from './chromeClasses';
import { FOCUS_RING_CLASSES } from './focusRing';
import { Tooltip, TooltipContent, TooltipProvider, TooltipTrigger } from './overlays/Tooltip';
import { isTextTruncated } from './overlays/truncation';

/** The attribute that makes an element a handle for moving the desktop window. */
export const WINDOW_DRAG_REGION_ATTRIBUTE = 'data-quarlent-drag-region';

/** The attribute's props, for spreading on an element. */
export const WINDOW_DRAG_REGION_PROPS = { [WINDOW_DRAG_REGION_ATTRIBUTE]: '' } as const;

export interface WindowTopBarProps {
  testId?: string;
  className?: string;
  contentClassName?: string;
  children?: ReactNode;
}

/** A row of title-bar height; inside the desktop shell the empty room behind its content moves the window. */
export function WindowTopBar({ testId, className, contentClassName, children }: WindowTopBarProps) {
  const isDesktop = isDesktopShell();
  return (
    <div data-slot="window-top-bar" data-testid={testId} className={mergeClassNames('relative flex shrink-0 items-center', TITLEBAR_HEIGHT_CLASS, className)}>
      {isDesktop ? <div aria-hidden="true" className="absolute inset-0" {...WINDOW_DRAG_REGION_PROPS} /> : null}
      <div className={mergeClassNames('relative flex min-w-0 flex-1 items-center gap-1.5', contentClassName)}>{children}</div>
    </div>
  );
}

export interface HeaderTitleProps {
  title: ReactNode;
  testId?: string;
  as?: ElementType;
  className?: string;
  children?: ReactNode;
}

/** A focusable one-line heading; the full title shows in a tooltip while it is cut. */
export function HeaderTitle({ title, testId, as: Element = 'h1', className, children }: HeaderTitleProps) {
  const ref = useRef<HTMLElement>(null);
  const [isOpen, setOpen] = useState(false);
  const text = typeof title === 'string' ? title : '';
  return (
    <TooltipProvider delayDuration={300}>
      <Tooltip open={isOpen} onOpenChange={(next) => setOpen(next && ref.current !== null && isTextTruncated(ref.current))}>
        <TooltipTrigger asChild>
          <Element
            ref={ref}
            tabIndex={0}
            data-slot="header-title"
            data-testid={testId}
            className={mergeClassNames('min-w-0 truncate text-sm font-medium text-foreground', FOCUS_RING_CLASSES, className)}
          >
            {text}
            {children}
          </Element>
        </TooltipTrigger>
        <TooltipContent side="bottom" align="start" className="max-w-[24rem] break-words whitespace-normal">
          {text}
        </TooltipContent>
      </Tooltip>
    </TooltipProvider>
  );
}

/** Inside the desktop shell, a strip across the top of the window by which the window moves. */
export function DesktopDragRegion() {
  if (!isDesktopShell()) return null;
  return <div aria-hidden="true" data-testid="desktop-drag-region" className={mergeClassNames('fixed inset-x-0 top-0 z-40', TITLEBAR_HEIGHT_CLASS)} {...WINDOW_DRAG_REGION_PROPS} />;
}
