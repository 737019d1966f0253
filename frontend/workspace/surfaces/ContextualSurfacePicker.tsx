// The contextual panel's choice of what to open when no surface is open: a search field, the
// surface categories and the project's surfaces that pass both. With nothing passing it says why:
// still loading, some lists failed (with a retry of just those lists), or no results.
import { useId, useState } from 'react';
import { AnimatedTabList, Button, INSET_FOCUS_RING_CLASSES, Input, Skeleton, mergeClassNames, useTexts } from '../../platform';
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import type { AutomationSummary } from '../../automations';
import type { Document } from '../documents/documentRecords';
import { SURFACE_KIND_ICONS } from './surfaceKindIcons';
import {
  emptyPickerState,
  passingResults,
  pickerResults,
  pickerRetries,
  type PickerFilter,
  type PickerInventories,
  type PickerResult,
} from './surfaceInventoryView';
import type { AutomationInventory } from './useProjectAutomations';
import type { Inventory } from './useProjectSurfaceInventory';

/** The longest query the search field takes. */
export const PICKER_QUERY_MAX_LENGTH = 200;

export interface ContextualSurfacePickerProps {
  automationInventory: AutomationInventory;
  appInventory: Inventory<AppSummary>;
  agentInventory: Inventory<AgentSummary>;
  documentInventory: Inventory<Document>;
  parameterTableInventory: Inventory<ParameterTableListItem>;
  onOpenAutomation: (automation: AutomationSummary) => void;
  onOpenApp: (app: AppSummary & { appId: string }) => void;
  onOpenAgent: (agent: AgentSummary) => void;
  onOpenDocument: (document: Document) => void;
  onOpenParameterTable: (table: ParameterTableListItem) => void;
  onRetryAutomations: () => void;
  onRetryProjectResources: () => void;
  showAgents?: boolean;
  className?: string;
}

export interface ContextualPickerItemProps {
  result: PickerResult;
  onOpen: (result: PickerResult) => void;
}

export function ContextualPickerItem({ result, onOpen }: ContextualPickerItemProps) {
  const Icon = SURFACE_KIND_ICONS[result.category];
  return (
    <button
      type="button"
      title={result.label}
      data-testid={result.category === 'documents' ? `contextual-picker-document-${result.id}` : 'contextual-picker-option'}
      data-surface-kind={result.category}
      data-item-id={result.id}
      className={mergeClassNames(
        'flex w-full min-w-0 items-center gap-2.5 rounded-md px-2.5 py-2 text-left text-sm hover:bg-secondary-hover',
        INSET_FOCUS_RING_CLASSES,
      )}
      onClick={() => onOpen(result)}
    >
      <Icon aria-hidden="true" className="size-4 shrink-0 text-muted-foreground" />
      <span className="min-w-0 flex-1 truncate">{result.label}</span>
      {result.secondary !== undefined && <span className="max-w-[45%] shrink-0 truncate text-xs text-muted-foreground">{result.secondary}</span>}
    </button>
  );
}

export function ContextualSurfacePicker({
  automationInventory,
  appInventory,
  agentInventory,
  documentInventory,
  parameterTableInventory,
  onOpenAutomation,
  onOpenApp,
  onOpenAgent,
  onOpenDocument,
  onOpenParameterTable,
  onRetryAutomations,
  onRetryProjectResources,
  showAgents = true,
  className,
}: ContextualSurfacePickerProps) {
  const { t } = useTexts('projects');
  const [query, setQuery] = useState('');
  const [filter, setFilter] = useState<PickerFilter>('all');
  const searchId = useId();
  const resultsId = useId();

  const inventories: PickerInventories = {
    automations: automationInventory,
    apps: appInventory,
    parameterTables: parameterTableInventory,
    agents: agentInventory,
    documents: documentInventory,
  };
  const results = passingResults(pickerResults(inventories, showAgents), filter, query);
  const emptyState = results.length === 0 ? emptyPickerState(filter, inventories, showAgents) : null;

  const categories: { filter: PickerFilter; label: string }[] = [
    { filter: 'all', label: t('surfaces.picker.all') },
    { filter: 'automations', label: t('surfaces.picker.automations') },
    { filter: 'apps', label: t('surfaces.picker.apps') },
    { filter: 'parameter-tables', label: t('surfaces.picker.parameterTables') },
    ...(showAgents ? [{ filter: 'agents' as const, label: t('surfaces.picker.agents') }] : []),
    { filter: 'documents', label: t('surfaces.picker.documents') },
  ];

  const open = (result: PickerResult) => {
    const { target } = result;
    switch (target.category) {
      case 'automations':
        onOpenAutomation(target.item);
        return;
      case 'apps':
        onOpenApp(target.item);
        return;
      case 'parameter-tables':
        onOpenParameterTable(target.item);
        return;
      case 'agents':
        onOpenAgent(target.item);
        return;
      case 'documents':
        onOpenDocument(target.item);
        return;
      default: {
        const unknown: never = target;
        throw new Error(`No way to open ${JSON.stringify(unknown)}`);
      }
    }
  };

  const retry = () => {
    const retries = pickerRetries(filter);
    if (retries.automations) onRetryAutomations();
    if (retries.projectResources) onRetryProjectResources();
  };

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
              <li key={`${result.category}:${result.id}`}>
                <ContextualPickerItem result={{ ...result, secondary: result.category === 'documents' && result.secondary === '' ? t('surfaces.picker.root') : result.secondary }} onOpen={open} />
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
            <Button variant="outline" size="sm" onClick={retry}>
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
