// The frame of a composer trigger menu: laid over the composer area (above or below, whichever
// fits), a highlighted item moved by the arrow keys with wrap-around, Enter or Tab to choose,
// Escape to close, and a press outside the menu and the editor closes it. Pressing an item keeps
// the focus in the editor.
import { useEffect, useId, useLayoutEffect, useRef, useState, type ReactNode, type RefObject } from 'react';
import { createPortal } from 'react-dom';
import { mergeClassNames } from '../../platform/ui';
import { placeTriggerMenu, type MenuPlacement } from './composerTrigger';
import type { TriggerMenuKey, TriggerMenuKeyHandler } from './composerTriggerMenus';

/** The composer area a menu is laid over: the box marked as such round the editor, else the editor. */
export function composerAreaOf(element: HTMLElement | null): HTMLElement | null {
  return element?.closest<HTMLElement>('[data-composer-area]') ?? element;
}

export function useMenuPlacement(area: HTMLElement | null): MenuPlacement | null {
  const [placement, setPlacement] = useState<MenuPlacement | null>(null);
  useLayoutEffect(() => {
    if (area === null) return undefined;
    const place = () => {
      const rect = area.getBoundingClientRect();
      const viewport = window.visualViewport;
      const next = placeTriggerMenu(
        { top: rect.top, bottom: rect.bottom, left: rect.left, width: rect.width },
        { top: viewport?.offsetTop ?? 0, height: viewport?.height ?? window.innerHeight, width: viewport?.width ?? window.innerWidth },
      );
      setPlacement((current) => (current && JSON.stringify(current) === JSON.stringify(next) ? current : next));
    };
    place();
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(place) : null;
    observer?.observe(area);
    window.addEventListener('resize', place);
    window.addEventListener('scroll', place, true);
    window.visualViewport?.addEventListener('resize', place);
    window.visualViewport?.addEventListener('scroll', place);
    return () => {
      observer?.disconnect();
      window.removeEventListener('resize', place);
      window.removeEventListener('scroll', place, true);
      window.visualViewport?.removeEventListener('resize', place);
      window.visualViewport?.removeEventListener('scroll', place);
    };
  }, [area]);
  return placement;
}

export interface ComposerTriggerPopoverProps<Item> {
  /** The editor's editable element. */
  editor: HTMLElement | null;
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
  items: readonly Item[];
  itemKey: (item: Item) => string;
  renderItem: (item: Item, highlighted: boolean) => ReactNode;
  /** A heading shown before the item, or null. */
  headingBefore?: (item: Item, index: number) => string | null;
  onChoose: (item: Item) => void;
  onClose: () => void;
  ariaLabel: string;
  emptyText: string;
  header?: ReactNode;
  footer?: ReactNode;
  /** Height of the results, at most; the menu's own placement limit applies too. */
  listMaxHeight?: number;
  testId?: string;
}

