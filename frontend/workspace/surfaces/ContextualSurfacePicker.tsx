// The contextual panel's choice of what to open when no surface is open: a search field, the
// surface categories and the project's surfaces that pass both. With nothing passing it says why:
// still loading, some lists failed (with a retry of just those lists), or no results.
import { useId, useState } from 'react';
import { useTexts } from '../../platform/i18n';
import { AnimatedTabList, Button, INSET_FOCUS_RING_CLASSES, Input, Skeleton, mergeClassNames } from '../../platform/ui';
import type { SurfaceKindRegistry } from './surfaceKinds';
import { emptyPickerState, passingResults, pickerKinds, pickerResults, pickerRetryKinds, type PickerFilter, type PickerResult } from './surfaceInventoryView';
import type { SurfaceInventories } from './useSurfaceInventories';

/** The longest query the search field takes. */
export const PICKER_QUERY_MAX_LENGTH = 200;

export interface ContextualSurfacePickerProps {
  kinds: SurfaceKindRegistry;
  inventories: SurfaceInventories;
  /** Opens the result's surface. */
  onOpen: (result: PickerResult) => void;
  className?: string;
}

export interface ContextualPickerItemProps {
  result: PickerResult;
  /** The secondary text to show (the kind's words for an empty one already put in). */
  secondary?: string | undefined;
  onOpen: (result: PickerResult) => void;
}

export function ContextualPickerItem({ result, secondary, onOpen }: ContextualPickerItemProps) {
  const { definition, entry, category } = result;
  const Icon = definition.icon;
  return (
    <button
      type="button"
      title={entry.name}
      data-testid={definition.picker?.optionTestId?.(entry.itemId) ?? 'contextual-picker-option'}
      data-surface-kind={category}
      data-item-id={entry.itemId}
      className={mergeClassNames(
        'flex w-full min-w-0 items-center gap-2.5 rounded-md px-2.5 py-2 text-left text-sm hover:bg-secondary-hover',
        INSET_FOCUS_RING_CLASSES,
      )}
      onClick={() => onOpen(result)}
    >
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 flex-1 truncate">{entry.name}</span>
      {secondary !== undefined && <span className="max-w-[45%] shrink-0 truncate text-xs text-muted-foreground">{secondary}</span>}
    </button>
  );
}

export function ContextualSurfacePicker({ kinds, inventories, onOpen, className }: ContextualSurfacePickerProps) {
  const { t } = useTexts('projects');
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<PickerFilter>('all');
  const searchId = useId();
  const resultsId = useId();

  const results = passingResults(pickerResults(kinds, inventories.byKind), filter, query);
  const emptyState = results.length === 0 ? emptyPickerState(filter, kinds, inventories.byKind) : null;

  const categories: { filter: PickerFilter; label: string }[] = [
    { filter: 'all', label: t('surfaces.picker.all') },
    ...pickerKinds(kinds).flatMap((definition) => (definition.picker ? [{ filter: definition.picker.category, label: definition.picker.title(t) }] : [])),
  ];
  const secondaryOf = ({ definition, entry }: PickerResult) =>
    entry.secondary === '' && definition.picker?.emptySecondary !== undefined ? definition.picker.emptySecondary(t) : entry.secondary;

  return (
    <section
      data-testid="contextual-surface-empty"
      aria-labelledby={`${searchId}-heading`}
      className={mergeClassNames('mx-auto flex w-full max-w-xl flex-col gap-4 px-6 py-10', className)}
    >
      <h2 id={`${searchId}-heading`} className="text-lg font-semibold text-foreground">
        {t('surfaces.picker.heading')}
      </h2>
      <label htmlFor={searchId} className="sr-only">
        {t('surfaces.picker.searchLabel')}
      </label>
      <Input
        id={searchId}
        type="search"
        autoComplete="off"
        maxLength={PICKER_QUERY_MAX_LENGTH}
        placeholder={t('surfaces.picker.searchPlaceholder')}
        value={query}
        onChange={(event) => setQuery(event.target.value)}
      />
      <AnimatedTabList role="tablist" aria-label={t('surfaces.picker.categories')} density="compact" className="max-w-full self-start overflow-x-auto">
        {categories.map((category) => (
          <button
            key={category.filter}
            type="button"
            role="tab"
            aria-selected={filter === category.filter}
            aria-controls={resultsId}
            data-category={category.filter}
            className={mergeClassNames(
              'relative z-10 h-full shrink-0 rounded-pill px-3 text-xs font-medium whitespace-nowrap text-muted-foreground aria-selected:text-foreground',
              INSET_FOCUS_RING_CLASSES,
            )}
            onClick={() => setFilter(category.filter)}
          >
            {category.label}
          </button>
        ))}
      </AnimatedTabList>
      <div id={resultsId} role="tabpanel" aria-label={t('surfaces.picker.results')} className="h-80 overflow-y-auto rounded-lg border border-border p-1">
        {results.length > 0 && (
          <ul className="flex flex-col">
            {results.map((result) => (
              <li key={`${result.category}:${result.entry.itemId}`}>
                <ContextualPickerItem result={result} secondary={secondaryOf(result)} onOpen={onOpen} />
              </li>
            ))}
          </ul>
        )}
        {emptyState === 'loading' && (
          <div role="status" className="flex flex-col gap-2 p-2" data-testid="contextual-picker-loading">
            <span className="sr-only">{t('surfaces.picker.loading')}</span>
            {[0, 1, 2, 3].map((row) => (
              <Skeleton key={row} className="h-8 rounded-md" />
            ))}
          </div>
        )}
        {emptyState === 'error' && (
          <div className="flex h-full flex-col items-center justify-center gap-3 p-4 text-center text-sm text-muted-foreground" data-testid="contextual-picker-error">
            <p>{t('surfaces.picker.someFailed')}</p>
            <Button variant="outline" size="sm" onClick={() => inventories.retry(pickerRetryKinds(filter, kinds))}>
              {t('surfaces.picker.retry')}
            </Button>
          </div>
        )}
        {emptyState === 'none' && (
          <p className="flex h-full items-center justify-center p-4 text-sm text-muted-foreground" data-testid="contextual-picker-empty">
            {t('surfaces.picker.noResults')}
          </p>
        )}
      </div>
    </section>
  );
}
