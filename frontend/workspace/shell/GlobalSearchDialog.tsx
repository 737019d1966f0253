// The global search dialog: a combobox over the workspace's results, grouped by kind, with a tab per
// kind, further pages per kind on demand, and the chosen result opened.
import { CornerDownLeft, Search, X } from 'lucide-react';
import { memo, useCallback, useEffect, useId, useLayoutEffect, useMemo, useRef, useState, useSyncExternalStore, type KeyboardEvent } from 'react';
import { useNavigate } from 'react-router';
import { useOrganizationChange } from '../../platform/events';
import { useTexts } from '../../platform/i18n';
import { DialogSurface, mergeClassNames, Skeleton, useModalDialog } from '../../platform/ui';
import { FileTypeIcon } from '../documents/FileTypeIcon';
import type { SurfaceKindIcon } from '../surfaces/surfaceKinds';
import { useSurfaceKinds } from '../surfaces/SurfaceKindsProvider';
import {
  OWN_SEARCH_KINDS,
  SEARCH_QUERY_MAX_LENGTH,
  searchGroups,
  searchKindsOf,
  searchTabKinds,
  searchWorkspace,
  searchResultElementId,
  searchResultRoute,
  type SearchKind,
  type SearchResult,
  type SearchResultKind,
  type SearchTab,
} from './globalSearch';
import { GlobalSearchStore } from './globalSearchStore';

export interface GlobalSearchDialogProps {
  isOpen: boolean;
  onOpenChange: (open: boolean) => void;
}

type SidebarTexts = ReturnType<typeof useTexts<'sidebar'>>['t'];

/** The kind's entry, from the list the dialog was given (the search's own kinds without one). */
function searchKind(kinds: readonly SearchKind[], kind: SearchResultKind): SearchKind | undefined {
  return kinds.find((entry) => entry.kind === kind) ?? OWN_SEARCH_KINDS.find((entry) => entry.kind === kind);
}

function kindLabel(t: SidebarTexts, kind: SearchResultKind, kinds: readonly SearchKind[] = OWN_SEARCH_KINDS): string {
  return searchKind(kinds, kind)?.label(t) ?? kind;
}

export interface SearchResultRowProps {
  id: string;
  result: SearchResult;
  /** Its kind's icon (a document shows its file type's). */
  icon: SurfaceKindIcon;
  isHighlighted: boolean;
  onHighlight: () => void;
  onSelect: () => void;
}

export const SearchResultRow = memo(function SearchResultRow({ id, result, icon: Icon, isHighlighted, onHighlight, onSelect }: SearchResultRowProps) {
  return (
    <button
      type="button"
      id={id}
      role="option"
      aria-selected={isHighlighted}
      tabIndex={-1}
      data-highlighted={isHighlighted || undefined}
      className={mergeClassNames(
        'group flex w-full cursor-pointer items-center gap-2.5 rounded-md px-2.5 py-2 text-left text-sm outline-none',
        'hover:bg-accent focus-visible:ring-2 focus-visible:ring-ring',
        isHighlighted && 'bg-accent text-accent-foreground',
      )}
      onFocus={onHighlight}
      onPointerEnter={onHighlight}
      onClick={onSelect}
    >
      {result.kind === 'document' ? (
        <FileTypeIcon filename={result.name} className="size-4 shrink-0" />
      ) : (
        <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      )}
      <span className="flex min-w-0 flex-1 flex-col">
        <span className="flex min-w-0 items-baseline gap-1.5">
          <span className="truncate font-medium" title={result.name}>
            {result.name}
          </span>
          {result.context !== undefined ? (
            <>
              <span aria-hidden="true" className="text-muted-foreground">
                -
              </span>
              <span className="max-w-1/2 truncate text-xs text-muted-foreground" title={result.context}>
                {result.context}
              </span>
            </>
          ) : null}
        </span>
        {result.snippet !== undefined ? <span className="truncate text-xs text-muted-foreground">{result.snippet}</span> : null}
      </span>
      <CornerDownLeft aria-hidden="true" className={mergeClassNames('size-3.5 shrink-0 text-muted-foreground opacity-0 group-hover:opacity-100', isHighlighted && 'opacity-100')} />
    </button>
  );
});

