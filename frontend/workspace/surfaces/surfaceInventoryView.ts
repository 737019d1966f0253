// What the contextual picker and the "Open tab" menus show of the project inventories, apart from
// React: which Apps can be opened, the picker's results in their order, which of them pass a
// category and a query, and what an empty result list says.
import type { AgentSummary } from '../../agents';
import type { AppSummary, ParameterTableListItem } from '../../apps';
import type { AutomationSummary } from '../../automations';
import { matchesSearch } from '../../platform';
import type { Document } from '../documents/documentRecords';
import type { AutomationInventory, InventoryStatus } from './useProjectAutomations';
import type { Inventory } from './useProjectSurfaceInventory';

export type PickerCategory = 'automations' | 'apps' | 'parameter-tables' | 'agents' | 'documents';
export type PickerFilter = 'all' | PickerCategory;

export interface PickerInventories {
  automations: AutomationInventory;
  apps: Inventory<AppSummary>;
  parameterTables: Inventory<ParameterTableListItem>;
  agents: Inventory<AgentSummary>;
  documents: Inventory<Document>;
}

/** What opening a result opens. */
export type PickerTarget =
  | { category: 'automations'; item: AutomationSummary }
  | { category: 'apps'; item: AppSummary & { appId: string } }
  | { category: 'parameter-tables'; item: ParameterTableListItem }
  | { category: 'agents'; item: AgentSummary }
  | { category: 'documents'; item: Document };

export interface PickerResult {
  category: PickerCategory;
  id: string;
  label: string;
  /** The table's slug, the document's folder ("" for the root). */
  secondary?: string;
  searchText: string;
  target: PickerTarget;
}

/** Apps that can be opened: with a declaration, and not disabled. */
export function openableApps(apps: readonly AppSummary[]): (AppSummary & { appId: string })[] {
  return apps.filter((app): app is AppSummary & { appId: string } => app.appId !== null && app.appId !== '' && app.status !== 'disabled');
}

/** Every result the inventories hold, in the picker's order. */
export function pickerResults(inventories: PickerInventories, showAgents: boolean): PickerResult[] {
  const results: PickerResult[] = [];
  for (const item of inventories.automations.automations ?? []) {
    results.push({ category: 'automations', id: item.id, label: item.name, searchText: item.name, target: { category: 'automations', item } });
  }
  for (const item of openableApps(inventories.apps.items ?? [])) {
    results.push({ category: 'apps', id: item.id, label: item.name, searchText: item.name, target: { category: 'apps', item } });
  }
  for (const item of inventories.parameterTables.items ?? []) {
    const target = { category: 'parameter-tables', item } as const;
    results.push({ category: 'parameter-tables', id: item.id, label: item.name, secondary: item.slug, searchText: `${item.name} ${item.slug}`, target });
  }
  if (showAgents) {
    for (const item of inventories.agents.items ?? []) {
      results.push({ category: 'agents', id: item.id, label: item.name, searchText: item.name, target: { category: 'agents', item } });
    }
  }
  for (const item of inventories.documents.items ?? []) {
    results.push({ category: 'documents', id: item.id, label: item.name, secondary: item.folder, searchText: `${item.name} ${item.path}`, target: { category: 'documents', item } });
  }
  return results;
}

export function passingResults(results: readonly PickerResult[], filter: PickerFilter, query: string): PickerResult[] {
  return results.filter((result) => (filter === 'all' || result.category === filter) && matchesSearch(result.searchText, query));
}

function statusesFor(filter: PickerFilter, inventories: PickerInventories, showAgents: boolean): InventoryStatus[] {
  const byCategory: Record<PickerCategory, InventoryStatus> = {
    automations: inventories.automations.status,
    apps: inventories.apps.status,
    'parameter-tables': inventories.parameterTables.status,
    agents: inventories.agents.status,
    documents: inventories.documents.status,
  };
  if (filter !== 'all') return [byCategory[filter]];
  const categories: PickerCategory[] = ['automations', 'apps', 'parameter-tables', ...(showAgents ? (['agents'] as const) : []), 'documents'];
  return categories.map((category) => byCategory[category]);
}

/** What the picker shows when no result passes: a skeleton, the failure with its retry, or "No results.". */
export function emptyPickerState(filter: PickerFilter, inventories: PickerInventories, showAgents: boolean): 'loading' | 'error' | 'none' {
  const statuses = statusesFor(filter, inventories, showAgents);
  if (statuses.includes('loading')) return 'loading';
  if (statuses.includes('error')) return 'error';
  return 'none';
}

/** Which lists the failure's Retry reloads: the automations for "All" and "Automations", the project resources for the rest. */
export function pickerRetries(filter: PickerFilter): { automations: boolean; projectResources: boolean } {
  return { automations: filter === 'all' || filter === 'automations', projectResources: filter !== 'automations' };
}
