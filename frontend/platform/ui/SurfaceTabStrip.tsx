// The row across the top of a contextual panel: its tabs in a horizontally scrolling tab list,
// then what follows the tabs (an "Open tab" menu), then the panel's actions at the far end. The
// arrow keys move among the tabs cyclically and Home and End to the ends, each move selecting.
import { Children, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { TITLEBAR_HEIGHT_CLASS } from './chromeClasses';
import { mergeClassNames } from './mergeClassNames';
import { applyRovingTabIndex, moveAmongTabs } from './tabListDom';

export interface SurfaceTabStripProps {
  children?: ReactNode;
  /** The tab list's accessible name. */
  label?: string;
  /** Controls before the tab list, such as the window's own navigation. */
  beforeTabs?: ReactNode;
  afterTabs?: ReactNode;
  actions?: ReactNode;
  /** Shown in place of the tab list while there are no tabs. */
  emptyText?: string;
  className?: string;
}

export function SurfaceTabStrip({ children, label = 'Project surfaces', beforeTabs, afterTabs, actions, emptyText, className }: SurfaceTabStripProps) {
  const listRef = useRef<HTMLDivElement>(null);

  // With no tab selected, the first one is the keyboard stop.
  useLayoutEffect(() => {
    if (listRef.current) applyRovingTabIndex(listRef.current);
  });

  const handleKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    if (listRef.current && moveAmongTabs(listRef.current, event)) event.preventDefault();
  };

  return (
    <div
      data-slot="surface-tab-strip"
      className={mergeClassNames(`flex ${TITLEBAR_HEIGHT_CLASS} min-w-0 shrink-0 items-center gap-1 border-b border-border px-2`, className)}
    >
      {beforeTabs}
      {emptyText !== undefined && Children.count(children) === 0 ? (
        <span className="min-w-0 truncate px-1 text-sm text-muted-foreground">{emptyText}</span>
      ) : (
        <div
          ref={listRef}
          role="tablist"
          aria-label={label}
          aria-orientation="horizontal"
          className="flex min-w-0 items-center gap-1 overflow-x-auto [scrollbar-width:none]"
          onKeyDown={handleKeyDown}
        >
          {children}
        </div>
      )}
      {afterTabs}
      <div className="ml-auto flex shrink-0 items-center gap-1">{actions}</div>
    </div>
  );
}