export function SearchLoadingRows({ label }: { label: string }) {
  const { t } = useTexts('sidebar');
  return (
    <div role="status" aria-live="polite" aria-label={label} className="flex flex-col gap-1 px-2.5 py-1">
      <span className="sr-only">{t('search.loadingMore')}</span>
      {Array.from({ length: 8 }, (_, index) => (
        <div key={index} className="flex items-center gap-2.5 py-1.5">
          <Skeleton className="size-4 rounded-sm" />
          <Skeleton className="h-3.5 rounded-sm" style={{ width: `${String(40 + ((index * 17) % 45))}%` }} />
        </div>
      ))}
    </div>
  );
}

/** Whether the panel can scroll more than 1 px up and down, followed on scroll and size changes. */
function useScrollEdges(panel: HTMLElement | null): { up: boolean; down: boolean } {
  const [edges, setEdges] = useState({ up: false, down: false });
  useEffect(() => {
    if (!panel) return undefined;
    const measure = () => {
      const up = panel.scrollTop > 1;
      const down = panel.scrollHeight - panel.clientHeight - panel.scrollTop > 1;
      setEdges((current) => (current.up === up && current.down === down ? current : { up, down }));
    };
    measure();
    panel.addEventListener('scroll', measure, { passive: true });
    const observer = typeof ResizeObserver === 'function' ? new ResizeObserver(measure) : null;
    observer?.observe(panel);
    if (panel.firstElementChild) observer?.observe(panel.firstElementChild);
    return () => {
      panel.removeEventListener('scroll', measure);
      observer?.disconnect();
    };
  }, [panel]);
  return edges;
}

