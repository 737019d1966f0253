// A rail button that opens a collection as a searchable, non-modal menu on its right. The search
// keeps its keys from the menu (no type-ahead; Escape still closes it), is cleared when the menu
// closes, and any navigation closes the menu.
import { X } from 'lucide-react';
import { useEffect, useId, useRef, useState, type KeyboardEvent, type ReactNode } from 'react';
import { useLocation } from 'react-router';
import {
  chromeIconButtonClassName,
  DropdownMenu,
  DropdownMenuContent,
  DropdownMenuTrigger,
  FOCUS_RING_CLASSES,
  mergeClassNames,
  Tooltip,
  TooltipContent,
  TooltipTrigger,
  useTexts,
  useUiLanguage,
} from '../../platform';

export const RAIL_SEARCH_MAX_LENGTH = 120;

/** The search text as items are matched against it: trimmed and lower-cased by the locale's rules. */
export function normalizedRailQuery(text: string, locale: string): string {
  return text.trim().toLocaleLowerCase(locale);
}

export function matchesRailQuery(name: string, query: string, locale: string): boolean {
  return query === '' || name.toLocaleLowerCase(locale).includes(query);
}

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
  const searchId = useId();

  // Any navigation closes the menu and clears the search.
  const [shownLocation, setShownLocation] = useState(location);
  if (shownLocation !== location) {
    setShownLocation(location);
    setOpen(false);
    setSearch('');
  }
  useEffect(() => {
    if (!open) return;
    const frame = requestAnimationFrame(() => searchRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [open]);

  const onOpenChange = (next: boolean) => {
    setOpen(next);
    if (!next) setSearch('');
  };
  const onSearchKey = (event: KeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Escape') event.stopPropagation();
  };
  const query = normalizedRailQuery(search, locale);

  return (
    <DropdownMenu modal={false} open={open} onOpenChange={onOpenChange}>
      <Tooltip delayDuration={300}>
        <TooltipTrigger asChild>
          <DropdownMenuTrigger aria-label={label} data-testid={testId} className={chromeIconButtonClassName('size-8')}>
            {icon}
          </DropdownMenuTrigger>
        </TooltipTrigger>
        <TooltipContent side="right">{label}</TooltipContent>
      </Tooltip>
      {open ? (
        <DropdownMenuContent side="right" align="start" sideOffset={8} aria-label={label} className="w-70 p-0" data-testid={`${testId}-menu`}>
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
                onKeyDown={onSearchKey}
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
          <div className="max-h-64 overflow-y-auto p-1" data-testid={`${testId}-results`}>
            {typeof children === 'function' ? children(query) : children}
          </div>
          {footerAction ? <div className="border-t border-border p-1">{footerAction}</div> : null}
        </DropdownMenuContent>
      ) : null}
    </DropdownMenu>
  );
}
