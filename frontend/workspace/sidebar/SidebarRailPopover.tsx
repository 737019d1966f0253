// A rail button that opens a collection as a searchable, non-modal popover on its right: a labelled
// dialog holding the search field and the list of items. ArrowDown in the search goes to the first
// item; the arrow keys, Home and End move between the items and ArrowUp on the first goes back to
// the search. The search has no type-ahead, is cleared when the popover closes, and any navigation
// closes the popover; Escape closes it and gives the focus back to the rail button.
import { X } from 'lucide-react';
import { createContext, useId, useRef, useState, type KeyboardEvent, type ReactNode, type RefObject } from 'react';
import { useLocation } from 'react-router';
import { useTexts, useUiLanguage } from '../../platform/i18n';
import {
  chromeIconButtonClassName,
  FOCUS_RING_CLASSES,
  mergeClassNames,
  Popover,
  PopoverContent,
  PopoverTrigger,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
} from '../../platform/ui';

export const RAIL_SEARCH_MAX_LENGTH = 120;

/** The search text as items are matched against it: trimmed and lower-cased by the locale's rules. */
export function normalizedRailQuery(text: string, locale: string): string {
  return text.trim().toLocaleLowerCase(locale);
}

export function matchesRailQuery(name: string, query: string, locale: string): boolean {
  return query === '' || name.toLocaleLowerCase(locale).includes(query);
}

/** The rows of a rail popover's list, each a list item whose first link is what the arrow keys reach. */
export const RAIL_ROW_SELECTOR = 'li[data-sidebar-row]';

/**
 * Where the arrow keys go from the row at `index` (-1: the search) among `count` rows: a row's
 * index, -1 for the search, or null when the key moves nothing.
 */
export function railFocusTarget(key: string, index: number, count: number): number | null {
  if (count === 0) return null;
  switch (key) {
    case 'ArrowDown':
      return index < count - 1 ? index + 1 : null;
    case 'ArrowUp':
      return index >= 0 ? index - 1 : null;
    case 'Home':
      return index >= 0 ? 0 : null;
    case 'End':
      return index >= 0 ? count - 1 : null;
    default:
      return null;
  }
}

/**
 * A list that draws only some of its rows registers here, so that the arrow keys walk all of its
 * rows by their place (`aria-posinset`) and reach one that is not drawn yet.
 */
export interface RailListControl {
  count: number;
  /** Brings the row at `index` into view and gives its link the focus. */
  focusRow: (index: number) => void;
}

export const RailListControlContext = createContext<RefObject<RailListControl | null> | null>(null);

export interface SidebarRailPopoverProps {
  testId: string;
  /** Open when first shown (its button was pressed while the code loaded). */
  defaultOpen?: boolean;
  label: string;
  icon: ReactNode;
  headerAction?: ReactNode;
  footerAction?: ReactNode;
  children: ReactNode | ((query: string) => ReactNode);
}

export function SidebarRailPopover({ testId, label, icon, headerAction, footerAction, defaultOpen = false, children }: SidebarRailPopoverProps) {
  const { t } = useTexts('common');
  const locale = useUiLanguage();
  const location = useLocation();
  const [open, setOpen] = useState(defaultOpen);
  const [search, setSearch] = useState('');
  const searchRef = useRef<HTMLInputElement>(null);
  const resultsRef = useRef<HTMLDivElement>(null);
  const listControl = useRef<RailListControl | null>(null);
  const searchId = useId();

  // Any navigation closes the popover and clears the search.
  const [shownLocation, setShownLocation] = useState(location);
  if (shownLocation !== location) {
    setShownLocation(location);
    setOpen(false);
    setSearch('');
  }

  const onOpenChange = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch('');
  };
  const onKeyDown = (event: KeyboardEvent<HTMLDivElement>) => {
    const results = resultsRef.current;
    if (results === null || event.defaultPrevented || event.altKey || event.ctrlKey || event.metaKey) return;
    const target = event.target as HTMLElement;
    const rows = Array.from(results.querySelectorAll<HTMLElement>(RAIL_ROW_SELECTOR));
    const control = listControl.current;
    let index: number;
    if (target === searchRef.current) {
      // Home and End stay with the text field.
      if (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') return;
      index = -1;
    } else {
      const row = target.closest<HTMLElement>(RAIL_ROW_SELECTOR);
      if (row === null) return;
      index = control === null ? rows.indexOf(row) : Number(row.getAttribute('aria-posinset')) - 1;
      if (!(index >= 0)) return;
    }
    const next = railFocusTarget(event.key, index, control?.count ?? rows.length);
    if (next === null) return;
    event.preventDefault();
    if (next === -1) searchRef.current?.focus();
    else if (control !== null) control.focusRow(next);
    else rows[next]?.querySelector<HTMLElement>('a[href]')?.focus();
  };
  const query = normalizedRailQuery(search, locale);

  return (
    <Popover open={open} onOpenChange={onOpenChange}>
      <Tooltip delayDuration={300}>
        <TooltipTrigger asChild>
          <PopoverTrigger aria-label={label} data-testid={testId} className={chromeIconButtonClassName('size-8')}>
            {icon}
          </PopoverTrigger>
        </TooltipTrigger>
        <TooltipContent side="right">{label}</TooltipContent>
      </Tooltip>
      {open ? (
        <PopoverContent
          side="right"
          align="start"
          sideOffset={8}
          aria-label={label}
          className="w-70 p-0"
          data-testid={`${testId}-menu`}
          onOpenAutoFocus={(event) => {
            event.preventDefault();
            searchRef.current?.focus();
          }}
          onKeyDown={onKeyDown}
        >
          <div className="flex items-center gap-1 border-b border-border p-1.5">
            <label htmlFor={searchId} className="sr-only">
              {t('shell.searchIn', { label })}
            </label>
            <div className="relative min-w-0 flex-1">
              <input
                ref={searchRef}
                id={searchId}
                type="text"
                autoComplete="off"
                placeholder={t('shell.search')}
                maxLength={RAIL_SEARCH_MAX_LENGTH}
                value={search}
                onChange={(event) => setSearch(event.target.value)}
                data-testid={`${testId}-search`}
                className="h-8 w-full rounded-sm bg-transparent px-2 pr-7 text-sm outline-none placeholder:text-muted-foreground focus-visible:ring-2 focus-visible:ring-ring"
              />
              {search !== '' ? (
                <button
                  type="button"
                  aria-label={t('shell.clearSearch')}
                  title={t('shell.clearSearch')}
                  onPointerDown={(event) => event.preventDefault()}
                  onClick={() => {
                    setSearch('');
                    searchRef.current?.focus();
                  }}
                  data-testid={`${testId}-clear-search`}
                  className={mergeClassNames(
                    'absolute top-1/2 right-1 inline-flex size-5 -translate-y-1/2 items-center justify-center rounded-full bg-secondary-hover text-muted-foreground hover:text-foreground [&_svg]:size-3',
                    FOCUS_RING_CLASSES,
                  )}
                >
                  <X aria-hidden="true" />
                </button>
              ) : null}
            </div>
            {headerAction}
          </div>
          <div ref={resultsRef} className="max-h-64 overflow-y-auto p-1" data-testid={`${testId}-results`}>
            <RailListControlContext.Provider value={listControl}>{typeof children === 'function' ? children(query) : children}</RailListControlContext.Provider>
          </div>
          {footerAction ? <div className="border-t border-border p-1">{footerAction}</div> : null}
        </PopoverContent>
      ) : null}
    </Popover>
  );
}