export function GlobalSearchDialog({ isOpen, onOpenChange }: GlobalSearchDialogProps) {
  const { t } = useTexts('sidebar');
  const navigate = useNavigate();
  const registry = useSurfaceKinds();
  const kinds = useMemo(() => searchKindsOf(registry), [registry]);
  const [store] = useState(() => {
    const known = kinds.map((entry) => entry.kind);
    return new GlobalSearchStore((query, signal, page) => searchWorkspace(query, signal, page, known), kinds);
  });
  const state = useSyncExternalStore(store.subscribe, store.getState);
  const dialogRef = useModalDialog(isOpen);
  const inputRef = useRef<HTMLInputElement>(null);
  const [panel, setPanel] = useState<HTMLDivElement | null>(null);
  const listId = useId();
  const titleId = useId();
  const edges = useScrollEdges(panel);

  useLayoutEffect(() => {
    if (!isOpen) {
      store.close();
      return undefined;
    }
    store.open();
    const frame = requestAnimationFrame(() => inputRef.current?.focus());
    return () => cancelAnimationFrame(frame);
  }, [isOpen, store]);

  useOrganizationChange(() => store.searchAgain());

  const panelRef = useRef<HTMLDivElement | null>(null);
  const attachPanel = useCallback((node: HTMLDivElement | null) => {
    panelRef.current = node;
    setPanel(node);
  }, []);
  useLayoutEffect(() => {
    if (panelRef.current) panelRef.current.scrollTop = 0;
  }, [state.scrollToTop, panel]);

  const visible = store.visible();
  const groups = searchGroups(visible, kinds);
  const highlightedResult = visible[state.highlighted];
  const activeId = highlightedResult === undefined ? undefined : searchResultElementId(highlightedResult);

  useEffect(() => {
    if (activeId === undefined) return undefined;
    const frame = requestAnimationFrame(() => document.getElementById(activeId)?.scrollIntoView({ block: 'nearest' }));
    return () => cancelAnimationFrame(frame);
  }, [activeId]);

  // Scrolling a kind's load-more row into view loads that kind's next page, unless it just failed.
  const { loading, loadingKind, failedKind } = state;
  useEffect(() => {
    if (!panel || !isOpen || loading || loadingKind !== null || typeof IntersectionObserver !== 'function') return undefined;
    const observer = new IntersectionObserver(
      (entries) => {
        for (const entry of entries) {
          const kind = (entry.target as HTMLElement).dataset.kind;
          if (entry.isIntersecting && kind !== undefined && kind !== failedKind) store.loadMore(kind);
        }
      },
      { root: panel },
    );
    for (const row of panel.querySelectorAll('[data-load-more]')) observer.observe(row);
    return () => observer.disconnect();
  }, [panel, isOpen, loading, loadingKind, failedKind, store, state.results, state.tab]);

  const close = () => {
    store.close();
    onOpenChange(false);
  };
  const openResult = (result: SearchResult | undefined) => {
    const route = result === undefined ? null : searchResultRoute(result, kinds);
    if (route === null) return;
    close();
    void navigate(route);
  };

  const onKeyDown = (event: KeyboardEvent<HTMLDialogElement>) => {
    const target = event.target as HTMLElement;
    const fromInput = target === inputRef.current;
    if (!fromInput && target.getAttribute('role') !== 'option') return;
    if (state.loading || state.error) return;
    if (event.key === 'ArrowDown') {
      event.preventDefault();
      store.moveDown();
    } else if (event.key === 'ArrowUp') {
      event.preventDefault();
      store.moveUp();
    } else if (event.key === 'Enter' && fromInput) {
      event.preventDefault();
      openResult(highlightedResult);
    }
  };

  const shownKinds = searchTabKinds(kinds);
  const tabKinds = state.tab === 'all' ? shownKinds : [state.tab];
  const trimmed = state.query.trim();
  const tabs: SearchTab[] = ['all', ...shownKinds];

  return (
    <DialogSurface
      ref={dialogRef}
      aria-labelledby={titleId}
      data-testid="global-search-dialog"
      onDismiss={close}
      onKeyDown={onKeyDown}
      className="mt-[12vh] mb-auto flex max-h-[min(36rem,80dvh)] max-w-[40rem] flex-col gap-0 overflow-hidden p-0 [&:not([open])]:hidden"
    >
      <h2 id={titleId} className="sr-only">
        {t('search.dialog')}
      </h2>
      <div className="flex items-center gap-2 border-b border-border px-3">
        <Search aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
        <input
          ref={inputRef}
          role="combobox"
          aria-label={t('search.input')}
          aria-autocomplete="list"
          aria-expanded={isOpen}
          aria-controls={listId}
          aria-activedescendant={activeId}
          autoComplete="off"
          spellCheck={false}
          maxLength={SEARCH_QUERY_MAX_LENGTH}
          placeholder={t('search.placeholder')}
          value={state.query}
          onChange={(event) => store.setQuery(event.target.value)}
          className="h-12 min-w-0 flex-1 bg-transparent text-sm outline-none placeholder:text-muted-foreground"
        />
        {state.query !== '' ? (
          <button
            type="button"
            aria-label={t('search.clear')}
            className="inline-flex size-7 items-center justify-center rounded-md text-muted-foreground hover:bg-muted hover:text-foreground focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
            onClick={() => {
              store.setQuery('');
              inputRef.current?.focus();
            }}
          >
            <X aria-hidden="true" className="size-4" />
          </button>
        ) : null}
      </div>
      <div role="tablist" aria-label={t('search.categories')} className="flex gap-1 overflow-x-auto border-b border-border px-2 py-1.5">
        {tabs.map((tab) => {
          const Icon = tab === 'all' ? null : (searchKind(kinds, tab)?.icon ?? null);
          const selected = state.tab === tab;
          return (
            <button
              key={tab}
              type="button"
              role="tab"
              aria-selected={selected}
              tabIndex={selected ? 0 : -1}
              className={mergeClassNames(
                'inline-flex shrink-0 items-center gap-1.5 rounded-md px-2 py-1 text-xs text-muted-foreground hover:bg-muted hover:text-foreground',
                'focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none',
                selected && 'bg-secondary font-medium text-foreground',
              )}
              onClick={() => store.setTab(tab)}
            >
              {Icon ? <Icon aria-hidden="true" className="size-3.5" /> : null}
              {tab === 'all' ? t('search.all') : kindLabel(t, tab, kinds)}
            </button>
          );
        })}
      </div>
      <div className="relative min-h-0 flex-1">
        <div
          aria-hidden="true"
          data-edge="top"
          className={mergeClassNames('pointer-events-none absolute inset-x-0 top-0 z-10 h-6 bg-gradient-to-b from-popover to-transparent transition-opacity', edges.up ? 'opacity-100' : 'opacity-0')}
        />
        <div
          ref={attachPanel}
          // Scrollable by keyboard too: the options themselves take no tab stop.
          tabIndex={0}
          role="region"
          aria-label={t('search.results')}
          data-testid="global-search-panel"
          className="h-full max-h-[min(26rem,60dvh)] overflow-y-auto p-2 outline-none focus-visible:ring-2 focus-visible:ring-ring focus-visible:ring-inset"
        >
          <div>
            {state.loading ? (
              tabKinds.map((kind) => (
                <section key={kind} className="mb-2">
                  <h3 className="px-2.5 py-1 text-xs font-medium text-muted-foreground">{kindLabel(t, kind, kinds)}</h3>
                  <SearchLoadingRows label={kindLabel(t, kind, kinds)} />
                </section>
              ))
            ) : state.error ? (
              <div role="alert" className="flex flex-col items-center gap-3 px-4 py-10 text-center text-sm">
                <p>{t('search.error')}</p>
                <button
                  type="button"
                  className="rounded-md border border-border px-3 py-1.5 text-sm hover:bg-muted focus-visible:ring-2 focus-visible:ring-ring focus-visible:outline-none"
                  onClick={() => store.searchAgain()}
                >
                  {t('search.tryAgain')}
                </button>
              </div>
            ) : visible.length === 0 ? (
              <p className="px-4 py-10 text-center text-sm text-muted-foreground">{trimmed === '' ? t('search.noRecent') : t('search.noResults', { query: trimmed })}</p>
            ) : null}
            <div
              id={listId}
              role="listbox"
              aria-label={t('search.results')}
              aria-busy={state.loading || state.loadingKind !== null || undefined}
              hidden={state.loading || state.error || visible.length === 0}
            >
              {groups.map((group) => (
                <div key={group.kind} role="group" aria-labelledby={`${listId}-${group.kind}`} className="mb-2">
                  <div id={`${listId}-${group.kind}`} role="presentation" className="px-2.5 py-1 text-xs font-medium text-muted-foreground">
                    {kindLabel(t, group.kind, kinds)}
                  </div>
                  {group.results.map((result) => {
                    const id = searchResultElementId(result);
                    const index = visible.indexOf(result);
                    return (
                      <SearchResultRow
                        key={id}
                        id={id}
                        result={result}
                        icon={searchKind(kinds, result.kind)?.icon ?? Search}
                        isHighlighted={index === state.highlighted}
                        onHighlight={() => store.highlight(index)}
                        onSelect={() => openResult(result)}
                      />
                    );
                  })}
                  {state.hasMore.includes(group.kind) ? (
                    // The list holds only options, so the load-more row is one (never selected).
                    state.loadingKind === group.kind ? (
                      <div data-load-more="" data-kind={group.kind} role="option" aria-selected={false} aria-disabled>
                        <SearchLoadingRows label={kindLabel(t, group.kind, kinds)} />
                      </div>
                    ) : (
                      <button
                        type="button"
                        role="option"
                        aria-selected={false}
                        tabIndex={-1}
                        data-load-more=""
                        data-kind={group.kind}
                        className="w-full rounded-md px-2.5 py-1.5 text-left text-xs text-primary-ink hover:bg-muted"
                        onClick={() => store.loadMore(group.kind)}
                      >
                        {state.failedKind === group.kind ? t('search.retryMore') : t('search.loadMore')}
                      </button>
                    )
                  ) : null}
                </div>
              ))}
            </div>
          </div>
        </div>
        <div
          aria-hidden="true"
          data-edge="bottom"
          className={mergeClassNames('pointer-events-none absolute inset-x-0 bottom-0 z-10 h-6 bg-gradient-to-t from-popover to-transparent transition-opacity', edges.down ? 'opacity-100' : 'opacity-0')}
        />
      </div>
      <footer className="flex items-center gap-4 border-t border-border px-3 py-2 text-xs text-muted-foreground">
        <span className="flex items-center gap-1">
          <kbd className="rounded border border-border px-1">↑</kbd>
          <kbd className="rounded border border-border px-1">↓</kbd>
          {t('search.move')}
        </span>
        <span className="flex items-center gap-1">
          <kbd className="rounded border border-border px-1">
            <CornerDownLeft aria-hidden="true" className="inline size-3" />
            <span className="sr-only">{t('search.enter')}</span>
          </kbd>
          {t('search.open')}
        </span>
        <span className="flex items-center gap-1">
          <kbd className="rounded border border-border px-1">Esc</kbd>
          {t('search.close')}
        </span>
      </footer>
    </DialogSurface>
  );
}
