// One closable tab of a contextual panel's tab strip. The tab button carries the selection and is
// the strip's only keyboard stop while selected; Delete on it closes it, and its close button
// never selects it. A close that takes the keyboard focus along hands it to the selected tab of the
// same list (or its first tab), so the keyboard user stays in the strip.
import { X } from 'lucide-react';
import { useEffect, useLayoutEffect, useRef, type KeyboardEvent, type ReactNode } from 'react';
import { FOCUS_RING_CLASSES, INSET_FOCUS_RING_CLASSES } from './focusRing';
import { mergeClassNames } from './mergeClassNames';
import { scrollIntoViewWithinList } from './tabListDom';
import { TAB_DRAG_IGNORE_ATTRIBUTE, type TabDragProps } from './useTabReorderDrag';

export interface SurfaceTabProps {
  id: string;
  label: string;
  icon?: ReactNode;
  selected: boolean;
  /** The id of the panel the tab shows. */
  ariaControls?: string;
  testId?: string;
  closeTestId?: string;
  closeLabel: string;
  onSelect: () => void;
  onClose: () => void;
  /** From `useTabReorderDrag`, when the tab can be dragged to another place. */
  drag?: TabDragProps;
  className?: string;
}

function tabListOf(element: Element | null): HTMLElement | null {
  return element?.closest<HTMLElement>('[role="tablist"]') ?? null;
}

/** After the close has been drawn: focus the list's selected tab, else its first one. */
function refocusAfterClose(list: HTMLElement): void {
  window.setTimeout(() => {
    const active = document.activeElement;
    if (active !== null && active !== document.body && active.isConnected) return;
    const target = list.querySelector<HTMLElement>('[role="tab"][aria-selected="true"]') ?? list.querySelector<HTMLElement>('[role="tab"]');
    target?.focus();
  }, 0);
}

export function SurfaceTab({ id, label, icon, selected, ariaControls, testId, closeTestId, closeLabel, onSelect, onClose, drag, className }: SurfaceTabProps) {
  const tabRef = useRef<HTMLButtonElement>(null);

  // The selected tab stays in view, also when the strip is narrowed.
  useLayoutEffect(() => {
    const tab = tabRef.current;
    const list = tabListOf(tab);
    if (!selected || !tab || !list) return;
    scrollIntoViewWithinList(list, tab.parentElement ?? tab);
  }, [selected]);
  useEffect(() => {
    const tab = tabRef.current;
    const list = tabListOf(tab);
    if (!selected || !tab || !list || typeof ResizeObserver === 'undefined') return;
    const resizes = new ResizeObserver(() => scrollIntoViewWithinList(list, tab.parentElement ?? tab));
    resizes.observe(list);
    return () => resizes.disconnect();
  }, [selected]);

  const close = () => {
    const wrapper = tabRef.current?.parentElement;
    const list = tabListOf(wrapper ?? null);
    const hadFocus = wrapper?.contains(document.activeElement) ?? false;
    onClose();
    if (hadFocus && list) refocusAfterClose(list);
  };

  const handleKeyDown = (event: KeyboardEvent<HTMLButtonElement>) => {
    if (event.key !== 'Delete' || event.altKey || event.ctrlKey || event.metaKey || event.shiftKey) return;
    event.preventDefault();
    close();
  };

  return (
    <div
      role="presentation"
      data-slot="surface-tab"
      data-selected={selected ? 'true' : undefined}
      {...drag}
      className={mergeClassNames(
        'group/tab relative flex h-8 max-w-56 shrink-0 items-center rounded-md text-sm transition-colors duration-(--dur-fast) ease-out',
        selected ? 'bg-secondary text-foreground' : 'text-muted-foreground hover:bg-secondary-hover hover:text-foreground',
        drag?.['data-dragging'] && 'z-10 cursor-grabbing opacity-80 shadow-md',
        className,
      )}
    >
      <button
        ref={tabRef}
        type="button"
        role="tab"
        id={id}
        aria-selected={selected}
        aria-controls={ariaControls}
        tabIndex={selected ? 0 : -1}
        data-testid={testId}
        title={label}
        className={mergeClassNames('flex h-full min-w-0 flex-1 items-center gap-1.5 rounded-md pr-1 pl-2.5 [&_svg]:size-4 [&_svg]:shrink-0', INSET_FOCUS_RING_CLASSES)}
        onClick={onSelect}
        onKeyDown={handleKeyDown}
      >
        {icon}
        <span className="min-w-0 truncate">{label}</span>
      </button>
      {/* A tab list holds only tabs, so the close button stays out of the accessibility tree; the
          keyboard closes a tab with Delete. */}
      <button
        type="button"
        tabIndex={-1}
        aria-hidden="true"
        aria-label={closeLabel}
        title={closeLabel}
        data-testid={closeTestId}
        {...{ [TAB_DRAG_IGNORE_ATTRIBUTE]: '' }}
        className={mergeClassNames(
          'mr-1 inline-flex size-5 shrink-0 items-center justify-center rounded-sm text-faint hover:bg-secondary-hover hover:text-foreground [&_svg]:size-3.5',
          FOCUS_RING_CLASSES,
        )}
        onClick={(event) => {
          event.stopPropagation();
          close();
        }}
      >
        <X aria-hidden="true" />
      </button>
    </div>
  );
}