export function ComposerTriggerPopover<Item>({
  editor,
  keysRef,
  items,
  itemKey,
  renderItem,
  headingBefore,
  onChoose,
  onClose,
  ariaLabel,
  emptyText,
  header,
  footer,
  listMaxHeight,
  testId,
}: ComposerTriggerPopoverProps<Item>) {
  const listId = useId();
  const menuRef = useRef<HTMLDivElement>(null);
  // The highlight belongs to one list of items: a new list (another query) starts at its first item.
  const [highlight, setHighlightOf] = useState({ items, index: 0 });
  const setHighlight = (index: number) => setHighlightOf({ items, index });
  const placement = useMenuPlacement(composerAreaOf(editor));
  const current = highlight.items === items ? Math.min(highlight.index, Math.max(0, items.length - 1)) : 0;

  const latest = useRef({ items, current, onChoose, onClose, setHighlight });
  useLayoutEffect(() => {
    latest.current = { items, current, onChoose, onClose, setHighlight };
  });

  useEffect(() => {
    const handle = (key: TriggerMenuKey, event: KeyboardEvent | null): boolean => {
      const { items: shown, current: at } = latest.current;
      switch (key) {
        case 'ArrowDown':
        case 'ArrowUp':
          if (shown.length > 0) latest.current.setHighlight((at + (key === 'ArrowDown' ? 1 : shown.length - 1)) % shown.length);
          return true;
        case 'Enter':
        case 'Tab': {
          if (event?.shiftKey) return false;
          const item = shown[at];
          if (item === undefined) return false;
          latest.current.onChoose(item);
          return true;
        }
        case 'Escape':
          latest.current.onClose();
          return true;
        default:
          return false;
      }
    };
    keysRef.current = handle;
    return () => {
      if (keysRef.current === handle) keysRef.current = null;
    };
  }, [keysRef]);

  useEffect(() => {
    const onPointerDown = (event: PointerEvent) => {
      const target = event.target as Node | null;
      if (target === null || menuRef.current?.contains(target) || editor?.contains(target)) return;
      latest.current.onClose();
    };
    document.addEventListener('pointerdown', onPointerDown, true);
    return () => document.removeEventListener('pointerdown', onPointerDown, true);
  }, [editor]);

  useEffect(() => {
    const option = menuRef.current?.querySelector(`[data-index="${String(current)}"]`);
    // jsdom has no scrolling.
    if (option && typeof (option as Partial<Element>).scrollIntoView === 'function') option.scrollIntoView({ block: 'nearest' });
  }, [current]);

  if (placement === null) return null;
  const position = placement.side === 'above' ? { bottom: placement.offset } : { top: placement.offset };
  return createPortal(
    <div
      ref={menuRef}
      role="dialog"
      aria-label={ariaLabel}
      data-slot="composer-trigger-menu"
      data-testid={testId}
      data-side={placement.side}
      style={{ position: 'fixed', left: placement.left, width: placement.width, maxHeight: placement.maxHeight, ...position }}
      className="z-50 flex flex-col overflow-hidden rounded-surface border border-border bg-popover text-popover-foreground shadow-elev-2"
    >
      {header}
      <div id={listId} role="listbox" aria-label={ariaLabel} className="min-h-0 flex-1 overflow-y-auto p-1" style={listMaxHeight ? { maxHeight: listMaxHeight } : undefined}>
        {items.length === 0 ? <p className="px-2 py-3 text-sm text-muted-foreground">{emptyText}</p> : null}
        {items.map((item, index) => {
          const heading = headingBefore?.(item, index) ?? null;
          return (
            <div key={itemKey(item)}>
              {heading !== null ? <p className="px-2 pt-2 pb-1 text-xs font-medium text-muted-foreground" role="presentation">{heading}</p> : null}
              <div
                role="option"
                aria-selected={index === current}
                data-index={index}
                data-highlighted={index === current ? '' : undefined}
                onMouseDown={(event) => event.preventDefault()}
                onMouseMove={() => setHighlight(index)}
                onClick={() => onChoose(item)}
                className={mergeClassNames('flex cursor-pointer items-center gap-2 rounded-sm px-2 py-1.5 text-sm', index === current && 'bg-accent text-accent-foreground')}
              >
                {renderItem(item, index === current)}
              </div>
            </div>
          );
        })}
      </div>
      {footer}
    </div>,
    document.body,
  );
}

export interface TriggerMenuSearchProps {
  label: string;
  maxLength: number;
  value: string;
  onChange: (value: string) => void;
  /** Escape in the field: the menu closes and the editor takes the focus back. */
  onEscape: () => void;
  keysRef: RefObject<TriggerMenuKeyHandler | null>;
  className?: string;
}

/** A menu's search field: the arrow keys and Enter walk the menu's list, Escape closes the menu. */
export function TriggerMenuSearch({ label, maxLength, value, onChange, onEscape, keysRef, className }: TriggerMenuSearchProps) {
  return (
    <input
      type="search"
      aria-label={label}
      placeholder={label}
      maxLength={maxLength}
      autoComplete="off"
      value={value}
      onChange={(event) => onChange(event.target.value)}
      onKeyDown={(event) => {
        const key = event.key;
        if (key !== 'ArrowDown' && key !== 'ArrowUp' && key !== 'Enter' && key !== 'Escape') return;
        event.preventDefault();
        if (key === 'Escape') onEscape();
        else keysRef.current?.(key, event.nativeEvent);
      }}
      className={mergeClassNames(
        'rounded-sm bg-transparent px-2 py-1 text-sm outline-none placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring',
        className,
      )}
    />
  );
}
